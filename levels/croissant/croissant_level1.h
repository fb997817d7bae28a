#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Croissant step 1: mix the dough.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Croissant_Level1 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::R1;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Croissant_Level1> create();
    Croissant_Level1();
    ~Croissant_Level1() override;
    bool init() override;

protected:
    void addSprites() override;
};
