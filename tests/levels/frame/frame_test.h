#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/step_registry.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/key_value_store.h"
#include "engine/node.h"
#include "levels/frame/level_frame.h"
#include "levels/kitchen/kitchen_step.h"
#include "popups/ring_alert_extra.h"
#include "support/game_test.h"

// A game with a step open: opened through its ScreenManager opener (as the dish selection or
// the step before would), past its fade.
class FrameTest : public GameTest {
protected:
    void TearDown() override {
        GameTest::TearDown();
        resetGameState();
    }

    static std::string openerOf(const std::string& name) {
        const StepDefinition* step = step_registry::find(name);
        return step ? step->openerName : std::string();
    }

    // The running step layer, or null.
    static LevelFrame* runningStep() {
        engine::Scene* scene = engine::director().getRunningScene();
        if (!scene) return nullptr;
        for (const engine::NodePtr& child : scene->getChildren())
            if (auto* step = dynamic_cast<LevelFrame*>(child.get())) return step;
        return nullptr;
    }

    // The running step as the kitchen step every step is.
    static kitchen::KitchenStep* kitchenOf(LevelFrame* step) { return dynamic_cast<kitchen::KitchenStep*>(step); }

    LevelFrame* open(const std::string& name) {
        const std::string opener = openerOf(name);
        EXPECT_TRUE(game().go(opener)) << opener;
        game().waitUntil([] { return !engine::director().isTransitioning(); }, 2.0);
        LevelFrame* step = runningStep();
        EXPECT_NE(step, nullptr) << opener;
        return step;
    }
};

// How many quit popups a step shows (the key release's popup, at z 101).
inline int quitPopups(const engine::Node* step) {
    int count = 0;
    for (const engine::NodePtr& child : step->getChildren())
        count += dynamic_cast<const RingAlertExtra*>(child.get()) != nullptr && child->getLocalZOrder() == 101;
    return count;
}

// The step's recipe note taken away before it closes, for a test that switches the step's
// input itself (the note holds it off while it shows).
inline void dropRecipeNote(engine::Node* step) {
    if (RingAlertExtra* note = RingAlertExtra::openOn(step, RingAlertExtra::recipeNotePopup)) note->removeFromParent();
}

// Whether a step shows the video offer.
inline bool offerOpen(const engine::Node* step) { return step->getChildByTag(RingAlertExtra::videoOfferTag) != nullptr; }

// The effect requests made since `from` (an index into the audio engine's record).
inline std::vector<engine::AudioEngine::EffectRequest> effectsSince(std::size_t from) {
    const auto& all = engine::audio().effectRequests();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}
inline std::size_t effectCount() { return engine::audio().effectRequests().size(); }
inline int played(std::size_t from, const std::string& file) {
    int count = 0;
    for (const auto& request : effectsSince(from)) count += request.file == file;
    return count;
}
