#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Bacon-and-ham step 3: eat, then the photo.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class BaconHam_Level3 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::B3;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<BaconHam_Level3> create();
    BaconHam_Level3();
    ~BaconHam_Level3() override;
    bool init() override;

protected:
    void addSprites() override;
};
