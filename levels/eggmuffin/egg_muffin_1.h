#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Egg-muffin step 1: crack and whisk the eggs.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Egg_Muffin_1 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::E1;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Egg_Muffin_1> create();
    Egg_Muffin_1();
    ~Egg_Muffin_1() override;
    bool init() override;

protected:
    void addSprites() override;
};
