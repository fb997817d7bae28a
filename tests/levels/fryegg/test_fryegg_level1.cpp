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

TEST_P(FryEggStep1Test, GreasingCountsCheckPointsAndOnlyAReleaseWithElevenBringsTheEgg) {
    auto* step = openStep1();
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(chooseMould(step, 1));
    game().tapAt(worldCentre(step->stove.knob));
    ASSERT_TRUE(dropOnPan(step, step->butterPlate));
    ASSERT_TRUE(settle(step));
    const float eggPlateX = step->eggPlate->getPositionX();

    // Outside the rub box the butter stays; ten points and a release: the hint at the butter.
    finger->down(worldCentre(step->panButter));
    EXPECT_EQ(step->heldItem, Step::kButterHeld);
    EXPECT_TRUE(step->greasing.snapshotTaken);
    EXPECT_TRUE(step->snapshotTexture->isVisible());
    const engine::Vec2 butterAt = step->butterBlock->getPosition();
    finger->moveTo(c(500, 450));
    EXPECT_EQ(step->butterBlock->getPosition(), butterAt);
    EXPECT_EQ(step->greasing.greasedPointCount, 0);
    for (std::size_t i = 0; i < 10; ++i) finger->moveTo(worldCentre(step->greasing.greaseCheckPoints[i]));
    finger->up();
    EXPECT_EQ(step->greasing.greasedPointCount, 10);
    EXPECT_EQ(step->taskNumber, Step::kGrease);
    EXPECT_NEAR(step->hintHand->getPositionX(), c(310, 405).x, 0.01);
    game().advance(2.0);
    EXPECT_EQ(step->eggPlate->getPositionX(), eggPlateX);  // no egg before the pan is greased
    EXPECT_TRUE(step->snapshotTexture->isVisible());

    // One more point and the release completes it: the pan greased, the mould and the egg come.
    finger->down(worldCentre(step->panButter));
    finger->moveTo(worldCentre(step->greasing.greaseCheckPoints[10]));
    finger->up();
    EXPECT_EQ(step->taskNumber, Step::kCrackEgg);
    EXPECT_FALSE(step->snapshotTexture->isVisible());
    EXPECT_FALSE(step->butterBlock->isVisible());
    EXPECT_FALSE(inputOn(step));
    ASSERT_TRUE(settle(step, 3.0));
    EXPECT_TRUE(step->panMould->isVisible());
    EXPECT_NEAR(step->panMould->getPositionX(), c(318, 0).x, 0.01);
    EXPECT_NEAR(step->eggPlate->getPositionX(), c(770, 0).x, 0.01);
}

