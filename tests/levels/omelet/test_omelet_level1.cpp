// Omelet step 1 played through the touch dispatch: three eggs cracked in an order that is not
// the tray's, salt and pepper poured, twelve whisk strokes at most one per 0.5 s, the Next
// button 3.7 s after the last stroke, and the hand-over to step 2; and the wrong releases
// (and a cancelled touch) that send each tool home and bring the hint and the touches back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "levels/kitchen/kitchen_test.h"
#include "levels/omelet/omelet_level1.h"

namespace {

class OmeletStep1Test : public KitchenScreenTest {
protected:
    Omelet_Level1* openStep() {
        auto* step = static_cast<Omelet_Level1*>(open("Omelet_Level1"));
        if (step) finger = std::make_unique<Finger>(game());
        return step;
    }

    // The task's hint is up and the input is back (the hint's delayed switch has run).
    bool waitForHint(Omelet_Level1* step, int task, double timeout) {
        return game().waitUntil(
            [step, task] {
                return step->toolPhase == task && inputOn(step) && step->handOver.hintHand->isVisible() &&
                       step->getNumberOfRunningActions() == 0;
            },
            timeout);
    }

    // Where tray egg `egg` is taken: inside its box, outside the boxes of the eggs tested
    // before it that can still be taken.
    engine::Vec2 eggPoint(const Omelet_Level1* step, int egg) const {
        std::vector<engine::Rect> before;
        for (int i = 1; i < egg; ++i) {
            const engine::Sprite* other = step->trayEggs[static_cast<std::size_t>(i)];
            if (other->getTag() != 10) before.push_back(worldBox(other));
        }
        return pointOnlyIn(worldBox(step->trayEggs[static_cast<std::size_t>(egg)]), before);
    }

    // Carries the held tool towards the drop target until the drop switches the input off.
    bool carryToTarget(Omelet_Level1* step) {
        return finger->slideTo(worldCentre(step->handOver.dropTarget), 40, [step] { return !inputOn(step); });
    }

    void crack(Omelet_Level1* step, int egg) {
        finger->down(eggPoint(step, egg));
        ASSERT_TRUE(carryToTarget(step)) << "egg " << egg;
        finger->up();
    }

    void pour(Omelet_Level1* step, engine::Sprite* shaker) {
        finger->down(worldCentre(shaker));
        ASSERT_TRUE(carryToTarget(step));
        finger->up();
    }

    // Strokes over the drop target, a move every frame, until the count reaches `count`;
    // the frames (from the first move) at which a stroke counted.
    std::vector<int> whiskUntil(Omelet_Level1* step, int count) {
        const engine::Vec2 middle = worldCentre(step->handOver.dropTarget);
        std::vector<int> counted;
        int before = step->stirCounter.count();
        for (int frame = 0; frame < 60 * 10 && step->stirCounter.count() < count; ++frame) {
            finger->moveTo(middle + engine::Vec2(frame % 2 ? 6.0f : -6.0f, 0));
            if (step->stirCounter.count() != before) counted.push_back(frame);
            before = step->stirCounter.count();
        }
        return counted;
    }

