#pragma once
#include <memory>

#include "levels/kitchen/kitchen_step.h"

// Egg-muffin step 1: crack and whisk the eggs.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Egg_Muffin_1 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Egg_Muffin_1";
    static std::shared_ptr<engine::Scene> createScene();
    Egg_Muffin_1();
    ~Egg_Muffin_1() override;

protected:
    void addSprites() override;
};