TEST_P(FryEggStep1Test, TheEggIsCrackedSaltedPepperedAndSpoonedOntoThePlateTicksInTheirOrder) {
    auto* step = openStep1();
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(chooseMould(step, 5));
    game().tapAt(worldCentre(step->stove.knob));
    ASSERT_TRUE(dropOnPan(step, step->butterPlate));
    ASSERT_TRUE(settle(step));
    rub(step, 11);
    ASSERT_TRUE(settle(step));
    auto ticksShown = [step] {
        std::string shown;
        for (std::size_t i = 0; i < step->ticks.size(); ++i) shown += step->ticks[i]->isVisible() ? '1' : '0';
        return shown;
    };
    EXPECT_EQ(ticksShown(), "0001");

    // The egg let go short of the pan goes back to its plate.
    const engine::Vec2 eggHome = step->wholeEgg->getPosition();
    finger->down(worldCentre(step->wholeEgg));
    EXPECT_EQ(step->wholeEgg->getPictureName(), "egg_screen2_egg.png");
    finger->slideTo(design(700, 650), 5);
    finger->up();
    EXPECT_EQ(step->wholeEgg->getPictureName(), "egg_screen2_egg1.png");
    ASSERT_TRUE(settle(step, 2.0));
    EXPECT_EQ(step->wholeEgg->getPosition(), eggHome);
    // The knob at another task does nothing.
    game().tapAt(worldCentre(step->stove.knob));
    EXPECT_EQ(step->taskNumber, Step::kCrackEgg);

    ASSERT_TRUE(dropOnPan(step, step->wholeEgg));
    EXPECT_EQ(step->taskNumber, Step::kSalt);
    EXPECT_EQ(ticksShown(), "1001");
    EXPECT_EQ(step->mouldEgg->getPosition(), c(318, 321));  // mould 5's place
    game().advance(3.5);
    EXPECT_EQ(step->mouldEgg->getOpacity(), 255);
    game().advance(0.7);
    EXPECT_EQ(step->mouldEgg->getPictureName(), "egg_screen2_shape5_5.png");
    EXPECT_FALSE(inputOn(step));
    ASSERT_TRUE(settle(step, 4.0));

    ASSERT_TRUE(dropOnPan(step, step->saltShaker));
    EXPECT_EQ(ticksShown(), "1101");
    ASSERT_TRUE(settle(step));
    ASSERT_TRUE(dropOnPan(step, step->pepperShaker));
    EXPECT_EQ(ticksShown(), "1111");
    EXPECT_EQ(step->taskNumber, Step::kLiftMould);
    ASSERT_TRUE(settle(step));
    EXPECT_EQ(step->pepperShaker->getPosition(), design(1293, 250));
    EXPECT_NE(step->mouldEgg->getChildByName("saltGrains"), nullptr);
    EXPECT_NE(step->mouldEgg->getChildByName("pepperGrains"), nullptr);

    game().tapAt(worldCentre(step->panMould));
    EXPECT_EQ(step->taskNumber, Step::kSpoonEgg);
    ASSERT_TRUE(settle(step));
    EXPECT_FALSE(step->panMould->isVisible());

    // Scooped, then let go: the spoon stays where it was with the egg on it.
    finger->down(worldCentre(step->spoon));
    EXPECT_TRUE(finger->slideTo(probeOn(step->plateTarget, 70, 120), 20, [step] { return !step->mouldEgg->isVisible(); }));
    ASSERT_NE(step->spoon->getChildByName("spoonEgg"), nullptr);
    EXPECT_EQ(step->plateTarget->getPosition(), step->servingPlate->getPosition());
    const engine::Vec2 letGo = step->spoon->getPosition();
    finger->up();
    game().advance(0.1);
    EXPECT_EQ(step->spoon->getPosition(), letGo);
    EXPECT_TRUE(inputOn(step));
    // Laid: the task moves on at once, the spoon stays in the finger until the release.
    finger->down(worldCentre(step->spoon));
    EXPECT_TRUE(finger->slideTo(probeOn(step->plateTarget, 70, 120), 20,
                                [step] { return step->taskNumber == Step::kLetGoSpoon; }));
    EXPECT_EQ(step->heldItem, Step::kSpoonHeld);
    EXPECT_EQ(step->spoon->getChildByName("spoonEgg"), nullptr);
    const engine::Node* laid = step->servingPlate->getChildByName("plateEgg");
    ASSERT_NE(laid, nullptr);
    EXPECT_FLOAT_EQ(laid->getPositionY(), step->servingPlate->getContentSize().height / 2 + 10);
    EXPECT_TRUE(inputOn(step));
    finger->up();
    EXPECT_EQ(step->taskNumber, Step::kStripsIn);
    EXPECT_FALSE(inputOn(step));
    ASSERT_TRUE(settle(step, 3.0));
    EXPECT_NEAR(step->tongs->getPositionX(), c(1001, 0).x, 0.01);
}

