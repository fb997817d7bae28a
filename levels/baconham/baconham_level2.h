#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Bacon-and-ham step 2: butter the pan and fry the ham slices.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class BaconHam_Level2 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::B2;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<BaconHam_Level2> create();
    BaconHam_Level2();
    ~BaconHam_Level2() override;
    bool init() override;

protected:
    void addSprites() override;
};
