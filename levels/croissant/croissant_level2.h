#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Croissant step 2: roll, butter, fold and cut the sheet.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Croissant_Level2 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::R2;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Croissant_Level2> create();
    Croissant_Level2();
    ~Croissant_Level2() override;
    bool init() override;

protected:
    void addSprites() override;
};
