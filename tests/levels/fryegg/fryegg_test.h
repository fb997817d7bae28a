#pragma once
#include <memory>
#include <string>

#include "app/game_state.h"
#include "engine/engine.h"
#include "engine/key_value_store.h"
#include "levels/fryegg/fryegg_level1.h"
#include "levels/kitchen/kitchen_test.h"
#include "popups/ring_alert_extra.h"

// Fried-egg step 1 opened as the dish selection opens it, once its mould board has landed.
class FryEggStepTest : public KitchenScreenTest {
protected:
    FryEgg_Level1* openStep1() {
        auto* step = static_cast<FryEgg_Level1*>(open("FryEgg_Level1"));
        if (!step) return nullptr;
        finger = std::make_unique<Finger>(game());
        game().waitUntil([step] { return inputOn(step); }, 2.0);
        return step;
    }
    // Taps a free mould and waits until the pan has come and the input is back.
    bool chooseMould(FryEgg_Level1* step, int mould) {
        game().tapAt(worldCentre(step->mouldChoices[static_cast<std::size_t>(mould - 1)]));
        return game().waitUntil([step] { return step->taskNumber == FryEgg_Level1::kStoveOn && inputOn(step); }, 4.0);
    }
    // Waits until the input is on and nothing in the kitchen moves any more.
    bool settle(FryEgg_Level1* step, double timeout = 10.0) {
        return game().waitUntil(
            [step] {
                if (!inputOn(step)) return false;
                for (const engine::Node* node : {static_cast<const engine::Node*>(step->panBack), static_cast<const engine::Node*>(step->butterPlate),
                                                 static_cast<const engine::Node*>(step->eggPlate), static_cast<const engine::Node*>(step->saltShaker),
                                                 static_cast<const engine::Node*>(step->pepperShaker), static_cast<const engine::Node*>(step->spoon),
                                                 static_cast<const engine::Node*>(step->tongs), static_cast<const engine::Node*>(step->servingPlate)})
                    if (node && node->getNumberOfRunningActions() > 0) return false;
                return true;
            },
            timeout);
    }
    engine::Vec2 c(float x, float y) const { return centred(x, y, 319); }

    // Carries `tool` towards the pan's target until the drop turns the input off; lets go.
    bool dropOnPan(FryEgg_Level1* step, const engine::Node* tool) {
        finger->down(worldCentre(tool));
        const bool dropped = finger->slideTo(worldCentre(step->panTarget), 30, [step] { return !inputOn(step); });
        finger->up();
        return dropped;
    }
    // Picks the butter up in the pan and rubs it over the first `points` check points.
    void rub(FryEgg_Level1* step, std::size_t points) {
        finger->down(worldCentre(step->panButter));
        for (std::size_t i = 0; i < points; ++i) finger->moveTo(worldCentre(step->greasing.greaseCheckPoints[i]));
        finger->up();
    }
    // The finger point that puts a probe (offset x baseScale left of and below the finger) on
    // the middle of `target`.
    engine::Vec2 probeOn(const engine::Node* target, float dx, float dy) const {
        return worldCentre(target) + engine::Vec2(dx, dy) * baseScale();
    }
    // From the board to the spoon let go over the plate (tasks 0 to 9), as a player.
    bool playToTheBacon(FryEgg_Level1* step, int mould) {
        if (!chooseMould(step, mould) || !settle(step)) return false;
        game().tapAt(worldCentre(step->stove.knob));
        if (!dropOnPan(step, step->butterPlate) || !settle(step)) return false;
        rub(step, 11);
        if (!settle(step) || !dropOnPan(step, step->wholeEgg) || !settle(step)) return false;
        if (!dropOnPan(step, step->saltShaker) || !settle(step) || !dropOnPan(step, step->pepperShaker) || !settle(step))
            return false;
        game().tapAt(worldCentre(step->panMould));
        if (!settle(step)) return false;
        finger->down(worldCentre(step->spoon));
        finger->slideTo(probeOn(step->plateTarget, 70, 120), 20, [step] { return !step->mouldEgg->isVisible(); });
        finger->slideTo(probeOn(step->plateTarget, 70, 120), 20,
                        [step] { return step->taskNumber == FryEgg_Level1::kLetGoSpoon; });
        finger->up();
        return settle(step);
    }
    std::unique_ptr<Finger> finger;
};
