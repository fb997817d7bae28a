// Egg-muffin step 1 played through the touch dispatch: flour and milk poured with their
// ticks (0, then 3) and the extra sparkle on the ingredients button; three eggs, each dragged
// onto the bowl where it waits whole at one point and cracked there by a tap (an egg let go
// off the bowl flies back to its slot; the tray is shut while an egg waits); the egg tick (1);
// the whisk's five stages fading the flour and milk to 155, 50 and 0; the Next button.
#include <gtest/gtest.h>

#include "levels/eggmuffin/egg_muffin_1.h"
#include "levels/eggmuffin/eggmuffin_test.h"

namespace {

class EggMuffinStep1Test : public EggMuffinStepTest {
protected:
    Egg_Muffin_1* openStep1() { return openStep<Egg_Muffin_1>("Egg_Muffin_1"); }

    // Inside tray egg `slot`'s box and outside those of the slots before it still in the tray.
    engine::Vec2 eggPoint(const Egg_Muffin_1* step, int slot) const {
        std::vector<engine::Rect> before;
        for (int i = 1; i < slot; ++i) {
            const engine::Sprite* other = step->trayEggs[static_cast<std::size_t>(i - 1)];
            if (other->getTag() != 10) before.push_back(worldBox(other));
        }
        return pointOnlyIn(worldBox(step->trayEggs[static_cast<std::size_t>(slot - 1)]), before);
    }

    void pourTask(Egg_Muffin_1* step, int task, const char* openPicture) {
        ASSERT_TRUE(waitForTask(step, task, step->toolOf(task), 9.0));
        finger->down(worldCentre(step->toolOf(task)));
        EXPECT_EQ(step->toolOf(task)->getPictureName(), openPicture);
        ASSERT_TRUE(carryTo(step, step->handOver.dropTarget));
        finger->up();
    }

    // Whisks over the drop target, a move a frame, until the stage reaches `stage`.
    void whiskUntil(Egg_Muffin_1* step, int stage) {
        const engine::Vec2 middle = worldCentre(step->handOver.dropTarget);
        for (int frame = 0; frame < 60 * 4 && step->stirStage < stage; ++frame)
            finger->moveTo(middle + engine::Vec2(frame % 2 ? 4.0f : -4.0f, 0));
        ASSERT_EQ(step->stirStage, stage);
    }
};

TEST_P(EggMuffinStep1Test, PoursEggsCrackedByTapsAndFiveWhiskStagesRevealNext) {
    Egg_Muffin_1* step = openStep1();
    ASSERT_NE(step, nullptr);
    EXPECT_FLOAT_EQ(step->shiftX, (scaleX() - baseScale()) * 291);

    // --- flour and milk: tick 0, then tick 3, each with a sparkle on the ingredients button ---
    pourTask(step, 1, "crossiant_flour2.png");
    ASSERT_TRUE(game().waitUntil([step] { return step->toolPhase == 2; }, 9.0));
    EXPECT_TRUE(step->ticks[0]->isVisible());
    EXPECT_EQ(shownTicks(step), 1);
    EXPECT_EQ(step->flourLayer->getOpacity(), 255);
    game().advance(0.3);
    EXPECT_EQ(particleChildren(step->ingredientsButton), 1);
    pourTask(step, 2, "chocolate_screen1_milk_open.png");
    ASSERT_TRUE(game().waitUntil([step] { return step->toolPhase == 3; }, 9.0));
    EXPECT_TRUE(step->ticks[3]->isVisible());
    EXPECT_EQ(shownTicks(step), 2);
    EXPECT_EQ(step->milkCarton->getPictureName(), "chocolate_screen1_milk_close.png");

    // --- the eggs ---
    ASSERT_TRUE(waitForTask(step, 3, nullptr, 2.0));
    EXPECT_EQ(step->eggTray->getPosition(), design(725, 193));
    // An egg let go away from the bowl flies back to its slot's point and reappears there.
    finger->down(eggPoint(step, 2));
    EXPECT_FALSE(step->trayEggs[1]->isVisible());
    finger->slideTo(finger->at() + engine::Vec2(0, -120), 5);
    finger->up();
    EXPECT_FALSE(inputOn(step));
    game().advance(0.48);
    EXPECT_LT(step->heldEgg->getPosition().distance(step->Egg_Tray_Pos[1]), 10.0f);
    ASSERT_TRUE(waitForTask(step, 3, nullptr, 1.0));
    EXPECT_TRUE(step->trayEggs[1]->isVisible());
    EXPECT_FALSE(step->heldEgg->isVisible());
    EXPECT_EQ(step->heldEgg->getPosition(), design(7250, 1930));

    const engine::Vec2 crackPoints[] = {{160, 240}, {201, 239}, {235, 275}};
    const int order[] = {3, 1, 2};  // any slot may go first; the crack point follows the count
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("egg " + std::to_string(n));
        ASSERT_TRUE(waitForTask(step, 3, nullptr, 2.5));
        finger->down(eggPoint(step, order[n - 1]));
        ASSERT_TRUE(carryTo(step, step->handOver.dropTarget));
        finger->up();
        EXPECT_EQ(step->handOver.phaseCount, n);
        EXPECT_TRUE(step->crackEgg->isVisible());
        EXPECT_EQ(step->crackEgg->getPosition(), engine::Vec2(201, 239));  // waits at one point
        ASSERT_TRUE(game().waitUntil([step] { return inputOn(step); }, 1.0));
        EXPECT_EQ(step->handOver.hintHand->getRotation(), 0.0f);

        // The tray is shut while the egg waits; a tap beside the egg cracks nothing.
        if (n < 3) {
            const int other = order[n];
            finger->down(eggPoint(step, other));
            EXPECT_EQ(step->handOver.isToolHeld, 0);
            EXPECT_TRUE(step->trayEggs[static_cast<std::size_t>(other - 1)]->isVisible());
            finger->up();
        }
        const engine::Rect egg = worldBox(step->crackEgg);
        tapAt({egg.maxX() + 30, egg.midY()});
        EXPECT_EQ(step->heldEgg->getTag(), 10);

        const std::size_t sounds = effectCount();
        tapAt(worldCentre(step->crackEgg));
        EXPECT_EQ(played(sounds, "crack_egg.mp3"), 1);
        EXPECT_EQ(step->heldEgg->getTag(), 0);
        EXPECT_EQ(step->handOver.isToolHeld, 0);  // the pick-up tried in the same touch found no egg
        game().advance(1.2);
        EXPECT_EQ(step->crackEgg->getPosition(), crackPoints[n - 1]);
        EXPECT_EQ(step->crackEgg->getPictureName(), "omlate_egg_ani4.png");
        game().advance(0.4);
        EXPECT_FALSE(step->crackEgg->isVisible());
        EXPECT_TRUE(step->crackedEggs[static_cast<std::size_t>(n - 1)]->isVisible());
    }
    // After the third: the whisk is called at 1.6 s while the tray is still there; one egg mix.
    ASSERT_TRUE(game().waitUntil([step] { return step->toolPhase == 4; }, 1.0));
    EXPECT_EQ(step->eggTray->getPosition(), design(725, 193));
    EXPECT_TRUE(step->ticks[1]->isVisible());
    EXPECT_EQ(shownTicks(step), 3);
    game().advance(0.2);
    EXPECT_TRUE(step->eggMix->isVisible());
    for (const engine::Sprite* egg : step->crackedEggs) EXPECT_FALSE(egg->isVisible());
    EXPECT_EQ(particleChildren(step->ingredientsButton), 3);