    std::unique_ptr<Finger> finger;
};

TEST_P(OmeletStep1Test, EggsSaltPepperAndTwelveStrokesRevealNextWhichOpensStep2) {
    Omelet_Level1* step = openStep();
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(inputOn(step));  // the recipe note is up
    EXPECT_EQ(step->toolPhase, 0);
    EXPECT_FLOAT_EQ(step->shiftX, (scaleX() - baseScale()) * 281);
    EXPECT_TRUE(game().hostCalled("hideAd"));
    EXPECT_EQ(step->background->getPictureName(), "scene1_bg.png");

    // --- eggs, taken 3, 1, 2: each lands in the next crack point ---
    ASSERT_TRUE(waitForHint(step, 1, 7.0));
    EXPECT_EQ(step->eggTray->getPosition(), design(725, 193));
    const int order[] = {3, 1, 2};
    for (int n = 1; n <= 3; ++n) {
        const int egg = order[n - 1];
        SCOPED_TRACE("egg " + std::to_string(egg));
        const std::size_t mark = effectCount();
        finger->down(eggPoint(step, egg));
        EXPECT_EQ(step->heldEggIndex, egg);
        EXPECT_TRUE(step->heldEgg->isVisible());
        EXPECT_FALSE(step->trayEggs[static_cast<std::size_t>(egg)]->isVisible());
        EXPECT_TRUE(step->handOver.dropHand->isVisible());
        EXPECT_FALSE(step->handOver.hintHand->isVisible());
        ASSERT_TRUE(carryToTarget(step));  // cracks while the finger still moves
        EXPECT_EQ(step->handOver.phaseCount, n);
        EXPECT_EQ(step->crackAnim->getPosition(), step->Egg_Crack_Pos[static_cast<std::size_t>(n)]);
        EXPECT_TRUE(step->crackAnim->isVisible());
        EXPECT_FALSE(step->heldEgg->isVisible());
        EXPECT_FALSE(step->handOver.dropHand->isVisible());
        EXPECT_EQ(step->trayEggs[static_cast<std::size_t>(egg)]->getTag(), 10);
        EXPECT_EQ(played(mark, "crack_egg.mp3"), 1);
        finger->up();
        game().advance(1.0);
        EXPECT_TRUE(step->bowlEggs[static_cast<std::size_t>(n)]->isVisible());
        EXPECT_FALSE(step->crackAnim->isVisible());
        EXPECT_EQ(step->crackAnim->getPictureName(), "omlate_egg_ani5.png");
        if (n < 3) {
            ASSERT_TRUE(waitForHint(step, 1, 0.5));
        }
    }
    ASSERT_TRUE(waitForHint(step, 2, 1.5));
    EXPECT_TRUE(step->ticks[0]->isVisible());
    EXPECT_FALSE(step->ticks[1]->isVisible());
    EXPECT_TRUE(step->bowlMix->isVisible());
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(step->bowlEggs[static_cast<std::size_t>(n)]->isVisible());

    // --- salt, then pepper: 4.5 s of pouring each ---
    struct Pour {
        engine::Sprite* shaker;
        const char* heldPicture;
        engine::ParticleSystem* grains;
        engine::Sprite* layer;
        engine::Vec2 pourPoint;
        double grainsOn, grainsOff;
        int task;
        double nextToolArrives;  // the next task's tool slides in this long after the hand-over
    };
    const Pour pours[] = {
        {step->saltShaker, "omalte_salt1.png", step->saltParticle, step->saltLayer, design(383, 446), 1.5, 1.8, 2, 0.7},
        {step->pepperShaker, "omalte_pepper1.png", step->pepperParticle, step->pepperLayer, centred(482, 446, 281), 1.6,
         1.9, 3, 1.1},
    };
    for (const Pour& p : pours) {
        SCOPED_TRACE(p.heldPicture);
        ASSERT_NE(p.grains, nullptr);
        EXPECT_EQ(p.shaker->getTag(), 10);
        finger->down(worldCentre(p.shaker));
        EXPECT_EQ(p.shaker->getPictureName(), p.heldPicture);
        ASSERT_TRUE(carryToTarget(step));
        const double dropped = game().time();
        finger->up();
        EXPECT_EQ(p.shaker->getPosition(), p.pourPoint);
        game().advance(p.grainsOn + 0.1 - (game().time() - dropped));
        EXPECT_TRUE(p.grains->isVisible());
        ASSERT_EQ(engine::audio().activeLoops().size(), 1u);
        EXPECT_EQ(engine::audio().activeLoops()[0].file, "add_powder.mp3");
        game().advance(p.grainsOff + 0.1 - (game().time() - dropped));
        EXPECT_FALSE(p.grains->isVisible());
        EXPECT_TRUE(engine::audio().activeLoops().empty());
        game().advance(2.8 - (game().time() - dropped));
        EXPECT_FLOAT_EQ(p.layer->getScaleX(), 1.0f);
        game().advance(3.1 - (game().time() - dropped));
        EXPECT_TRUE(step->ticks[static_cast<std::size_t>(p.task - 1)]->isVisible());
        EXPECT_EQ(step->toolPhase, p.task);
        ASSERT_TRUE(waitForHint(step, p.task + 1, 3.0));
        EXPECT_NEAR(game().time() - dropped, 4.5 + p.nextToolArrives + 0.3, 0.05);
    }

    // --- the whisk: twelve strokes, at most one per 0.5 s, on move events only ---
    EXPECT_EQ(step->whisk->getPosition(), design(299, 380));
    finger->down(worldCentre(step->whisk));
    EXPECT_FALSE(step->handOver.dropHand->isVisible());  // not for the whisk
    game().advance(1.0);                                  // a finger held still counts nothing
    EXPECT_EQ(step->stirCounter.count(), 0);

    const std::size_t mark = effectCount();
    const std::vector<int> first3 = whiskUntil(step, 3);
    ASSERT_EQ(first3.size(), 3u);
    EXPECT_EQ(played(mark, "rubbing_soap.mp3"), 1);  // started once, looped
    EXPECT_EQ(step->bowlMix->getPictureName(), "omlate_bowl_ani2.png");
    EXPECT_FALSE(step->saltLayer->isVisible());
    EXPECT_FALSE(step->pepperLayer->isVisible());
    EXPECT_EQ(step->saltLayer->getOpacity(), 100);
    EXPECT_EQ(step->stirGrids[0]->getNumberOfRunningActions(), 3);  // one wave per stroke
    std::vector<int> all = first3;
    const char* pictures[] = {"omlate_bowl_ani3.png", "omlate_bowl_ani4.png", "omlate_bowl_ani5.png"};
    for (int milestone = 6, i = 0; milestone <= 12; milestone += 3, ++i) {
        const std::vector<int> more = whiskUntil(step, milestone);
        ASSERT_EQ(more.size(), 3u);
        const int offset = all.empty() ? 0 : all.back() + 1;
        for (int f : more) all.push_back(offset + f);
        EXPECT_EQ(step->bowlMix->getPictureName(), pictures[i]) << milestone;
    }
    const double lastStroke = game().time();
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_GE(all[i] - all[i - 1], 30) << "stroke " << i + 1;
    EXPECT_EQ(step->stirCounter.count(), 12);
    EXPECT_FALSE(inputOn(step));
    EXPECT_EQ(step->handOver.isToolHeld, 0);
    EXPECT_EQ(step->whisk->getPictureName(), "omlate_stir1.png");
    for (engine::GridNode* grid : step->stirGrids) EXPECT_FALSE(grid->isDeformed());
    finger->up();  // too late: nothing is held

    // --- Next, 3.7 s after the last stroke, with recipe ticks 0 to 2 ---
    game().advance(3.6 - (game().time() - lastStroke));
    EXPECT_FALSE(step->nextButton->isVisible());
    EXPECT_TRUE(engine::audio().activeLoops().empty());
    EXPECT_EQ(step->whisk->getPosition(), design(1323, 380));
    game().advance(0.15);
    EXPECT_TRUE(step->nextButton->isVisible());
    EXPECT_TRUE(step->nextButton->isEnabled());
    EXPECT_TRUE(inputOn(step));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(step->ticks[static_cast<std::size_t>(i)]->isVisible(), i < 3) << i;

    game().tap(step->nextButton);
    ASSERT_TRUE(game().waitUntil(
        [this] { return game().sceneName() == "Omelet_Level2" && !engine::director().isTransitioning(); }, 2.0));
    EXPECT_EQ(gameState.LevelNumber, 2);
}

TEST_P(OmeletStep1Test, AWrongReleaseSendsTheToolHomeAndBringsTheHintAndTheTouchesBack) {
    Omelet_Level1* step = openStep();
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(waitForHint(step, 1, 7.0));

    // Back in 0.5 s; the hint and the input 0.3 s after that.
    auto expectReturn = [&](engine::Node* tool, engine::Vec2 home, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(inputOn(step));
        EXPECT_FALSE(step->handOver.dropHand->isVisible());
        EXPECT_EQ(step->handOver.isToolHeld, 0);
        game().advance(0.5);
        EXPECT_EQ(tool->getPosition(), home);
        game().advance(0.2);
        EXPECT_FALSE(inputOn(step));
        game().advance(0.15);
        EXPECT_TRUE(inputOn(step));
        EXPECT_TRUE(step->handOver.hintHand->isVisible());
    };
    auto offTarget = [&](engine::Sprite* tool) {
        return worldCentre(tool) + engine::Vec2(0, 60 * scaleY());  // up, away from the bowl
    };

    // An egg let go beside the bowl, and one whose touch the system cancels.
    for (bool cancelled : {false, true}) {
        const int egg = cancelled ? 1 : 2;
        finger->down(eggPoint(step, egg));
        finger->slideTo(offTarget(step->heldEgg), 5);
        cancelled ? finger->cancel() : finger->up();
        expectReturn(step->heldEgg, step->Egg_Tray_Pos[static_cast<std::size_t>(egg)], cancelled ? "cancelled" : "egg");
        EXPECT_FALSE(step->heldEgg->isVisible());
        EXPECT_TRUE(step->trayEggs[static_cast<std::size_t>(egg)]->isVisible());
        EXPECT_EQ(step->handOver.phaseCount, 0);
    }

    for (int egg : {1, 2, 3}) {
        crack(step, egg);
        ASSERT_TRUE(waitForHint(step, egg < 3 ? 1 : 2, 3.0));
    }
    finger->down(worldCentre(step->saltShaker));
    finger->slideTo(offTarget(step->saltShaker), 5);
    finger->up();
    expectReturn(step->saltShaker, design(793, 169), "salt");
    EXPECT_EQ(step->saltShaker->getPictureName(), "omalte_salt.png");
    EXPECT_EQ(step->saltShaker->getTag(), 10);

    pour(step, step->saltShaker);
    ASSERT_TRUE(waitForHint(step, 3, 6.0));
    pour(step, step->pepperShaker);
    ASSERT_TRUE(waitForHint(step, 4, 6.0));

    // Seven strokes, then the finger lets go: the waves and the sound stop, the count and the
    // mixture's picture stay, and five more strokes finish the task.
    finger->down(worldCentre(step->whisk));
    ASSERT_EQ(whiskUntil(step, 7).size(), 7u);
    finger->up();
    EXPECT_EQ(step->whisk->getPictureName(), "omlate_stir1.png");
    for (engine::GridNode* grid : step->stirGrids) EXPECT_FALSE(grid->isDeformed());
    expectReturn(step->whisk, design(299, 380), "whisk");
    EXPECT_TRUE(engine::audio().activeLoops().empty());
    EXPECT_EQ(step->stirCounter.count(), 7);
    EXPECT_EQ(step->bowlMix->getPictureName(), "omlate_bowl_ani3.png");

    const std::size_t mark = effectCount();
    finger->down(worldCentre(step->whisk));
    ASSERT_EQ(whiskUntil(step, 12).size(), 5u);
    EXPECT_EQ(played(mark, "rubbing_soap.mp3"), 1);  // the next stroke started it again
    EXPECT_EQ(step->bowlMix->getPictureName(), "omlate_bowl_ani5.png");
    EXPECT_FALSE(inputOn(step));
    finger->up();
}

INSTANTIATE_TEST_SUITE_P(Screens, OmeletStep1Test, kitchenScreens(), screenName);

}  // namespace
