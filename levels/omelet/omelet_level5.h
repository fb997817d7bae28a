#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Omelet step 5: eat.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Omelet_Level5 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::O5;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Omelet_Level5> create();
    Omelet_Level5();
    ~Omelet_Level5() override;
    bool init() override;

protected:
    void addSprites() override;
};
