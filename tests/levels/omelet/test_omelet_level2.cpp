// Omelet step 2 played through the touch dispatch: the knob on, two spoonfuls of oil (half,
// then full), the butter, the eggs, twenty cooking ticks without any input, the knob off, the
// omelet scooped and plated, and the hand-over to step 3.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_state.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/particle_system.h"
#include "levels/kitchen/kitchen_test.h"
#include "levels/omelet/omelet_level2.h"
#include "popups/ring_alert_extra.h"

namespace {

class OmeletStep2Test : public KitchenScreenTest {
protected:
    Omelet_Level2* openStep() {
        auto* step = static_cast<Omelet_Level2*>(open("Omelet_Level2"));
        if (step) finger = std::make_unique<Finger>(game());
        return step;
    }

    bool waitForHint(Omelet_Level2* step, int task, engine::Node* tool, double timeout) {
        return game().waitUntil(
            [step, task, tool] {
                return step->toolPhase == task && inputOn(step) && tool->getTag() == 10 &&
                       step->handOver.hintHand->isVisible() && step->getNumberOfRunningActions() == 0;
            },
            timeout);
    }

    // Takes the tool and carries it towards the drop target until the drop switches the
    // input off; the time of the drop.
    double carry(Omelet_Level2* step, engine::Node* tool) {
        finger->down(worldCentre(tool));
        EXPECT_EQ(step->handOver.isToolHeld, 1);
        EXPECT_TRUE(finger->slideTo(worldCentre(step->handOver.dropTarget), 40, [step] { return !inputOn(step); }));
        const double dropped = game().time();
        finger->up();
        return dropped;
    }

    void tapOn(engine::Node* node) { game().tapAt(worldCentre(node)); }

    static bool hasPopup(const engine::Node* step) {
        for (const engine::NodePtr& child : step->getChildren())
            if (dynamic_cast<RingAlertExtra*>(child.get())) return true;
        return false;
    }

    // Advances to `seconds` after `from`.
    void at(double from, double seconds) { game().advance(seconds - (game().time() - from)); }

