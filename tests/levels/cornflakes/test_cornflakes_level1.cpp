// Corn-flakes step 1 played through the touch dispatch: the knob, the water, flakes and sugar
// pours with their level bars, growing layers and recipe ticks, twenty stirring strokes at most
// one per 0.5 s, ten cooking ticks, the scoop and the laying of the mixture, the spreading that
// counts each check point once, at most one per 0.7 s, erasing the snapshot and revealing the
// point's flakes, and Next to step 2; then the wrong releases and a cancelled touch.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "levels/cornflakes/cornflakes_level1.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/kitchen_test.h"

namespace {

constexpr float kC = 319;   // shiftX's constant
constexpr float kC2 = 669;  // shiftX2's

class CornFlakesStep1Test : public KitchenScreenTest {
protected:
    CornFlakes_Level1* openStep() {
        auto* step = static_cast<CornFlakes_Level1*>(open("CornFlakes_Level1"));
        if (step) finger = std::make_unique<Finger>(game());
        return step;
    }

    bool waitForHint(CornFlakes_Level1* step, int task, double timeout) {
        return game().waitUntil(
            [step, task] {
                return step->toolPhase == task && inputOn(step) && step->handOver.hintHand->isVisible() &&
                       step->getNumberOfRunningActions() == 0;
            },
            timeout);
    }

    // Carries the held tool towards the drop target until `done`.
    bool carryToTarget(CornFlakes_Level1* step, const std::function<bool()>& done) {
        return finger->slideTo(worldCentre(step->handOver.dropTarget), 40, done);
    }

    void lightStove(CornFlakes_Level1* step) {
        ASSERT_TRUE(waitForHint(step, 1, 7.0));
        game().tapAt(worldCentre(step->stove.knob));
    }

    // Picks the tool up, drops it on the pan and waits for the next task's hint.
    void pour(CornFlakes_Level1* step, engine::Sprite* tool, int next) {
        finger->down(worldCentre(tool));
        ASSERT_TRUE(carryToTarget(step, [step] { return !inputOn(step); }));
        finger->up();
        ASSERT_TRUE(waitForHint(step, next, 9.0));
    }

    // Strokes over the drop target, a move every frame, until the count reaches `count`;
    // the frames (from the first move) at which a stroke counted.
    std::vector<int> stirUntil(CornFlakes_Level1* step, int count) {
        const engine::Vec2 middle = worldCentre(step->handOver.dropTarget) + engine::Vec2(0, 10 * scaleY());
        std::vector<int> counted;
        int before = step->stirCounter.count();
        for (int frame = 0; frame < 60 * 15 && step->stirCounter.count() < count; ++frame) {
            finger->moveTo(middle + engine::Vec2(frame % 2 ? 6.0f : -6.0f, 0));
            if (step->stirCounter.count() != before) counted.push_back(frame);
            before = step->stirCounter.count();
        }
        return counted;
    }

    // Plays the step up to the hint of the spreading task.
    void playToSpreading(CornFlakes_Level1* step) {
        lightStove(step);
        ASSERT_TRUE(waitForHint(step, 2, 2.0));
        pour(step, step->waterJug, 3);
        pour(step, step->flakesBox, 4);
        pour(step, step->sugarJar, 5);
        finger->down(worldCentre(step->spoon));
        ASSERT_EQ(stirUntil(step, 20).size(), 20u);
        finger->up();
        ASSERT_TRUE(waitForHint(step, 6, 12.0));
    }

    // Scoops the mixture and lays it on the colander, then waits for the snapshot and the hint.
    void scoopAndLay(CornFlakes_Level1* step) {
        finger->down(worldCentre(step->spoon));
        ASSERT_TRUE(carryToTarget(step, [step] { return step->handOver.phaseCount == 1; }));
        ASSERT_TRUE(carryToTarget(step, [step] { return step->handOver.phaseCount == 2; }));
        finger->up();
        ASSERT_TRUE(waitForHint(step, 6, 2.0));
    }

