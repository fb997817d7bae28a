#pragma once
#include <memory>

#include "levels/kitchen/kitchen_step.h"

// Croissant step 1: mix the dough.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Croissant_Level1 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "Croissant_Level1";
    static std::shared_ptr<engine::Scene> createScene();
    Croissant_Level1();
    ~Croissant_Level1() override;

protected:
    void addSprites() override;
};
