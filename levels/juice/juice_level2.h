#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Juice step 2: water and blending.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Juice_Level2 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::J2;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Juice_Level2> create();
    Juice_Level2();
    ~Juice_Level2() override;
    bool init() override;

protected:
    void addSprites() override;
};
