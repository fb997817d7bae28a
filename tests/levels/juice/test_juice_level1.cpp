// Juice step 1: the fruit list with its video locks, the stack of pieces, the knife's cuts in
// order and the pieces carried into the jug, through the real touch dispatch.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "levels/juice/juice_level1.h"
#include "levels/juice/juice_test.h"

namespace {

using JuiceStep1Test = JuiceStepTest;

TEST_P(JuiceStep1Test, EachFruitBuildsItsStackAndTheLockedOnesOfferTheirVideoInstead) {
    const struct {
        int fruit, pieces;
        float startX;
        int videoItem;  // 0: free
    } fruits[] = {{1, 3, 510, 0},  {2, 4, 510, 61}, {3, 4, 510, 0},  {4, 6, 475, 62},
                  {5, 6, 475, 0},  {6, 6, 475, 63}, {7, 6, 475, 0},  {8, 6, 475, 64}};
    for (const auto& row : fruits) {
        SCOPED_TRACE(row.fruit);
        auto* step = openStep<Juice_Level1>("Juice_Level1", 1);
        ASSERT_NE(step, nullptr);
        game().advance(1.1);  // the list has slid in
        engine::Node* button = game().find("itemButtons" + std::to_string(row.fruit));
        ASSERT_NE(button, nullptr);
        bringIntoView(step->scroller.itemScroll, button);
        if (row.videoItem) {
            game().tap(button);
            EXPECT_TRUE(offerOpen(step));
            EXPECT_EQ(gameState.requestVideoItemIndex, row.videoItem);
            EXPECT_EQ(step->fruitPieces[1], nullptr);
            EXPECT_FALSE(inputOn(step));
            engine::store().setBool(stored_keys::playVideo(row.videoItem), true);  // the reward
            game().frames(1);
            EXPECT_FALSE(offerOpen(step));
            EXPECT_TRUE(inputOn(step));
            EXPECT_FALSE(step->videoBadges[row.videoItem]->isVisible());
        }
        game().tap(button);
        EXPECT_EQ(gameState.SelecetedFruitIndex, row.fruit);
        EXPECT_EQ(step->pieces(), row.pieces);
        EXPECT_FALSE(step->scroller.itemScroll->isEnabled());
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(step->fruitPieces[static_cast<std::size_t>(k)] != nullptr, k <= row.pieces);
        EXPECT_NEAR(step->fruitPieces[1]->getPositionX(), design(row.startX, 0).x, 0.01);
        game().advance(1.6);
        EXPECT_NEAR(step->fruitPieces[1]->getPositionX(), centred(510, 0, 512).x, 0.01);
        EXPECT_TRUE(step->marker()->isVisible());
    }
}

TEST_P(JuiceStep1Test, CutsRunOnlyInOrderOneAMoveAndThePiecesGoIntoTheJug) {
    auto* step = openStep<Juice_Level1>("Juice_Level1");
    ASSERT_NE(step, nullptr);
    game().advance(1.1);
    bringIntoView(step->scroller.itemScroll, game().find("itemButtons5"));
    game().tap(game().find("itemButtons5"));  // orange: five cuts
    game().advance(3.6);
    ASSERT_TRUE(inputOn(step));

    Finger finger(game());
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(game().waitUntil([step] { return inputOn(step) && step->marker()->isVisible(); }, 3.0));
        finger.down(worldCentre(step->knife));
        EXPECT_EQ(step->heldItem, 1);
        finger.moveTo(cuttingFinger(step->marker()));
        EXPECT_EQ(step->knife->getTag(), k);  // one cut, and only the next one
        EXPECT_EQ(step->heldItem, 0);
        EXPECT_FALSE(inputOn(step));
        finger.moveTo(cuttingFinger(step->marker()) + engine::Vec2(1, 1));
        EXPECT_EQ(step->knife->getTag(), k);
        finger.up();  // input is off: the release is not seen
        game().advance(1.9);
        EXPECT_EQ(step->fruitPieces[static_cast<std::size_t>(k)]->getPosition(), step->boardSlot(k));
    }
    EXPECT_EQ(step->taskNumber, 1);
    EXPECT_LT(step->knife->getPositionX(), 0);  // gone off the left edge
    ASSERT_TRUE(game().waitUntil([step] { return inputOn(step); }, 4.0));

    // Piece 1 over the jug's target starts the fill; touches stay on for a six-piece fruit.
    const engine::Vec2 overJug = centred(850, 500, 512);
    finger.down(worldCentre(step->fruitPieces[2]));
    EXPECT_EQ(step->heldItem, 2);
    finger.slideTo({overJug.x - 30 * scaleX(), overJug.y}, 10, [step] { return step->taskNumber == 2; });
    EXPECT_EQ(step->taskNumber, 2);
    EXPECT_TRUE(inputOn(step));
    EXPECT_TRUE(step->ticks[1]->isVisible());
    finger.up();
    game().advance(2.8);  // piece 6 starts 1.25 s after the drop and takes 1.5 s
    EXPECT_EQ(step->fruitPieces[6]->getPosition(), step->Jug_Fill_Pos[6]);
    EXPECT_FLOAT_EQ(step->fruitPieces[6]->getRotation(), 120 + 15 * 6);
    EXPECT_FALSE(step->nextButton->isVisible());
    game().advance(0.3);  // 3 s after the drop
    EXPECT_TRUE(step->nextButton->isVisible());
}

TEST_P(JuiceStep1Test, AKnifeLetGoWithoutACutGoesBackAndTheOrderHolds) {
    auto* step = openStep<Juice_Level1>("Juice_Level1");
    ASSERT_NE(step, nullptr);
    game().advance(1.1);
    game().tap(game().find("itemButtons1"));
    game().advance(3.6);
    Finger finger(game());
    finger.down(worldCentre(step->knife));
    finger.moveTo(worldCentre(step->knife) + engine::Vec2(0, 40));
    finger.up();
    EXPECT_EQ(step->knife->getTag(), 0);
    EXPECT_FALSE(inputOn(step));
    game().advance(0.3);
    EXPECT_TRUE(inputOn(step));
    EXPECT_EQ(step->knife->getPosition(), centred(195, 155, 512));
    // Touching the pieces before the last cut picks nothing up.
    finger.down(worldCentre(step->fruitPieces[2]));
    EXPECT_NE(step->heldItem, 2);
    finger.up();
}

INSTANTIATE_TEST_SUITE_P(Screens, JuiceStep1Test, kitchenScreens(), screenName);

}  // namespace