    // Where the finger goes for the brush to lie on check point `n`.
    engine::Vec2 rubPoint(const CornFlakes_Level1* step, int n) const {
        return worldCentre(step->spreadCheckPoints[static_cast<std::size_t>(n)]) + engine::Vec2(40 * scaleX(), 90 * scaleY());
    }

    static int alphaAt(const engine::Image& image, engine::Vec2 world) {
        const int x = static_cast<int>(world.x);
        const int y = image.height - 1 - static_cast<int>(world.y);
        return image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4 + 3];
    }

    std::unique_ptr<Finger> finger;
};

TEST_P(CornFlakesStep1Test, StovePoursStirringCookingAndSpreadingRevealNextWhichOpensStep2) {
    CornFlakes_Level1* step = openStep();
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(inputOn(step));  // the recipe note is up
    EXPECT_FLOAT_EQ(step->shiftX, (scaleX() - baseScale()) * kC);
    EXPECT_EQ(step->background->getPictureName(), "scene1_bg.png");

    // --- the stove: the pan slides on first, then the knob lights the flame ---
    ASSERT_TRUE(waitForHint(step, 1, 7.0));
    EXPECT_EQ(step->panBack->getPosition(), centred(173, 326, kC));
    EXPECT_EQ(step->stove.knob->getTag(), 10);
    game().tapAt(worldCentre(step->stove.knob));
    EXPECT_TRUE(step->stove.stoveFlame->isVisible());
    EXPECT_EQ(step->stove.knob->getTag(), 9);
    ASSERT_EQ(engine::audio().activeLoops().size(), 1u);
    EXPECT_EQ(engine::audio().activeLoops()[0].file, "gas_burning.mp3");
    ASSERT_TRUE(waitForHint(step, 2, 2.0));
    EXPECT_EQ(step->waterJug->getPosition(), design(833, 185));
    EXPECT_FLOAT_EQ(step->stove.knob->getRotation(), 90);

    // --- water, flakes, sugar: each pours 5 s and ticks the note (ticks 2, 3, 1) ---
    struct Pour {
        engine::Sprite* tool;
        engine::Sprite* layer;
        engine::ParticleSystem* stream;
        engine::ProgressTimer* level;  // null: none
        const char* loop;
        engine::Vec2 pourPoint;
        engine::Vec2 rest;
        double streamOn;
        std::size_t tick;
    };
    const Pour pours[] = {
        {step->waterJug, step->panContent, step->jugStream, step->jugWaterPour, "pour1.mp3", centred(449, 527, kC),
         design(833, 166), 0.8, 2},
        {step->flakesBox, step->chocolateLayer, step->flakesStream, nullptr, "put_sugar.mp3", centred(451, 450, kC),
         design(801, 214), 0.8, 3},
        {step->sugarJar, step->sugarLayer, step->sugarStream, step->jarSugar, "take_sugar.mp3", centred(436, 493, kC),
         design(800, 180), 1.0, 1},
    };
    for (int task = 2; task <= 4; ++task) {
        const Pour& p = pours[task - 2];
        SCOPED_TRACE("task " + std::to_string(task));
        ASSERT_NE(p.stream, nullptr);
        finger->down(worldCentre(p.tool));
        if (task == 2) { EXPECT_EQ(step->waterJug->getPictureName(), "cornmeal_screen1_water5.png"); }
        EXPECT_TRUE(step->handOver.dropHand->isVisible());
        ASSERT_TRUE(carryToTarget(step, [step] { return !inputOn(step); }));  // pours while the finger moves
        const double dropped = game().time();
        finger->up();
        if (task == 3) { EXPECT_EQ(step->flakesBox->getPictureName(), "chocolate_screen1_corn_open.png"); }
        game().advance(p.streamOn + 0.25 - (game().time() - dropped));
        EXPECT_TRUE(p.stream->isVisible());
        EXPECT_EQ(p.tool->getPosition(), p.pourPoint);
        EXPECT_FLOAT_EQ(p.tool->getRotation(), -50);
        if (task == 2) { EXPECT_FALSE(step->jugWater->isVisible()); }
        // The gas loop runs on until the water's stream ends and stops every effect.
        ASSERT_EQ(engine::audio().activeLoops().size(), task == 2 ? 2u : 1u);
        EXPECT_EQ(engine::audio().activeLoops().back().file, p.loop);
        game().advance(3.5 - (game().time() - dropped));
        EXPECT_GT(p.layer->getScaleX(), 0.3f);
        EXPECT_LT(p.layer->getScaleX(), 0.8f);
        if (p.level) {
            EXPECT_TRUE(p.level->isVisible());
            EXPECT_GT(p.level->getPercentage(), 20);
            EXPECT_LT(p.level->getPercentage(), 80);
        }
        game().advance(6.3 - (game().time() - dropped));
        EXPECT_FALSE(p.stream->isVisible());
        EXPECT_TRUE(engine::audio().activeLoops().empty());
        EXPECT_FLOAT_EQ(p.layer->getScaleX(), 1.0f);
        if (p.level) { EXPECT_FLOAT_EQ(p.level->getPercentage(), 0); }
        EXPECT_TRUE(step->ticks[p.tick]->isVisible());
        EXPECT_EQ(step->tickIndex, task - 1);
        game().advance(7.0 - (game().time() - dropped));
        EXPECT_EQ(p.tool->getPosition(), p.rest);  // until the next task sends it away
        ASSERT_TRUE(waitForHint(step, task + 1, 3.0));
        EXPECT_TRUE(step->stove.stoveFlame->isVisible());  // the flame stays lit
    }
    EXPECT_FALSE(step->ticks[0]->isVisible());
    EXPECT_EQ(step->jarLid->getPositionY(), kitchen::contentCentre(step->jarFront).y + 1200);

    // --- stirring: twenty strokes, at most one per 0.5 s; layers opaque until the fifth ---
    EXPECT_EQ(step->spoon->getPosition(), design(390, 392));
    finger->down(worldCentre(step->spoon));
    EXPECT_FALSE(step->handOver.dropHand->isVisible());
    game().advance(1.0);  // a finger held still counts nothing
    EXPECT_EQ(step->stirCounter.count(), 0);
    std::size_t mark = effectCount();
    std::vector<int> strokes = stirUntil(step, 4);
    ASSERT_EQ(strokes.size(), 4u);
    EXPECT_EQ(played(mark, "rubbing_soap.mp3"), 1);
    EXPECT_EQ(step->spoon->getPictureName(), "chocolate_screen1_spoon1.png");
    EXPECT_EQ(step->panContent->getPictureName(), "chocolate_screen1_water.png");
    for (engine::Sprite* layer : {step->chocolateLayer, step->sugarLayer}) {
        EXPECT_TRUE(layer->isVisible());
        EXPECT_EQ(layer->getOpacity(), 255);
    }
    EXPECT_EQ(step->waterGrid->getNumberOfRunningActions(), 4);  // one wave per stroke
    const char* pictures[] = {"chocolate_screen1_ani2.png", "chocolate_screen1_ani3.png", "chocolate_screen1_ani4.png",
                              "chocolate_screen1_ani5.png"};
    for (int milestone = 5, i = 0; milestone <= 20; milestone += 5, ++i) {
        const std::vector<int> more = stirUntil(step, milestone);
        ASSERT_FALSE(more.empty());
        const int offset = strokes.back() + 1;
        for (int f : more) strokes.push_back(offset + f);
        EXPECT_EQ(step->panContent->getPictureName(), pictures[i]) << milestone;
        if (milestone == 5) {
            EXPECT_FALSE(step->chocolateLayer->isVisible());
            EXPECT_FALSE(step->sugarLayer->isVisible());
        }
    }
    ASSERT_EQ(strokes.size(), 20u);
    for (std::size_t i = 1; i < strokes.size(); ++i) EXPECT_GE(strokes[i] - strokes[i - 1], 30) << "stroke " << i + 1;
    const double lastStroke = game().time();
    EXPECT_EQ(step->handOver.isToolHeld, 0);
    EXPECT_TRUE(inputOn(step));  // stays on through the exit and the cooking
    EXPECT_EQ(step->spoon->getPictureName(), "chocolate_screen1_spoon.png");
    EXPECT_TRUE(engine::audio().activeLoops().empty());
    for (engine::GridNode* grid : {step->waterGrid, step->chocolateGrid, step->sugarGrid}) EXPECT_FALSE(grid->isDeformed());
    finger->up();

    // --- cooking: ten ticks from 2.7 s on, pictures at 5 and 10, task 6 at 9.1 s ---
    game().advance(5.1 - (game().time() - lastStroke));
    EXPECT_EQ(step->cookTimer.ticks, 4);
    EXPECT_EQ(step->spoon->getPosition(), design(2404, 392));
    game().advance(0.2);
    EXPECT_EQ(step->cookTimer.ticks, 5);
    EXPECT_EQ(step->panContent->getPictureName(), "chocolate_screen1_ani6.png");
    game().advance(7.75 - (game().time() - lastStroke));
    EXPECT_EQ(step->cookTimer.ticks, 10);
    EXPECT_EQ(step->panContent->getPictureName(), "chocolate_screen1_ani7.png");
    EXPECT_FALSE(step->cookTimer.running());
    EXPECT_EQ(step->toolPhase, 5);
    ASSERT_TRUE(waitForHint(step, 6, 3.0));
    EXPECT_NEAR(game().time() - lastStroke, 9.1 + 0.7 + 0.3, 0.05);
    EXPECT_EQ(step->tickIndex, 3);  // the bursts of task 5 tick nothing

    // --- the scoop over the pan, the laying over the colander ---
    EXPECT_EQ(step->colander->getPosition(), engine::Vec2((scaleX() - baseScale()) * kC2 + 763 * baseScale(), 254 * scaleY()));
    finger->down(worldCentre(step->spoon));
    EXPECT_FALSE(step->handOver.dropHand->isVisible());  // the spoon is empty
    mark = effectCount();
    ASSERT_TRUE(carryToTarget(step, [step] { return step->handOver.phaseCount == 1; }));
    EXPECT_TRUE(step->spoonLoad->isVisible());
    EXPECT_FALSE(step->panContent->isVisible());
    EXPECT_EQ(step->handOver.dropTarget->getPosition(), design(724, 281));
    EXPECT_TRUE(step->handOver.dropHand->isVisible());
    EXPECT_TRUE(inputOn(step));
    EXPECT_EQ(played(mark, "whoo_came.mp3"), 1);
    ASSERT_TRUE(carryToTarget(step, [step] { return step->handOver.phaseCount == 2; }));
    const double laid = game().time();
    EXPECT_FALSE(inputOn(step));
    EXPECT_FALSE(step->spoonLoad->isVisible());
    EXPECT_TRUE(step->spreadLayer->isVisible());
    EXPECT_FALSE(step->snapshotTexture->isVisible());
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(step->spreadCheckPoints[static_cast<std::size_t>(n)]->getTag(), 9);
    finger->up();
    game().advance(1.05 - (game().time() - laid));
    EXPECT_TRUE(step->snapshotTexture->isVisible());  // taken with the mixture on the colander
    EXPECT_FALSE(step->spreadLayer->isVisible());
    EXPECT_EQ(step->colander->getPosition(), centred(403, 305, kC));
    ASSERT_TRUE(waitForHint(step, 6, 1.0));

    // --- spreading: each point once, at most one per 0.7 s, its own flakes shown ---
    finger->down(worldCentre(step->spoon));
    const std::vector<std::vector<int>> groups = {{1, 2, 3, 4, 25, 26}, {5, 6, 7, 8, 27}, {9, 10, 11, 12, 28},
                                                  {13, 14, 15, 16, 29}, {21, 22, 23, 24, 31, 32, 34}, {17, 18, 19, 20, 30, 33}};
    std::set<int> shown;
    const int order[] = {8, 3, 1, 10, 6, 2, 5, 9, 4, 7};
    for (int i = 0; i < 10; ++i) {
        const int n = order[i];
        SCOPED_TRACE("point " + std::to_string(n));
        const engine::Vec2 brushAt = worldCentre(step->spreadCheckPoints[static_cast<std::size_t>(n)]);
        EXPECT_EQ(alphaAt(step->snapshotTexture->newImage(), brushAt), 255);
        mark = effectCount();
        finger->moveTo(rubPoint(step, n));
        EXPECT_EQ(step->spread.count, i + 1);
        EXPECT_NEAR(step->eraseBrush->getPositionX(), brushAt.x, 0.01);
        EXPECT_NEAR(step->eraseBrush->getPositionY(), brushAt.y, 0.01);
        EXPECT_EQ(played(mark, "rubbing_soap.mp3"), 1);
        EXPECT_TRUE(game().logged("value is " + std::to_string(i + 1)));
        if (n <= 6)
            for (int flake : groups[static_cast<std::size_t>(n - 1)]) shown.insert(flake);
        for (int f = 1; f <= CornFlakes_Level1::kFlakes; ++f)
            EXPECT_EQ(step->cornFlakes[static_cast<std::size_t>(f)]->isVisible(), shown.count(f) == 1) << "flake " << f;
        if (i == 9) break;
        EXPECT_EQ(alphaAt(step->snapshotTexture->newImage(), brushAt), 0);  // erased under the brush
        // The same point again, and the next point within the gate: nothing counts.
        game().advance(0.3);
        finger->moveTo(rubPoint(step, order[i + 1]));
        EXPECT_EQ(step->spread.count, i + 1);
        game().advance(0.4);
        finger->moveTo(rubPoint(step, n));
        EXPECT_EQ(step->spread.count, i + 1);
    }

    // --- the tenth point finishes at once; Next comes with the full colander ---
    const double finished = game().time();
    EXPECT_FALSE(step->snapshotTexture->isVisible());
    EXPECT_FALSE(inputOn(step));
    EXPECT_EQ(step->handOver.isToolHeld, 0);
    finger->up();
    game().advance(0.75);
    EXPECT_TRUE(step->colanderFull->isVisible());
    for (int f = 1; f <= CornFlakes_Level1::kFlakes; ++f) EXPECT_FALSE(step->cornFlakes[static_cast<std::size_t>(f)]->isVisible());
    game().advance(1.3 - (game().time() - finished));
    EXPECT_TRUE(step->nextButton->isVisible());
    EXPECT_TRUE(inputOn(step));
    game().advance(0.5);
    EXPECT_EQ(step->colander->getPosition(), centred(403, 330, kC));

    game().tap(step->nextButton);
    ASSERT_TRUE(game().waitUntil(
        [this] { return game().sceneName() == "CornFlakes_Level2" && !engine::director().isTransitioning(); }, 2.0));
    EXPECT_EQ(gameState.loadingScreenTag, 32);
    EXPECT_EQ(gameState.adTypeIndex, 1);
    EXPECT_EQ(gameState.LevelNumber, 2);
}

