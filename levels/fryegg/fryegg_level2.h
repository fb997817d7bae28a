#pragma once
#include <memory>

#include "levels/kitchen/kitchen_step.h"

// Fried-egg step 2: eat, then the photo.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class FryEgg_Level2 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "FryEgg_Level2";
    static std::shared_ptr<engine::Scene> createScene();
    FryEgg_Level2();
    ~FryEgg_Level2() override;

protected:
    void addSprites() override;
};
