// Croissant step 1 played through the touch dispatch: six ingredients poured in turn with
// their timings (7.4 s, butter 3.9 s, salt 5.1 s) and one recipe tick each, the whisk's five
// stages at most one per second over the bowl, the bowl's hop and the Next button; and the
// wrong releases that send a tool home and keep the stirring stage.
#include <gtest/gtest.h>

#include "engine/audio_engine.h"
#include "levels/croissant/croissant_level1.h"
#include "levels/croissant/croissant_test.h"

namespace {

class CroissantStep1Test : public CroissantStepTest {
protected:
    Croissant_Level1* openStep1() { return openStep<Croissant_Level1>("Croissant_Level1"); }

    int shownTicks(const Croissant_Level1* step) const {
        int shown = 0;
        for (const engine::Sprite* tick : step->ticks) shown += tick->isVisible() ? 1 : 0;
        return shown;
    }

    // Whisks over the drop target, a move every frame, until the stage reaches `stage`; the
    // frames at which a stage came.
    std::vector<int> whiskUntil(Croissant_Level1* step, int stage) {
        const engine::Vec2 middle = worldCentre(step->handOver.dropTarget);
        std::vector<int> at;
        int before = step->stirStage;
        for (int frame = 0; frame < 60 * 10 && step->stirStage < stage; ++frame) {
            finger->moveTo(middle + engine::Vec2(frame % 2 ? 4.0f : -4.0f, 0));
            if (step->stirStage != before) at.push_back(frame);
            before = step->stirStage;
        }
        return at;
    }
};

TEST_P(CroissantStep1Test, SixPoursWithTheirTimesAndTicksThenFiveWhiskStagesRevealNext) {
    Croissant_Level1* step = openStep1();
    ASSERT_NE(step, nullptr);
    EXPECT_FLOAT_EQ(step->shiftX, (scaleX() - baseScale()) * 291);
    EXPECT_TRUE(game().hostCalled("showAd"));

    struct Pour {
        int task;
        const char* openPicture;
        double toNextTool;   // from the drop to the next ToolEntry
        const char* loop;    // the pouring loop while the stream runs, or null
        double loopAt;
    };
    const Pour pours[] = {{1, "crossiant_flour2.png", 7.4, "add_powder.mp3", 3.0},
                          {2, "crossiant_sugar2.png", 7.4, "add_powder.mp3", 3.0},
                          {3, "crossiant_yeast2.png", 7.4, "add_powder.mp3", 3.0},
                          {4, "egg_screen2_butter_plate2.png", 3.9, nullptr, 0},
                          {5, "crossiant_salt2.png", 5.1, "add_powder.mp3", 2.0},
                          {6, "chocolate_screen1_milk_open.png", 7.4, "pour1.mp3", 3.0}};
    for (const Pour& p : pours) {
        SCOPED_TRACE("task " + std::to_string(p.task));
        ASSERT_TRUE(waitForTask(step, p.task, step->toolOf(p.task), 9.0));
        engine::Sprite* tool = step->toolOf(p.task);
        EXPECT_EQ(tool->getTag(), 10);
        EXPECT_TRUE(step->handOver.hintHand->isVisible());
        // Only the current tool answers: the next one is still parked.
        if (p.task < 6) {
            EXPECT_NE(step->toolOf(p.task + 1)->getTag(), 10);
        }
        EXPECT_EQ(shownTicks(step), p.task - 1);

        finger->down(worldCentre(tool));
        EXPECT_EQ(tool->getPictureName(), p.openPicture);
        ASSERT_TRUE(carryTo(step, step->handOver.dropTarget));  // taken during the drag
        const double dropped = game().time();
        EXPECT_EQ(tool->getTag(), 9);
        finger->up();
        game().advance(p.loopAt - (game().time() - dropped));
        const auto& loops = engine::audio().activeLoops();
        if (p.loop) {
            ASSERT_EQ(loops.size(), 1u);
            EXPECT_EQ(loops[0].file, p.loop);
        } else {
            EXPECT_TRUE(loops.empty());
        }
        ASSERT_TRUE(game().waitUntil([step, &p] { return step->toolPhase == p.task + 1; }, 9.0));
        EXPECT_NEAR(game().time() - dropped, p.toNextTool, 0.05);
        EXPECT_EQ(shownTicks(step), p.task);
        EXPECT_TRUE(engine::audio().activeLoops().empty());
    }
    EXPECT_EQ(step->toolOf(6)->getPictureName(), "chocolate_screen1_milk_close.png");
    EXPECT_EQ(step->ingredientLayers[3]->getRotation(), 0.0f);  // the butter turned into place

    // --- the whisk: the first stage at once, then one a second; stage 4 repeats the picture ---
    ASSERT_TRUE(waitForTask(step, Croissant_Level1::kStirTask, step->toolOf(7), 3.0));
    engine::Sprite* whisk = step->toolOf(Croissant_Level1::kStirTask);
    finger->down(worldCentre(whisk));
    const std::vector<int> stages = whiskUntil(step, 3);
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[0], 0);
    EXPECT_NEAR(stages[1] - stages[0], 60, 1);  // the gate opens on the frame after its second
    EXPECT_EQ(step->doughPicture->getPictureName(), "crossiant_bowl_ani3.png");
    EXPECT_TRUE(step->doughPicture->isVisible());
    for (const engine::Sprite* layer : step->ingredientLayers) EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(whisk->getPictureName(), "omlate_stir2.png");
    EXPECT_EQ(step->background->getTag(), 10);

