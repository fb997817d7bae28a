// Croissant step 3 played twice through the touch dispatch: the cut, a topping from the list
// (a locked one opening the video offer, under which a pending switch-on of the input must
// not turn the step's input back on), the four roll taps only in their order, the plating;
// the first croissant replays the scene without the recipe note, the second shows Next.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "levels/croissant/croissant_level3.h"
#include "levels/croissant/croissant_test.h"
#include "popups/ring_alert_extra.h"

namespace {

class CroissantStep3Test : public CroissantStepTest {
protected:
    Croissant_Level3* running() { return static_cast<Croissant_Level3*>(runningStep()); }

    void cutAndChoose(Croissant_Level3* step, double noteTimeout) {
        ASSERT_TRUE(waitForTask(step, 1, step->doughCutter, noteTimeout));
        dropOn(step, step->doughCutter, step->handOver.dropTarget);
        EXPECT_EQ(step->doughCutter->getTag(), 9);
        ASSERT_TRUE(waitForTask(step, 2, nullptr, 3.0));
        EXPECT_FALSE(step->doughOffcut->isVisible());
        EXPECT_EQ(step->doughPiece->getPictureName(), "crossiant_roll1.png");
    }

    void rollAndPlate(Croissant_Level3* step) {
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE("roll " + std::to_string(k));
            engine::Sprite* target = step->rollTargets[static_cast<std::size_t>(k)];
            ASSERT_TRUE(waitForTask(step, 3, target, 2.0));
            if (k < 4) {
                game().tapAt(pointOnlyIn(worldBox(step->rollTargets[static_cast<std::size_t>(k + 1)]), {worldBox(target)}));
                EXPECT_EQ(step->handOver.phaseCount, k - 1);  // out of turn: nothing
            }
            game().tapAt(pointOnlyIn(worldBox(target), {}));
            if (k < 4) {
                EXPECT_EQ(step->handOver.phaseCount, k);
                EXPECT_EQ(step->doughPiece->getPictureName(), k == 1 ? "crossiant_roll2_1.png"
                                                                     : "crossiant_roll" + std::to_string(k + 1) + ".png");
            }
        }
        EXPECT_TRUE(step->rolledCroissant->isVisible());
        ASSERT_TRUE(waitForTask(step, 4, step->rolledCroissant, 2.0));
        dropOn(step, step->rolledCroissant, step->handOver.dropTarget);
    }
};

TEST_P(CroissantStep3Test, TwoCroissantsOneSceneEachWithALockedToppingOfferedOnTheWay) {
    gameState.RollCount = 0;
    Croissant_Level3* step = openStep<Croissant_Level3>("Croissant_Level3");
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->notesLayer != nullptr);
    cutAndChoose(step, 9.0);
    {
        // The first pick starts the rolling 0.5 s later; a locked pick inside the next 0.8 s
        // opens the offer, and the rolling's switch-on must leave the input off under it.
        game().tap(step->scroller.itemThumbs[1][0]);
        EXPECT_EQ(step->fruitChoice, 1);
        EXPECT_TRUE(step->toppingPieces[0][0]->isVisible());
        EXPECT_EQ(step->toppingPieces[0][0]->getPictureName(), "omalte_fruit_item1.png");
        game().tap(step->scroller.itemThumbs[1][1]);  // fruit 2: locked behind video 1
        engine::Node* offer = step->getChildByTag(RingAlertExtra::videoOfferTag);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(step->fruitChoice, 1);
        EXPECT_EQ(gameState.requestVideoItemIndex, 1);
        game().advance(1.0);
        EXPECT_EQ(step->toolPhase, 3);
        EXPECT_FALSE(inputOn(step));  // the pending switch-on waited
        game().tap(offer->getChildByName("alertPanel")->getChildByName("videoCloseButton"));
        game().frames(1);
        EXPECT_TRUE(inputOn(step));
    }
    // A vegetable, from the list built on its button's first press, before the first roll tap.
    game().tap(step->scroller.categoryButtons[2]);
    EXPECT_TRUE(step->categoryListBuilt[2]);
    game().tap(step->scroller.itemThumbs[2][2]);
    EXPECT_EQ(step->vegetableChoice, 3);
    EXPECT_FALSE(step->toppingPieces[0][0]->isVisible());
    EXPECT_EQ(step->toppingPieces[1][2]->getPictureName(), "omalte_vegetable_item3.png");
    rollAndPlate(step);
    EXPECT_EQ(gameState.RollCount, 1);

    // --- the replay: a fresh scene at once, no recipe note, the first croissant on the plate ---
    ASSERT_TRUE(game().waitUntil([this, step] { return running() && running() != step; }, 3.0));
    Croissant_Level3* second = running();
    EXPECT_EQ(game().sceneName(), "Croissant_Level3");
    EXPECT_FALSE(second->toppingChosen);
    EXPECT_TRUE(second->plateCroissants[1]->isVisible());
    EXPECT_FALSE(second->plateCroissants[2]->isVisible());
    EXPECT_EQ(second->getChildByName("RingAlertExtra"), nullptr);
    cutAndChoose(second, 2.0);
    game().tap(second->scroller.categoryButtons[3]);
    game().tap(second->scroller.itemThumbs[3][0]);
    EXPECT_EQ(second->meatChoice, 1);
    rollAndPlate(second);
    EXPECT_EQ(gameState.RollCount, 2);
    EXPECT_TRUE(second->plateCroissants[2]->isVisible());
    ASSERT_TRUE(game().waitUntil([second] { return second->nextButton->isVisible() && inputOn(second); }, 3.0));
    game().advance(0.5);
    game().tap(second->nextButton);
    game().advance(1.0);
    EXPECT_EQ(game().sceneName(), "Croissant_Level4");
}

TEST_P(CroissantStep3Test, AReleasedCroissantGoesBackToItsCentredPoint) {
    gameState.RollCount = 0;
    Croissant_Level3* step = openStep<Croissant_Level3>("Croissant_Level3");
    ASSERT_NE(step, nullptr);
    cutAndChoose(step, 9.0);
    game().tap(step->scroller.itemThumbs[1][0]);
    for (int k = 1; k <= 4; ++k) {
        engine::Sprite* target = step->rollTargets[static_cast<std::size_t>(k)];
        ASSERT_TRUE(waitForTask(step, 3, target, 2.0));
        game().tapAt(pointOnlyIn(worldBox(target), {}));
    }
    ASSERT_TRUE(waitForTask(step, 4, step->rolledCroissant, 2.0));
    finger->down(worldCentre(step->rolledCroissant));
    finger->slideTo(worldCentre(step->rolledCroissant) + engine::Vec2(-40, 0), 5);
    finger->up();
    ASSERT_TRUE(waitForTask(step, 4, step->rolledCroissant, 1.5));
    EXPECT_EQ(step->rolledCroissant->getPosition(), centred(504, 181, 499));
}

INSTANTIATE_TEST_SUITE_P(Screens, CroissantStep3Test, kitchenScreens(), screenName);

}  // namespace
