#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Juice step 3: pour, pick a straw and drink.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Juice_Level3 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::J3;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Juice_Level3> create();
    Juice_Level3();
    ~Juice_Level3() override;
    bool init() override;

protected:
    void addSprites() override;
};
