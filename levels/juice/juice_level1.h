#pragma once
#include <memory>

#include "levels/kitchen/kitchen_step.h"

// Juice step 1: choose and cut a fruit and fill the jug.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Juice_Level1 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Juice_Level1";
    static std::shared_ptr<engine::Scene> createScene();
    Juice_Level1();
    ~Juice_Level1() override;

protected:
    void addSprites() override;
    void runOwnStartHook() override { DelayTask(1); }
};