TEST_P(CornFlakesStep1Test, AWrongReleaseOrACancelledTouchSendsTheToolBackAndKeepsTheProgress) {
    CornFlakes_Level1* step = openStep();
    ASSERT_NE(step, nullptr);
    lightStove(step);
    ASSERT_TRUE(waitForHint(step, 2, 2.0));

    // Back in 0.5 s; the hint and the input 0.3 s after that.
    auto expectReturn = [&](engine::Node* tool, engine::Vec2 home) {
        EXPECT_FALSE(inputOn(step));
        EXPECT_FALSE(step->handOver.dropHand->isVisible());
        EXPECT_EQ(step->handOver.isToolHeld, 0);
        game().advance(0.5);
        EXPECT_EQ(tool->getPosition(), home);
        ASSERT_TRUE(waitForHint(step, step->toolPhase, 0.4));
    };
    const engine::Vec2 up(0, 60 * scaleY());

    finger->down(worldCentre(step->waterJug));
    finger->slideTo(worldCentre(step->waterJug) + up, 5);
    finger->up();
    EXPECT_EQ(step->waterJug->getPictureName(), "cornmeal_screen1_water1.png");
    expectReturn(step->waterJug, design(833, 185));
    pour(step, step->waterJug, 3);
    finger->down(worldCentre(step->flakesBox));
    finger->slideTo(worldCentre(step->flakesBox) + up, 5);
    finger->cancel();  // the system took the touch: a release
    expectReturn(step->flakesBox, design(801, 214));
    EXPECT_EQ(step->flakesBox->getPictureName(), "chocolate_screen1_corn_close.png");
    pour(step, step->flakesBox, 4);
    pour(step, step->sugarJar, 5);

    // Seven strokes, then the touch is cancelled: the count and the picture stay.
    finger->down(worldCentre(step->spoon));
    ASSERT_EQ(stirUntil(step, 7).size(), 7u);
    finger->cancel();
    expectReturn(step->spoon, design(390, 392));
    EXPECT_EQ(step->stirCounter.count(), 7);
    EXPECT_EQ(step->panContent->getPictureName(), "chocolate_screen1_ani2.png");
    EXPECT_TRUE(engine::audio().activeLoops().empty());
    std::size_t mark = effectCount();
    finger->down(worldCentre(step->spoon));
    ASSERT_EQ(stirUntil(step, 20).size(), 13u);
    EXPECT_EQ(played(mark, "rubbing_soap.mp3"), 1);
    finger->up();
    ASSERT_TRUE(waitForHint(step, 6, 12.0));

    // The empty spoon over the colander does nothing; a release returns it.
    finger->down(worldCentre(step->spoon));
    finger->slideTo(worldCentre(step->colander), 20);
    EXPECT_EQ(step->handOver.phaseCount, 0);
    finger->up();
    expectReturn(step->spoon, design(460, 480));

    // The loaded spoon let go keeps its load, and the colander is pointed at again.
    finger->down(worldCentre(step->spoon));
    ASSERT_TRUE(carryToTarget(step, [step] { return step->handOver.phaseCount == 1; }));
    finger->slideTo(finger->at() + up, 3);
    finger->up();
    expectReturn(step->spoon, design(460, 480));
    EXPECT_TRUE(step->spoonLoad->isVisible());
    EXPECT_EQ(step->handOver.phaseCount, 1);
    finger->down(worldCentre(step->spoon));
    EXPECT_TRUE(step->handOver.dropHand->isVisible());
    ASSERT_TRUE(carryToTarget(step, [step] { return step->handOver.phaseCount == 2; }));
    finger->up();
    ASSERT_TRUE(waitForHint(step, 6, 2.0));

    // Three points, then a release: they stay counted, and rubbing goes on from there.
    finger->down(worldCentre(step->spoon));
    EXPECT_EQ(step->handOver.dropHand->getOpacity(), 0);  // shown, but never seen
    for (int n : {1, 2, 3}) {
        finger->moveTo(rubPoint(step, n));
        game().advance(0.75);
    }
    finger->up();
    expectReturn(step->spoon, design(460, 480));
    EXPECT_EQ(step->spread.count, 3);
    finger->down(worldCentre(step->spoon));
    for (int n = 1; n <= 10; ++n) {
        finger->moveTo(rubPoint(step, n));
        game().advance(0.75);
    }
    EXPECT_EQ(step->spread.count, 10);
    EXPECT_FALSE(step->snapshotTexture->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Screens, CornFlakesStep1Test, kitchenScreens(), screenName);

}  // namespace
