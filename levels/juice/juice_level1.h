#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Juice step 1: choose and cut a fruit and fill the jug.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Juice_Level1 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::J1;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Juice_Level1> create();
    Juice_Level1();
    ~Juice_Level1() override;
    bool init() override;

protected:
    void addSprites() override;
};