    std::unique_ptr<Finger> finger;
};

TEST_P(OmeletStep2Test, PanOilButterEggsCookingAndPlatingHandOverToStep3) {
    Omelet_Level2* step = openStep();
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(game().hostCalled("loadChartboost"));
    EXPECT_FLOAT_EQ(step->shiftX, (scaleX() - baseScale()) * 319);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(step->ticks[static_cast<std::size_t>(i)]->isVisible(), i < 3) << i;

    // --- task 1: the pan slides in; the knob lights the flame ---
    ASSERT_TRUE(waitForHint(step, 1, step->stove.knob, 7.0));
    EXPECT_EQ(step->panBack->getPosition(), centred(180, 342, 319));
    std::size_t mark = effectCount();
    tapOn(step->stove.knob);
    EXPECT_TRUE(step->stove.stoveFlame->isVisible());
    EXPECT_FALSE(step->handOver.hintHand->isVisible());
    EXPECT_EQ(played(mark, "handle_chair.mp3"), 1);
    ASSERT_EQ(engine::audio().activeLoops().size(), 1u);
    EXPECT_EQ(engine::audio().activeLoops()[0].file, "gas_burning.mp3");
    EXPECT_EQ(step->toolPhase, 2);  // the oil comes while the knob still turns
    game().advance(1.0);
    EXPECT_FLOAT_EQ(step->stove.knob->getRotation(), 90);

    // --- task 2: two spoonfuls; a tap dips the spoon, the next one carries it ---
    for (int spoonful = 1; spoonful <= 2; ++spoonful) {
        SCOPED_TRACE("spoonful " + std::to_string(spoonful));
        ASSERT_TRUE(waitForHint(step, 2, step->spoon, 5.0));
        tapOn(step->spoon);
        EXPECT_EQ(step->spoon->getOpacity(), 254);  // loaded
        EXPECT_EQ(step->handOver.isToolHeld, 0);
        EXPECT_FALSE(inputOn(step));
        ASSERT_TRUE(waitForHint(step, 2, step->spoon, 1.0));
        EXPECT_TRUE(step->spoonOil->isVisible());

        const double dropped = carry(step, step->spoon);
        EXPECT_EQ(step->spoon->getOpacity(), 255);
        EXPECT_EQ(step->spoon->getPosition(), design(357, 480));
        EXPECT_EQ(step->handOver.phaseCount, spoonful);
        at(dropped, 3.1);
        EXPECT_TRUE(step->oilDrip->isVisible());
        EXPECT_EQ(engine::audio().activeLoops().empty(), spoonful == 2);  // the gas burns until the first pour ends
        at(dropped, 3.25);  // the pour ends, and with it every loop, the stove's too
        EXPECT_FALSE(step->oilDrip->isVisible());
        EXPECT_TRUE(engine::audio().activeLoops().empty());
        EXPECT_FLOAT_EQ(step->panOil->getScaleX(), spoonful == 1 ? 0.5f : 1.0f);
        at(dropped, 3.75);
        EXPECT_EQ(step->spoon->getPosition(), design(864, 220));  // 20 below where it came in
    }
    EXPECT_TRUE(step->ticks[4]->isVisible());
    EXPECT_FALSE(step->ticks[3]->isVisible());

    // --- task 3: the butter slides off its plate into the pan and melts ---
    ASSERT_TRUE(waitForHint(step, 3, step->butterPlate, 3.0));
    double dropped = carry(step, step->butterPlate);
    EXPECT_EQ(step->butterPlate->getPosition(), centred(531, 440, 319));
    at(dropped, 1.6);
    EXPECT_TRUE(step->panButter->isVisible());
    EXPECT_EQ(step->panButter->getPosition(), engine::Vec2(468, 117));
    EXPECT_FLOAT_EQ(step->panButter->getRotation(), 0);
    EXPECT_FALSE(step->plateButter->isVisible());
    at(dropped, 3.2);
    EXPECT_EQ(step->panButter->getPictureName(), "omalte_butter_pan5.png");
    EXPECT_TRUE(step->ticks[3]->isVisible());

    // --- task 4: the eggs; from the drop no input until the knob is hinted, ~19 s ---
    ASSERT_TRUE(waitForHint(step, 4, step->mixingBowl, 3.0));
    dropped = carry(step, step->mixingBowl);
    at(dropped, 5.6);
    EXPECT_FLOAT_EQ(step->panEggs->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(step->bowlMix->getScaleX(), 0.0f);
    ASSERT_TRUE(game().waitUntil([step] { return step->toolPhase == 5; }, 2.0));
    EXPECT_NEAR(game().time() - dropped, 7.1, 0.05);

    // --- task 5: the cooking timer, 20 ticks of 0.5 s from 0.5 s after the bowl leaves ---
    const double started = dropped + 7.1 + 0.5;
    const char* pictures[] = {"omalte_pan1.png", "omalte_pan2.png", "omalte_pan3.png", "omalte_pan4.png",
                              "omalte_pan5.png"};
    for (int tick = 1; tick <= 20; ++tick) {
        at(started, 0.5 * tick + 0.1);
        EXPECT_EQ(step->cookTimer.ticks, tick);
        EXPECT_EQ(step->panEggs->getPictureName(), pictures[tick / 5]) << "tick " << tick;
        EXPECT_EQ(step->steam->isVisible(), tick < 20) << "tick " << tick;
        if (tick == 3) {  // nothing gets through meanwhile
            EXPECT_FALSE(inputOn(step));
            tapOn(step->stove.knob);
            EXPECT_TRUE(step->stove.stoveFlame->isVisible());
            game().keyBack();
            EXPECT_FALSE(hasPopup(step));
            EXPECT_FALSE(inputOn(step));
        }
    }
    ASSERT_TRUE(waitForHint(step, 5, step->stove.knob, 2.0));
    EXPECT_NEAR(game().time() - dropped, 7.6 + 10 + 0.3 + 1.1 + 0.3, 0.05);
    EXPECT_EQ(step->cookTimer.ticks, 20);

    // The knob puts the flame out; the hand stays still on the knob until the spatula's hint.
    mark = effectCount();
    tapOn(step->stove.knob);
    EXPECT_EQ(played(mark, "handle_chair.mp3"), 1);
    EXPECT_FALSE(step->stove.stoveFlame->isVisible());
    const engine::Vec2 handAt = step->handOver.hintHand->getPosition();
    game().advance(0.5);
    EXPECT_TRUE(step->handOver.hintHand->isVisible());
    EXPECT_EQ(step->handOver.hintHand->getPosition(), handAt);

    // --- task 6: a tap scoops the omelet, the next one carries it to the plate ---
    ASSERT_TRUE(waitForHint(step, 6, step->spatula, 2.0));
    EXPECT_FLOAT_EQ(step->stove.knob->getRotation(), -90);
    EXPECT_FALSE(step->panOil->isVisible());
    EXPECT_FALSE(step->panButter->isVisible());
    tapOn(step->spatula);
    EXPECT_EQ(step->spatula->getOpacity(), 254);
    EXPECT_FALSE(inputOn(step));
    ASSERT_TRUE(waitForHint(step, 6, step->spatula, 1.5));
    EXPECT_FALSE(step->panEggs->isVisible());
    EXPECT_TRUE(step->spatulaOmelet->isVisible());

    dropped = carry(step, step->spatula);
    EXPECT_EQ(step->spatula->getPosition(), design(883, 224));
    at(dropped, 0.35);
    EXPECT_FALSE(step->spatulaOmelet->isVisible());
    EXPECT_TRUE(step->plateOmelet->isVisible());
    at(dropped, 2.25);
    EXPECT_FALSE(step->nextButton->isVisible());
    EXPECT_FALSE(inputOn(step));
    at(dropped, 2.35);
    EXPECT_TRUE(step->nextButton->isVisible());
    EXPECT_TRUE(step->nextButton->isEnabled());
    EXPECT_TRUE(inputOn(step));

    game().tap(step->nextButton);
    EXPECT_EQ(gameState.adTypeIndex, 0);  // written by the hand-over, after the squeeze
    ASSERT_TRUE(game().waitUntil([this] { return game().sceneName() == "Omelet_Level3"; }, 1.0));
    EXPECT_EQ(gameState.adTypeIndex, 1);
    EXPECT_EQ(gameState.loadingScreenTag, 3);
    EXPECT_EQ(gameState.LevelNumber, 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, OmeletStep2Test, kitchenScreens(), screenName);

}  // namespace
