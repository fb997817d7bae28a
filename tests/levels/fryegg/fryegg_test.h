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
    static bool offerOpen(const LevelFrame* step) { return step->getChildByTag(RingAlertExtra::videoOfferTag) != nullptr; }
    static int quitPopups(const LevelFrame* step) {
        int count = 0;
        for (const engine::NodePtr& child : step->getChildren())
            count += dynamic_cast<const RingAlertExtra*>(child.get()) != nullptr && child->getLocalZOrder() == 101;
        return count;
    }
    std::unique_ptr<Finger> finger;
};
