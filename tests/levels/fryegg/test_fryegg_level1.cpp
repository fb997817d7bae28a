// Fried-egg step 1 through the touch dispatch: the mould board with its video locks, then the
// kitchen's tasks in their order, with touches out of turn refused.
#include <gtest/gtest.h>

#include <string>

#include "engine/director.h"
#include "fryegg_test.h"

namespace {

using FryEggStep1Test = FryEggStepTest;
using Step = FryEgg_Level1;

TEST_P(FryEggStep1Test, TheBoardDropsALockedMouldOffersItsVideoAndTheRewardUnlocksIt) {
    gameState.selectedShape = 5;  // from an earlier run
    auto* step = static_cast<Step*>(open("FryEgg_Level1"));
    ASSERT_NE(step, nullptr);
    // The drop: 1.1 s with a bounce, nothing answers until it has landed.
    EXPECT_FALSE(inputOn(step));
    EXPECT_TRUE(step->mouldBoard->isVisible());
    game().advance(0.6);  // the fade into the step took 0.25 s of it
    EXPECT_FALSE(inputOn(step));
    ASSERT_TRUE(game().waitUntil([step] { return inputOn(step); }, 0.5));
    EXPECT_EQ(step->mouldBoard->getPosition(), engine::Vec2(0, 0));
    // The frame's buttons wait under the board; the back key does not.
    step->onHome(nullptr);
    EXPECT_FALSE(engine::director().hasPendingScene());

    // A tap beside the moulds chooses nothing.
    game().tapAt(design(40, 40));
    EXPECT_EQ(step->taskNumber, Step::kChooseMould);
    EXPECT_TRUE(inputOn(step));

    // Mould 4's badge does not catch the tap: it falls through to the locked mould.
    engine::Node* badge = step->videoBadges[32];
    ASSERT_NE(badge, nullptr);
    game().tapAt(worldCentre(badge));
    EXPECT_TRUE(offerOpen(step));
    EXPECT_EQ(gameState.requestVideoItemIndex, 32);
    EXPECT_EQ(step->taskNumber, Step::kChooseMould);
    EXPECT_EQ(gameState.selectedShape, 5);
    EXPECT_FALSE(inputOn(step));
    engine::store().setBool(stored_keys::playVideo(32), true);  // the host's reward
    game().frames(1);
    EXPECT_FALSE(offerOpen(step));
    EXPECT_FALSE(badge->isVisible());
    EXPECT_TRUE(step->videoBadges[31]->isVisible());
    EXPECT_TRUE(inputOn(step));

    // Now mould 4 is chosen; the board leaves and the pan comes 2.7 s later.
    game().tapAt(worldCentre(step->mouldChoices[3]));
    EXPECT_EQ(gameState.selectedShape, 4);
    EXPECT_EQ(step->taskNumber, Step::kStoveOn);
    EXPECT_FALSE(inputOn(step));
    EXPECT_EQ(step->panMould->getPictureName(), "egg_screen2_shape4.png");
    EXPECT_EQ(step->mouldEgg->getPictureName(), "egg_screen2_shape4_2.png");
    game().advance(2.1);
    EXPECT_FALSE(step->mouldBoard->isVisible());
    EXPECT_FALSE(inputOn(step));
    game().advance(0.65);
    EXPECT_TRUE(inputOn(step));
    EXPECT_EQ(step->panBack->getPosition(), c(173, 321));
    EXPECT_EQ(step->butterPlate->getPosition(), engine::Vec2(c(770, 0).x, 220 * scaleY()));
    EXPECT_TRUE(step->hintHand->isVisible());
    EXPECT_NEAR(step->hintHand->getPositionX(), c(270, 200).x, 0.01);
}

TEST_P(FryEggStep1Test, TheBackKeyAnswersUnderTheBoardAndTheMenuOnceTheBoardHasGone) {
    auto* step = openStep1();
    ASSERT_NE(step, nullptr);
    game().keyBack();
    EXPECT_EQ(quitPopups(step), 1);
    EXPECT_FALSE(inputOn(step));
    // The player stays: the popup closes and the board answers again.
    ASSERT_TRUE(game().waitUntil([this] { return game().isShown("quitCloseButton"); }, 3.0));
    game().tap(game().find("quitCloseButton"));
    ASSERT_TRUE(game().waitUntil([step] { return inputOn(step); }, 2.0));
    ASSERT_TRUE(chooseMould(step, 1));
    step->onMenu(nullptr);
    EXPECT_TRUE(step->menuOpen);
    step->onMenu(nullptr);
    game().keyBack();
    EXPECT_EQ(quitPopups(step), 1);
}

TEST_P(FryEggStep1Test, TheKnobLightsTheStoveAndTheButterPlateGoesHomeUnlessItsProbeReachesThePan) {
    auto* step = openStep1();
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(chooseMould(step, 3));
    // Before the knob, the butter plate does not come along.
    finger->down(worldCentre(step->butterPlate));
    EXPECT_EQ(step->heldItem, Step::kNothing);
    finger->up();
    game().tapAt(worldCentre(step->stove.knob));
    EXPECT_EQ(step->taskNumber, Step::kBringButter);
    EXPECT_TRUE(step->stove.stoveFlame->isVisible());
    EXPECT_TRUE(inputOn(step));
    // The knob at another task does nothing at all.
    game().tapAt(worldCentre(step->stove.knob));
    EXPECT_EQ(step->taskNumber, Step::kBringButter);
    EXPECT_TRUE(step->stove.stoveFlame->isVisible());

    // Let go short of the pan: home in 0.75 s, the hint 120 above it.
    const engine::Vec2 home = step->butterPlate->getPosition();
    finger->down(worldCentre(step->butterPlate));
    EXPECT_EQ(step->heldItem, Step::kButterPlateHeld);
    finger->slideTo(design(700, 600), 5);
    finger->up();
    EXPECT_EQ(step->heldItem, Step::kNothing);
    EXPECT_FALSE(inputOn(step));
    game().advance(0.8);
    EXPECT_EQ(step->butterPlate->getPosition(), home);
    EXPECT_TRUE(inputOn(step));
    EXPECT_NEAR(step->hintHand->getPositionY(), home.y + 120 * baseScale(), 10.01);

    // A touch cancel ends the drag as a release does.
    finger->down(worldCentre(step->butterPlate));
    finger->slideTo(design(700, 600), 5);
    finger->cancel();
    EXPECT_EQ(step->heldItem, Step::kNothing);
    game().advance(0.8);
    EXPECT_EQ(step->butterPlate->getPosition(), home);

    // Over the pan the drop comes on the move, before any release.
    finger->down(worldCentre(step->butterPlate));
    EXPECT_TRUE(finger->slideTo(worldCentre(step->panTarget), 20, [step] { return step->taskNumber == Step::kGrease; }));
    EXPECT_EQ(step->heldItem, Step::kNothing);
    EXPECT_TRUE(step->ticks[3]->isVisible());
    EXPECT_FALSE(step->ticks[0]->isVisible());
    finger->up();
    game().advance(1.9);
    EXPECT_EQ(step->panButter->getOpacity(), 255);
    EXPECT_FLOAT_EQ(step->butterBar->getPercentage(), 0);
    ASSERT_TRUE(settle(step, 3.0));
    EXPECT_EQ(step->butterPlate->getPositionX(), 1500 * scaleX());
    EXPECT_NEAR(step->hintHand->getPositionX(), c(310, 405).x, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Screens, FryEggStep1Test, kitchenScreens(), screenName);

}  // namespace
