#pragma once
#include <memory>

#include "levels/kitchen/kitchen_step.h"

// Juice step 2: water and blending.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Juice_Level2 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Juice_Level2";
    static std::shared_ptr<engine::Scene> createScene();
    Juice_Level2();
    ~Juice_Level2() override;

    engine::Sprite* waterGlass = nullptr;  // moves to its place at the start

protected:
    void addSprites() override;
    void runOwnStartHook() override;
};