    // A release keeps the stage; the next pick-up goes on with stage 4 (the same picture).
    finger->up();
    EXPECT_FALSE(inputOn(step));
    EXPECT_EQ(whisk->getPictureName(), "omlate_stir1.png");
    EXPECT_EQ(step->background->getTag(), 9);
    ASSERT_TRUE(waitForTask(step, Croissant_Level1::kStirTask, step->toolOf(7), 1.5));
    EXPECT_EQ(whisk->getPosition(), design(306, 388));
    finger->down(worldCentre(whisk));
    whiskUntil(step, 4);
    EXPECT_EQ(step->stirStage, 4);
    EXPECT_EQ(step->doughPicture->getPictureName(), "crossiant_bowl_ani3.png");
    whiskUntil(step, 5);
    EXPECT_EQ(step->doughPicture->getPictureName(), "crossiant_bowl_ani5.png");
    EXPECT_FALSE(inputOn(step));
    EXPECT_EQ(whisk->getTag(), 9);
    finger->up();
    EXPECT_EQ(shownTicks(step), 6);  // the stirring burst ticks nothing

    ASSERT_TRUE(game().waitUntil([step] { return step->nextButton->isVisible() && inputOn(step); }, 3.0));
    game().advance(1.5);  // the hop ends 2.3 s after the last stage
    EXPECT_NEAR(step->bowlBack->getPositionX(), 512 * scaleX(), 0.5f);
    game().tap(step->nextButton);
    game().advance(1.0);
    EXPECT_EQ(game().sceneName(), "Croissant_Level2");
}

TEST_P(CroissantStep1Test, AToolReleasedAwayFromTheBowlGoesHomeClosedAndIsOfferedAgain) {
    Croissant_Level1* step = openStep1();
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(waitForTask(step, 1, step->toolOf(1), 9.0));
    engine::Sprite* flour = step->toolOf(1);
    finger->down(worldCentre(flour));
    finger->slideTo(worldCentre(flour) + engine::Vec2(-60, 120), 10);
    finger->up();
    EXPECT_FALSE(inputOn(step));
    EXPECT_FALSE(step->handOver.hintHand->isVisible());
    ASSERT_TRUE(waitForTask(step, 1, step->toolOf(1), 1.5));
    EXPECT_EQ(flour->getPosition(), design(755, 271));
    EXPECT_EQ(flour->getPictureName(), "crossiant_flour1.png");
    EXPECT_TRUE(step->handOver.hintHand->isVisible());
    EXPECT_EQ(step->handOver.hintHand->getRotation(), 210.0f);
    // Offered again: it pours as before.
    dropOn(step, flour, step->handOver.dropTarget);
    EXPECT_EQ(flour->getTag(), 9);
}

INSTANTIATE_TEST_SUITE_P(Screens, CroissantStep1Test, kitchenScreens(), screenName);

}  // namespace
