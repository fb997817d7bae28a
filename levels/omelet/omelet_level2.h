#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Omelet step 2: fry the omelet.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Omelet_Level2 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::O2;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Omelet_Level2> create();
    Omelet_Level2();
    ~Omelet_Level2() override;
    bool init() override;

protected:
    void addSprites() override;
};
