// Egg-muffin step 4 (the kitchen's oven with the mould): the mould slid in and baked, the cups
// inside taking "_1" 2 s after power on and "_2" 5 s after it while those outside stay, the
// mould coming out at full size above the door, and the hand-over with tag 73.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "levels/eggmuffin/egg_muffin_4.h"
#include "levels/eggmuffin/eggmuffin_test.h"

namespace {

// Drives the oven step by real touches in task order, 1 to 6, waiting for each task before the
// gesture that completes it, so a step offered late or out of order fails at its own wait.
class EggMuffinStep4Test : public EggMuffinStepTest {
protected:
    // Drags from the knob's centre in 17 moves of one unit each, measured from the first grab
    // point, so the finger ends 17 to the right at the same height.
    void turnKnob(engine::Sprite* knob) {
        const engine::Vec2 grab = worldCentre(knob);
        finger->down(grab);
        for (int i = 1; i <= 17; ++i) finger->moveTo(grab + engine::Vec2(static_cast<float>(i), 0));
        finger->up();
    }
};

TEST_P(EggMuffinStep4Test, TheMouldBakesInTwoStagesAndComesOutAtFullSize) {
    auto* step = openStep<Egg_Muffin_4>("Egg_Muffin_4");
    ASSERT_NE(step, nullptr);
    // A reference into the step, so it holds only while the step lives; after the final advance
    // the test reads nothing but gameState and the scene name.
    kitchen::OvenKnobs& oven = step->oven;
    EXPECT_FLOAT_EQ(step->shiftX, (scaleX() - baseScale()) * 434);
    EXPECT_TRUE(game().hostCalled("loadAdmob"));

    ASSERT_TRUE(waitForTask(step, 1, oven.closedDoorSpot, 9.0));
    EXPECT_EQ(oven.outerTray->getPosition(), design(737, 215));
    game().tap(oven.closedDoorSpot);
    ASSERT_TRUE(waitForTask(step, 2, oven.outerTray, 2.0));
    dropOn(step, oven.outerTray, step->handOver.dropTarget);
    ASSERT_TRUE(waitForTask(step, 3, oven.openDoorSpot, 2.0));
    EXPECT_FLOAT_EQ(oven.innerTray->getScaleX(), 0.6f);
    game().tap(oven.openDoorSpot);
    // The popup must be at full scale first, as turnKnob reads the knob's centre just once.
    ASSERT_TRUE(game().waitUntil([&oven, step] { return oven.knobPopup->getScale() == 1.0f && inputOn(step); }, 2.0));
    turnKnob(oven.popupKnobs[1]);
    turnKnob(oven.popupKnobs[2]);
    ASSERT_TRUE(waitForTask(step, 4, oven.powerButton, 2.5));

    game().tap(oven.powerButton);
    // The waits bracket each change: 1.9 and 2.1 s around the first, then 4.9 and 5.1 s around the
    // second.
    game().advance(1.9);
    EXPECT_EQ(step->cupsIn[0]->getPictureName(), "EM_screen3_mold_1.png");
    game().advance(0.2);
    for (std::size_t k = 1; k <= 6; ++k)
        EXPECT_EQ(step->cupsIn[k - 1]->getPictureName(), "EM_screen3_mold_" + std::to_string(k) + "_1.png");
    game().advance(2.8);
    EXPECT_EQ(step->cupsIn[5]->getPictureName(), "EM_screen3_mold_6_1.png");
    game().advance(0.2);
    for (std::size_t k = 1; k <= 6; ++k) {
        EXPECT_EQ(step->cupsIn[k - 1]->getPictureName(), "EM_screen3_mold_" + std::to_string(k) + "_2.png");
        // The outside cups keep the plain name: for k = 3, "_3.png" while the inside one shows
        // "_3_2.png".
        EXPECT_EQ(step->cupsOut[k - 1]->getPictureName(), "EM_screen3_mold_" + std::to_string(k) + ".png");
    }

    ASSERT_TRUE(waitForTask(step, 5, nullptr, 1.0));
    game().tap(oven.powerButton);
    ASSERT_TRUE(waitForTask(step, 6, oven.closedDoorSpot, 2.0));
    game().tap(oven.closedDoorSpot);
    ASSERT_TRUE(game().waitUntil([step] { return step->nextButton->isVisible() && inputOn(step); }, 4.0));
    EXPECT_EQ(oven.innerTray->getLocalZOrder(), 20);
    // Up from the 0.6 checked once the mould was inside.
    EXPECT_FLOAT_EQ(oven.innerTray->getScaleX(), 1.0f);
    EXPECT_EQ(oven.innerTray->getPosition(), engine::Vec2(308, 141));
    game().advance(0.5);
    game().tap(step->nextButton);
    // Checked before time advances, so the press itself must disable the button.
    EXPECT_FALSE(step->nextButton->isEnabled());
    game().advance(1.0);
    EXPECT_EQ(gameState.loadingScreenTag, 73);
    EXPECT_EQ(game().sceneName(), "Egg_Muffin_5");
}

// TEST_P bodies run only through an instantiation, here once per entry of kitchenScreens().
INSTANTIATE_TEST_SUITE_P(Screens, EggMuffinStep4Test, kitchenScreens(), screenName);

}  // namespace
