#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Omelet step 3: choose the toppings.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Omelet_Level3 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::O3;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Omelet_Level3> create();
    Omelet_Level3();
    ~Omelet_Level3() override;
    bool init() override;

protected:
    void addSprites() override;
};
