#pragma once
#include <memory>

#include "levels/kitchen/kitchen_step.h"

// Bacon-and-ham step 3: eat, then the photo.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class BaconHam_Level3 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "BaconHam_Level3";
    static std::shared_ptr<engine::Scene> createScene();
    BaconHam_Level3();
    ~BaconHam_Level3() override;

protected:
    void addSprites() override;
};
