#pragma once
#include <memory>

#include "levels/frame/level_frame.h"

// Corn-flakes step 1: cook the chocolate flakes on the stove and reveal them.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class CornFlakes_Level1 : public LevelFrame {
public:
    static constexpr StepId kStep = StepId::C1;
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<CornFlakes_Level1> create();
    CornFlakes_Level1();
    ~CornFlakes_Level1() override;
    bool init() override;

protected:
    void addSprites() override;
};
