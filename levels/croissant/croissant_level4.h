#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Croissant step 4: bake.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Croissant_Level4 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::R4;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Croissant_Level4> create();
    Croissant_Level4();
    ~Croissant_Level4() override;
    bool init() override;

protected:
    void addSprites() override;
};
