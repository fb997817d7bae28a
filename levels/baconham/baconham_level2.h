#pragma once
#include <memory>

#include "levels/kitchen/gas_stove.h"
#include "levels/kitchen/kitchen_step.h"

// Bacon-and-ham step 2: butter the pan and fry the ham slices.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class BaconHam_Level2 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "BaconHam_Level2";
    static std::shared_ptr<engine::Scene> createScene();
    static const kitchen::StoveRow kStove;
    BaconHam_Level2();
    ~BaconHam_Level2() override;

    // Slide in at the start (the kitchen builds them).
    engine::Sprite* pan = nullptr;
    engine::Sprite* butterPlate = nullptr;

protected:
    void addSprites() override;
    void runOwnStartHook() override;
};
