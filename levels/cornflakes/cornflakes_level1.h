#pragma once
#include <memory>

#include "levels/kitchen/cook_timer.h"
#include "levels/kitchen/gas_stove.h"
#include "levels/kitchen/kitchen_step.h"
#include "levels/kitchen/stir_counter.h"
#include "levels/kitchen/tool_handover.h"

// Corn-flakes step 1: cook the chocolate flakes on the stove and reveal them.
// The frame (menu bar, notes popup, sounds, bursts, poll, hand-over) is LevelFrame's; the
// kitchen of the step is built here.
class CornFlakes_Level1 : public kitchen::KitchenStep {
public:
    static constexpr const char* kName = "CornFlakes_Level1";
    static std::shared_ptr<engine::Scene> createScene();
    static const kitchen::CookTimerRow kCookTimer;
    static const kitchen::StoveRow kStove;
    static const kitchen::StirRow kStir;
    static const kitchen::HandOverRow kHandOver;
    CornFlakes_Level1();
    ~CornFlakes_Level1() override;

protected:
    void addSprites() override;
};