TEST_P(FryEggStep1Test, TheStripsGoInFlipAndLandThenTheStoveOffAndNextLeadToTheEatingStep) {
    auto* step = openStep1();
    ASSERT_NE(step, nullptr);
    engine::store().setBool(stored_keys::playVideo(31), true);  // mould 2's video was watched
    ASSERT_TRUE(playToTheBacon(step, 2));
    const auto tongsAt = [this, step](const engine::Node* target) { return probeOn(target, 130, 130); };

    // Both strips in one drag: the second strip's target stands lower on the raw plate.
    finger->down(worldCentre(step->tongs));
    EXPECT_EQ(step->heldItem, Step::kTongsHeld);
    EXPECT_EQ(step->plateTarget->getPosition(), c(692, 165));
    EXPECT_TRUE(finger->slideTo(tongsAt(step->plateTarget), 20, [step] { return step->tongsFry.holding(); }));
    EXPECT_FALSE(step->rawItems[0]->isVisible());
    EXPECT_EQ(step->plateTarget->getPosition(), c(692, 125));
    EXPECT_TRUE(finger->slideTo(tongsAt(step->panTarget), 20, [step] { return !step->tongsFry.holding(); }));
    EXPECT_TRUE(step->panSlots[0]->isVisible());
    EXPECT_TRUE(inputOn(step));
    EXPECT_TRUE(finger->slideTo(tongsAt(step->plateTarget), 20, [step] { return step->tongsFry.holding(); }));
    EXPECT_FALSE(step->rawItems[1]->isVisible());
    EXPECT_TRUE(finger->slideTo(tongsAt(step->panTarget), 20, [step] { return !step->tongsFry.holding(); }));
    EXPECT_TRUE(step->panSlots[1]->isVisible());
    EXPECT_EQ(step->taskNumber, Step::kFlipStrips);
    EXPECT_EQ(step->heldItem, Step::kNothing);
    EXPECT_FALSE(inputOn(step));
    finger->up();
    game().advance(3.9);
    EXPECT_FALSE(inputOn(step));
    ASSERT_TRUE(settle(step, 0.5));

    // Strip 2 is flipped first; a release between the flips leaves the tongs where they are.
    finger->down(worldCentre(step->tongs));
    EXPECT_TRUE(finger->slideTo(tongsAt(step->panTarget), 20, [step] { return !inputOn(step); }));
    EXPECT_EQ(step->panSlots[1]->getTag(), kitchen::TongsFry::kFlippedTag);
    EXPECT_NE(step->panSlots[0]->getTag(), kitchen::TongsFry::kFlippedTag);
    finger->up();
    ASSERT_TRUE(game().waitUntil([step] { return inputOn(step); }, 2.5));
    finger->down(worldCentre(step->tongs));
    finger->slideTo(design(900, 700), 3);
    const engine::Vec2 released = step->tongs->getPosition();
    finger->up();
    game().advance(0.1);
    EXPECT_EQ(step->tongs->getPosition(), released);
    EXPECT_NEAR(step->hintHand->getPositionX(), released.x - 70 * baseScale(), 0.01);
    finger->down(worldCentre(step->tongs));
    EXPECT_TRUE(finger->slideTo(tongsAt(step->panTarget), 20, [step] { return !inputOn(step); }));
    EXPECT_EQ(step->panSlots[0]->getTag(), kitchen::TongsFry::kFlippedTag);
    EXPECT_EQ(step->taskNumber, Step::kStripsToPlate);
    finger->up();
    ASSERT_TRUE(game().waitUntil([step] { return inputOn(step); }, 2.5));

    // Both onto the serving plate, turned 15 and -15 degrees; then the plate to the middle.
    for (int strip = 0; strip < 2; ++strip) {
        SCOPED_TRACE(strip);
        finger->down(worldCentre(step->tongs));
        EXPECT_TRUE(finger->slideTo(tongsAt(step->panTarget), 20, [step] { return step->tongsFry.holding(); }));
        EXPECT_TRUE(finger->slideTo(tongsAt(step->plateTarget), 20, [step] { return !inputOn(step); }));
        finger->up();
        ASSERT_TRUE(game().waitUntil([step] { return inputOn(step); }, 3.0));
    }
    EXPECT_EQ(step->taskNumber, Step::kStoveOff);
    EXPECT_FLOAT_EQ(step->plateSlots[0]->getRotation(), 15);
    EXPECT_FLOAT_EQ(step->plateSlots[1]->getRotation(), -15);
    EXPECT_FALSE(step->tongs->isVisible());
    EXPECT_EQ(step->servingPlate->getPosition(), design(776, 202));
    EXPECT_FLOAT_EQ(step->servingPlate->getScaleX(), 1.2f * baseScale());
    EXPECT_EQ(step->oilLayer->getChildByTag(LevelFrame::kBurstTag), nullptr);

    // The stove off; Next 2 s later; its press leads to the eating step through a 1 s fade.
    game().tapAt(worldCentre(step->stove.knob));
    EXPECT_EQ(step->taskNumber, Step::kDone);
    EXPECT_FALSE(step->stove.stoveFlame->isVisible());
    game().advance(1.9);
    EXPECT_FALSE(step->nextButton->isVisible());
    game().advance(0.2);
    EXPECT_TRUE(step->nextButton->isVisible());
    EXPECT_TRUE(inputOn(step));
    game().tap(step->nextButton);
    game().advance(0.45);
    EXPECT_EQ(gameState.loadingScreenTag, 42);
    EXPECT_EQ(gameState.adTypeIndex, 1);
    EXPECT_TRUE(engine::director().isTransitioning());
    game().advance(0.9);
    EXPECT_TRUE(engine::director().isTransitioning());
    ASSERT_TRUE(game().waitUntil([] { return !engine::director().isTransitioning(); }, 0.3));
    EXPECT_EQ(game().sceneName(), "FryEgg_Level2");
    EXPECT_EQ(gameState.LevelNumber, 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, FryEggStep1Test, kitchenScreens(), screenName);

}  // namespace
