#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Corn-flakes step 2: pour flakes and milk, and eat.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class CornFlakes_Level2 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::C2;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<CornFlakes_Level2> create();
    CornFlakes_Level2();
    ~CornFlakes_Level2() override;
    bool init() override;

protected:
    void addSprites() override;
};
