#pragma once
#include <memory>

#include "levels/kitchen/kitchen_step.h"
#include "levels/kitchen/tool_handover.h"

// Corn-flakes step 2: pour flakes and milk, and eat.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class CornFlakes_Level2 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "CornFlakes_Level2";
    static std::shared_ptr<engine::Scene> createScene();
    static const kitchen::HandOverRow kHandOver;
    CornFlakes_Level2();
    ~CornFlakes_Level2() override;

protected:
    void addSprites() override;
};
