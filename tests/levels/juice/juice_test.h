#pragma once
#include <algorithm>
#include <string>

#include "engine/ui/scroll_view.h"

#include "app/game_state.h"
#include "engine/engine.h"
#include "engine/key_value_store.h"
#include "levels/kitchen/kitchen_test.h"
#include "popups/ring_alert_extra.h"

// A juice step opened as the step before would open it, once its start has run and its
// input is on.
class JuiceStepTest : public KitchenScreenTest {
protected:
    template <class Step>
    Step* openStep(const std::string& name, int fruit = 1) {
        gameState.SelecetedFruitIndex = fruit;
        auto* step = static_cast<Step*>(open(name));
        if (!step) return nullptr;
        game().waitUntil([step] { return inputOn(step); }, 8.0);
        return step;
    }
    int offerCount(const LevelFrame* step) const {
        int count = 0;
        for (const engine::NodePtr& child : step->getChildren()) count += child->getTag() == RingAlertExtra::videoOfferTag;
        return count;
    }
    // Scrolls the list with the finger until the item's centre shows in the list's window.
    void bringIntoView(const engine::ScrollView* list, const engine::Node* item) {
        for (int tries = 0; tries < 8; ++tries) {
            const engine::Rect window = worldBox(list);
            const float y = worldCentre(item).y;
            if (y > window.minY() + 20 && y < window.maxY() - 20) return;
            const float by = std::max(-window.size.height / 2, std::min(window.size.height / 2, window.midY() - y));
            game().dragBetween({window.midX(), window.midY() - by / 2}, {window.midX(), window.midY() + by / 2}, 0.3);
        }
    }
    // The finger that makes the knife's probe (80, 135 from the finger) meet the marker.
    engine::Vec2 cuttingFinger(const engine::Node* marker) const {
        return worldCentre(marker) - engine::Vec2(80 * scaleX(), 135 * scaleY());
    }
};
