// Bacon-and-ham step 1 played through the touch dispatch: the stove lit, three strips taken
// from the raw plate (a, b, c) into the pan (c, b, a), flipped and plated in that order, the
// stove put out, and Next to step 2; wrong releases leave the tongs where they are.
#include <gtest/gtest.h>

#include <string>

#include "app/game_state.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "levels/baconham/baconham_level1.h"
#include "levels/baconham/baconham_test.h"

namespace {

class BaconHamStep1Test : public BaconHamTest {
protected:
    BaconHam_Level1* start() {
        BaconHam_Level1* step = openStep<BaconHam_Level1>("BaconHam_Level1");
        if (!step) return nullptr;
        // The recipe note, then the pan, the raw plate and the tongs slide in.
        EXPECT_TRUE(game().waitUntil([step] { return inputOn(step) && step->hintHand->isVisible(); }, 9.0));
        return step;
    }
    static int shownCount(const std::array<engine::Sprite*, 3>& slots) {
        int n = 0;
        for (const engine::Sprite* s : slots) n += s->isVisible();
        return n;
    }
};

TEST_P(BaconHamStep1Test, ThreeStripsFriedFlippedAndPlatedInTheirOrderThenNext) {
    BaconHam_Level1* step = start();
    ASSERT_NE(step, nullptr);
    const float b = baseScale();
    EXPECT_EQ(step->panBack->getPosition(), centred(173, 321, 319));
    EXPECT_EQ(step->tongs->getPosition(), engine::Vec2(centred(975, 0, 319).x, 250 * scaleY()));
    EXPECT_NEAR(handAt(step->hintHand).x, centred(270, 0, 319).x, 0.01);

    // --- task 0: the tongs do nothing yet; the knob lights the flame ---
    game().tapAt(worldCentre(step->tongs));
    EXPECT_EQ(step->heldItem, -1);
    game().tapAt(worldCentre(step->stove.knob));
    EXPECT_TRUE(step->stove.stoveFlame->isVisible());
    EXPECT_EQ(step->taskNumber, 1);
    EXPECT_NEAR(handAt(step->hintHand).x, centred(915, 0, 319).x, 0.01);
    EXPECT_NEAR(handAt(step->hintHand).y, step->tongs->getPositionY() + 50 * b, 10.01);
    game().tapAt(worldCentre(step->stove.knob));  // the knob at another task: nothing
    EXPECT_EQ(step->taskNumber, 1);

    // --- task 1: a, b, c leave the raw plate; c, b, a go into the pan, in one drag but for a
    // wrong release after the first ---
    const std::size_t rawOrder[] = {0, 1, 2}, panOrder[] = {2, 1, 0};
    std::size_t mark = effectCount();
    finger->down(worldCentre(step->tongs));
    EXPECT_EQ(step->heldItem, 7);
    for (int strip = 0; strip < 3; ++strip) {
        SCOPED_TRACE("strip " + std::to_string(strip));
        ASSERT_TRUE(carryTo(step->plateTarget, [step] { return step->tongs->getTag() == 1; }));
        EXPECT_FALSE(step->rawItems[rawOrder[strip]]->isVisible());
        EXPECT_EQ(shownCount(step->rawItems), 2 - strip);
        EXPECT_TRUE(step->tongsFry.tongsItem->isVisible());
        ASSERT_TRUE(carryTo(step->panTarget, [step] { return step->tongs->getTag() == 0; }));
        EXPECT_TRUE(step->panSlots[panOrder[strip]]->isVisible());
        EXPECT_EQ(shownCount(step->panSlots), strip + 1);
        if (strip == 0) {
            EXPECT_EQ(engine::audio().activeLoops().size(), 1u);  // the fry loop starts with the first
            // Released away from any target: the tongs stay, the hint comes beside them.
            finger->moveTo(finger->at() + engine::Vec2(40 * b, 60 * b));
            const engine::Vec2 left = step->tongs->getPosition();
            finger->up();
            EXPECT_EQ(step->heldItem, -1);
            EXPECT_EQ(step->tongs->getPosition(), left);
            ASSERT_TRUE(waitForInput(step, 0.5));
            EXPECT_TRUE(step->hintHand->isVisible());
            EXPECT_NEAR(handAt(step->hintHand).x, left.x - 70 * b, 0.01);
            EXPECT_NEAR(handAt(step->hintHand).y, left.y + 50 * b, 10.01);
            finger->down(worldCentre(step->tongs));
        }
    }
    EXPECT_GE(played(mark, "tool_pick_up.mp3"), 4);
    EXPECT_GE(played(mark, "tool_back_to_place.mp3"), 4);
    // The third put-down: the tongs stop following, the plates swap, the oil splashes.
    EXPECT_EQ(step->taskNumber, 2);
    EXPECT_EQ(step->heldItem, -1);
    EXPECT_FALSE(inputOn(step));
    EXPECT_NE(step->panFront->getChildByTag(1), nullptr);
    finger->up();
    ASSERT_TRUE(waitForInput(step, 4.0));
    EXPECT_EQ(step->servingPlate->getPosition(), engine::Vec2(centred(700, 0, 319).x, 230 * scaleY()));
    EXPECT_EQ(step->tongs->getPosition(), centred(975, 250, 319));
    EXPECT_EQ(step->panSlots[2]->getPictureName(), "new_bacon_fry_5.png");  // fried through

    // --- task 2: flips start only when the tips reach the target, c then b then a ---
    for (std::size_t slot : panOrder) {
        SCOPED_TRACE("flip " + std::to_string(slot));
        finger->down(worldCentre(step->tongs));
        ASSERT_EQ(step->heldItem, 7);
        finger->slideTo(worldCentre(step->panTarget), 20);  // the finger, not the tips, on it
        EXPECT_NE(step->panSlots[slot]->getTag(), 99);
        const engine::Rect target = step->panTarget->getBoundingBox();
        ASSERT_TRUE(carryTo(step->panTarget, [step, slot] { return step->panSlots[slot]->getTag() == 99; }));
        EXPECT_TRUE(step->toolTipDetector->getBoundingBox().intersectsRect(target));
        EXPECT_FALSE(inputOn(step));
        finger->up();  // not heard: the input is off
        game().advance(1.4);
        EXPECT_FLOAT_EQ(step->panSlots[slot]->getScaleX(), -1);
        ASSERT_TRUE(waitForInput(step, 1.0));
        EXPECT_EQ(step->tongs->getPosition(), centred(705, 522, 319));
        const float hintY = 572 * (slot == 0 ? scaleY() : b);
        EXPECT_NEAR(handAt(step->hintHand).y, hintY, 10.01);
        if (slot != 0) step->heldItem = -1;  // the swallowed release left the tongs held
    }
    EXPECT_EQ(step->taskNumber, 3);
    game().advance(0.6);
    EXPECT_EQ(step->panSlots[0]->getPictureName(), "new_bacon_fry_6.png");

    // --- task 3: c, b, a out of the pan onto the serving plate ---
    for (std::size_t slot : panOrder) {
        SCOPED_TRACE("plate " + std::to_string(slot));
        finger->down(worldCentre(step->tongs));
        ASSERT_TRUE(carryTo(step->panTarget, [step] { return step->tongs->getTag() == 1; }));
        EXPECT_FALSE(step->panSlots[slot]->isVisible());
        EXPECT_EQ(step->tongsFry.tongsItem->getPictureName(), "new_bacon_fry_7.png");
        ASSERT_TRUE(carryTo(step->plateTarget, [step, slot] { return step->plateSlots[slot]->isVisible(); }));
        EXPECT_FALSE(inputOn(step));
        EXPECT_EQ(engine::audio().activeLoops().empty(), slot == 0);  // the last landing ends the loop
        finger->up();
        step->heldItem = -1;
        ASSERT_TRUE(waitForInput(step, 3.0));
    }
    EXPECT_EQ(step->taskNumber, 4);
    EXPECT_TRUE(step->ticks[0]->isVisible());
    EXPECT_EQ(step->panFront->getChildByTag(1), nullptr);
    EXPECT_FALSE(step->tongs->isVisible());
    EXPECT_EQ(step->servingPlate->getPosition(), design(776, 202));
    EXPECT_FLOAT_EQ(step->servingPlate->getScaleX(), 1.2f * b);

    // --- task 4: the stove off; Next 2 s later, then step 2 ---
    game().tapAt(worldCentre(step->stove.knob));
    EXPECT_FALSE(step->stove.stoveFlame->isVisible());
    EXPECT_EQ(step->taskNumber, 5);
    game().advance(1.9);
    EXPECT_FALSE(step->nextButton->isVisible());
    ASSERT_TRUE(game().waitUntil([step] { return step->nextButton->isVisible() && inputOn(step); }, 0.3));
    game().tapAt(worldCentre(step->nextButton));
    ASSERT_TRUE(game().waitUntil([this] { return game().sceneName() == "BaconHam_Level2"; }, 2.0));
    EXPECT_EQ(gameState.adTypeIndex, 1);
    EXPECT_EQ(gameState.loadingScreenTag, 22);
}

// A drag that the system cancels ends like a release: the tongs are no longer held.
TEST_P(BaconHamStep1Test, ACancelledTouchLetsTheTongsGo) {
    BaconHam_Level1* step = start();
    ASSERT_NE(step, nullptr);
    game().tapAt(worldCentre(step->stove.knob));
    finger->down(worldCentre(step->tongs));
    ASSERT_EQ(step->heldItem, 7);
    finger->moveTo(finger->at() - engine::Vec2(30, 30));
    finger->cancel();
    EXPECT_EQ(step->heldItem, -1);
    const engine::Vec2 left = step->tongs->getPosition();
    ASSERT_TRUE(waitForInput(step, 0.5));
    finger->down(left + engine::Vec2(200, 200));  // away from the tongs: nothing follows
    finger->moveTo(left + engine::Vec2(150, 150));
    EXPECT_EQ(step->tongs->getPosition(), left);
    finger->up();
}

INSTANTIATE_TEST_SUITE_P(Screens, BaconHamStep1Test, kitchenScreens(), screenName);

}  // namespace
