#pragma once
#include <memory>
#include <string>

#include "levels/kitchen/kitchen_test.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/tool_handover.h"

// Croissant steps driven through the touch dispatch, on a 4:3 and on a wide screen.
class CroissantStepTest : public KitchenScreenTest {
protected:
    template <class Step>
    Step* openStep(const std::string& name) {
        auto* step = static_cast<Step*>(open(name));
        if (step) finger = std::make_unique<Finger>(game());
        return step;
    }

    // The task's `ready` node carries the ready tag and the input is back (the hint's delayed
    // switch has run).
    bool waitForTask(LevelFrame* step, int task, const engine::Node* ready, double timeout) {
        return game().waitUntil(
            [step, task, ready] {
                return step->toolPhase == task && inputOn(step) && step->getNumberOfRunningActions() == 0 &&
                       (!ready || ready->getTag() == kitchen::kReadyTag);
            },
            timeout);
    }

    // Carries the held node towards `target` until the input goes off (the drop).
    bool carryTo(LevelFrame* step, const engine::Node* target) {
        return finger->slideTo(worldCentre(target), 40, [step] { return !inputOn(step); });
    }

    // Picks `tool` up at its centre and drops it on `target`; the seconds of the drop.
    double dropOn(LevelFrame* step, const engine::Node* tool, const engine::Node* target) {
        finger->down(worldCentre(tool));
        const bool dropped = carryTo(step, target);
        const double at = game().time();
        finger->up();
        EXPECT_TRUE(dropped);
        return at;
    }

    std::unique_ptr<Finger> finger;
};