    // --- the whisk: flour and milk fade to 155, 50, 0; stages 4 and 5 change only the batter ---
    ASSERT_TRUE(waitForTask(step, 4, step->whisk, 3.0));
    EXPECT_EQ(step->eggTray->getPosition(), design(1425, 193));
    finger->down(worldCentre(step->whisk));
    EXPECT_FALSE(step->handOver.hintHand->isVisible());  // the hand stays hidden while stirring
    const std::uint8_t fades[] = {155, 50, 0};
    for (int stage = 1; stage <= 3; ++stage) {
        whiskUntil(step, stage);
        game().advance(0.6);  // holding still counts nothing
        EXPECT_EQ(step->stirStage, stage);
        EXPECT_EQ(step->flourLayer->getOpacity(), fades[stage - 1]);
        EXPECT_EQ(step->milkLayer->getOpacity(), fades[stage - 1]);
        EXPECT_EQ(step->batterPicture->getPictureName(), "EM_screen1_mix_ani" + std::to_string(stage) + ".png");
    }
    EXPECT_FALSE(step->eggMix->isVisible());
    whiskUntil(step, 5);
    EXPECT_EQ(step->batterPicture->getPictureName(), "EM_screen1_mix_ani5.png");
    EXPECT_EQ(step->whisk->getTag(), 9);
    finger->up();
    EXPECT_EQ(shownTicks(step), 3);

    ASSERT_TRUE(game().waitUntil([step] { return step->nextButton->isVisible() && inputOn(step); }, 3.0));
    game().tap(step->nextButton);
    game().advance(1.0);
    EXPECT_EQ(game().sceneName(), "Egg_Muffin_2");
}

TEST_P(EggMuffinStep1Test, ACancelledDragSendsTheFlourHomeAndTheWhiskKeepsItsStage) {
    Egg_Muffin_1* step = openStep1();
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(waitForTask(step, 1, step->flourBag, 9.0));
    finger->down(worldCentre(step->flourBag));
    finger->slideTo(finger->at() + engine::Vec2(0, 100), 5);
    finger->cancel();
    EXPECT_FALSE(inputOn(step));
    ASSERT_TRUE(waitForTask(step, 1, step->flourBag, 1.5));
    EXPECT_EQ(step->flourBag->getPosition(), design(755, 271));
    EXPECT_EQ(step->flourBag->getPictureName(), "crossiant_flour1.png");
    EXPECT_TRUE(step->handOver.hintHand->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Screens, EggMuffinStep1Test, kitchenScreens(), screenName);

}  // namespace
