#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Omelet step 4: choose the table-ware.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class Omelet_Level4 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::O4;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Omelet_Level4> create();
    Omelet_Level4();
    ~Omelet_Level4() override;
    bool init() override;

protected:
    void addSprites() override;
};
