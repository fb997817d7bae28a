// Croissant step 2 played through the touch dispatch: the dusting and the dough by
// themselves, the first roll counted at most once a second up to twelve, the butter, the four
// corners only in their order, the second roll counted per move event up to sixty with its
// 3-s tail, the four cuts from their start marks, the sheet sliding away and the hand-over
// to step 3 through the loading tag 62; and the key that hides the dish's NEW label.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "engine/engine.h"
#include "engine/key_value_store.h"
#include "levels/croissant/croissant_level2.h"
#include "levels/croissant/croissant_test.h"

namespace {

class CroissantStep2Test : public CroissantStepTest {
protected:
    // Rolls the pin to and fro over the drop target, a move every frame, until the count
    // reaches `count` or `frames` pass.
    void rollUntil(Croissant_Level2* step, int count, int frames) {
        const engine::Vec2 middle = worldCentre(step->handOver.dropTarget);
        for (int frame = 0; frame < frames && step->handOver.phaseCount < count; ++frame)
            finger->moveTo(middle + engine::Vec2(frame % 2 ? 5.0f : -5.0f, 0));
    }
    void rollTask(Croissant_Level2* step, int task, int count, int frames) {
        ASSERT_TRUE(waitForTask(step, task, step->rollingPin, 14.0));
        finger->down(worldCentre(step->rollingPin));
        finger->slideTo(worldCentre(step->handOver.dropTarget), 10);
        rollUntil(step, count, frames);
    }
};

TEST_P(CroissantStep2Test, RollButterFoldRollAndFourCutsThenNextOpensStep3) {
    engine::store().setBool(stored_keys::isCroissantPlayed, false);
    Croissant_Level2* step = openStep<Croissant_Level2>("Croissant_Level2");
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(engine::store().getBool(stored_keys::isCroissantPlayed));
    EXPECT_FLOAT_EQ(step->shiftX, (scaleX() - baseScale()) * 510);

    // --- tasks 1 and 2 run by themselves; then the first roll ---
    const double rollStarts = game().time();
    rollTask(step, 3, 3, 60 * 4);
    EXPECT_GT(game().time() - rollStarts, 4.5);  // note, dusting 2.2 s, dough 2.3 s, pin 1.0 s
    EXPECT_EQ(step->handOver.phaseCount, 3);
    EXPECT_EQ(step->doughBall->getPictureName(), "crossiant_dough2.png");
    EXPECT_GT(step->doughGrid->getNumberOfRunningActions(), 0);
    // A release keeps the count; the waves stop and the pin goes home.
    finger->up();
    EXPECT_EQ(step->doughGrid->getNumberOfRunningActions(), 0);
    finger->down(worldCentre(step->rollingPin));  // still on its way: not taken
    finger->up();
    EXPECT_EQ(step->handOver.isToolHeld, 0);
    const double resumed = game().time();
    rollTask(step, 3, 12, 60 * 12);
    EXPECT_EQ(step->handOver.phaseCount, 12);
    EXPECT_NEAR(game().time() - resumed, 0.5 + 0.3 + 8.0 + 0.2, 0.4);  // home, hint, 9 more counts a second apart
    EXPECT_TRUE(step->doughSheet->isVisible());
    EXPECT_FALSE(step->doughBall->isVisible());
    EXPECT_FALSE(inputOn(step));
    finger->up();

    // --- butter ---
    ASSERT_TRUE(waitForTask(step, 4, step->butterPlate, 5.0));
    const double dropped = dropOn(step, step->butterPlate, step->handOver.dropTarget);
    ASSERT_TRUE(game().waitUntil([step] { return step->toolPhase == 5; }, 4.0));
    EXPECT_NEAR(game().time() - dropped, 3.2, 0.05);
    EXPECT_EQ(step->doughSheet->getPictureName(), "crossiant_dough6.png");

    // --- fold: only the offered corner answers ---
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("corner " + std::to_string(k));
        engine::Sprite* corner = step->foldCorners[static_cast<std::size_t>(k)];
        ASSERT_TRUE(waitForTask(step, 5, corner, 1.0));
        if (k < 4) {
            game().tap(step->foldCorners[static_cast<std::size_t>(k + 1)]);
            EXPECT_EQ(step->handOver.phaseCount, k - 1);
        }
        game().tap(corner);
        EXPECT_EQ(step->doughSheet->getPictureName(), "crossiant_dough" + std::to_string(k + 6) + ".png");
        EXPECT_EQ(step->cornerHints[static_cast<std::size_t>(k)]->getOpacity(), 0);
    }

    // --- second roll: a count per move event; the tail of 3 s before the cutter ---
    rollTask(step, 6, 60, 200);
    EXPECT_EQ(step->handOver.phaseCount, 60);
    const double sixty = game().time();
    EXPECT_EQ(step->doughSheet->getPictureName(), "crossiant_dough11.png");
    EXPECT_TRUE(inputOn(step));
    rollUntil(step, 80, 20);  // rolls on, with no further effect
    finger->up();
    ASSERT_TRUE(game().waitUntil([step] { return step->toolPhase == 7; }, 6.0));
    EXPECT_NEAR(game().time() - sixty, 5.2, 0.05);
    EXPECT_EQ(step->doughSheet->getScaleX(), baseScale());

    // --- four cuts, from the start marks (342, 472), (513, 505) twice, (694, 468) ---
    const engine::Vec2 marks[4] = {centred(342, 472, 510), centred(513, 505, 510), centred(513, 505, 510),
                                   centred(694, 468, 510)};
    const float scales[4] = {1, -1, 1, -1};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("cut " + std::to_string(k));
        ASSERT_TRUE(waitForTask(step, 7, step->doughCutter, 3.0));
        EXPECT_EQ(step->handOver.dropTarget->getPosition(), marks[k - 1]);
        dropOn(step, step->doughCutter, step->handOver.dropTarget);
        EXPECT_EQ(step->handOver.phaseCount, k);
        EXPECT_FLOAT_EQ(step->doughCutter->getScaleX(), scales[k - 1] * baseScale());
        game().advance(1.1);
        EXPECT_EQ(step->stripOverlays[static_cast<std::size_t>(k)]->getPictureName(),
                  "crossiant_dough14_" + std::to_string(k) + "_2.png");
    }
    ASSERT_TRUE(game().waitUntil([step] { return step->nextButton->isVisible() && inputOn(step); }, 3.0));
    EXPECT_TRUE(step->finalSheet->isVisible());
    EXPECT_FALSE(step->cuttingUnderlay->isVisible());
    game().advance(0.5);
    game().tap(step->nextButton);
    game().advance(1.0);
    EXPECT_EQ(gameState.loadingScreenTag, 62);
    EXPECT_EQ(gameState.adTypeIndex, 1);
    EXPECT_EQ(game().sceneName(), "Croissant_Level3");
}

INSTANTIATE_TEST_SUITE_P(Screens, CroissantStep2Test, kitchenScreens(), screenName);

}  // namespace
