#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Omelet step 1: crack, season and whisk the eggs.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Omelet_Level1 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::O1;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Omelet_Level1> create();
    Omelet_Level1();
    ~Omelet_Level1() override;
    bool init() override;

protected:
    void addSprites() override;
};
