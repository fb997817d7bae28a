#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Bacon-and-ham step 1: fry the bacon strips with the tongs.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class BaconHam_Level1 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::B1;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<BaconHam_Level1> create();
    BaconHam_Level1();
    ~BaconHam_Level1() override;
    bool init() override;

protected:
    void addSprites() override;
};
