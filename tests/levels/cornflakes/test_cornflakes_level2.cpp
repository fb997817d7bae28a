// Corn-flakes step 2 played through the touch dispatch: the flakes and the milk poured from
// their tools into the bowl (the first recipe tick after the milk), the bowl's slide and its
// photo before any bite, spoon bites taken by moves over the resting spoon, each baring the
// bowl under its own mask, the camera after bite 2, the last bite, and the photo screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "levels/cornflakes/cornflakes_level2.h"
#include "levels/kitchen/bite_eating.h"
#include "levels/kitchen/kitchen_test.h"
#include "support/file_size_limit.h"

namespace {

using test_support::FileSizeLimit;

constexpr float kC = 319;
constexpr float kC2 = 508;

std::vector<std::uint8_t> readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class CornFlakesStep2Test : public KitchenScreenTest {
protected:
    CornFlakes_Level2* openStep() {
        auto* step = static_cast<CornFlakes_Level2*>(open("CornFlakes_Level2"));
        if (step) finger = std::make_unique<Finger>(game());
        return step;
    }

    bool waitForHint(CornFlakes_Level2* step, int task, double timeout) {
        return game().waitUntil(
            [step, task] {
                return step->toolPhase == task && inputOn(step) && step->handOver.hintHand->isVisible() &&
                       step->getNumberOfRunningActions() == 0;
            },
            timeout);
    }

    void pour(CornFlakes_Level2* step, engine::Sprite* tool) {
        finger->down(worldCentre(tool));
        ASSERT_TRUE(finger->slideTo(worldCentre(step->handOver.dropTarget), 40, [step] { return !inputOn(step); }));
        finger->up();
    }

    // The spoon rests, ready, and the input is on.
    bool waitForSpoon(CornFlakes_Level2* step, double timeout) {
        return game().waitUntil(
            [step] {
                return inputOn(step) && step->spoon->getTag() == 10 && step->spoon->getNumberOfRunningActions() == 0;
            },
            timeout);
    }

    // Puts the finger on the resting spoon and moves it a little: a bite.
    void bite(CornFlakes_Level2* step) {
        finger->down(worldCentre(step->spoon));
        finger->moveTo(worldCentre(step->spoon) + engine::Vec2(2, 0));
        finger->up();
    }

    // Plays the two pours and waits for the spoon.
    void playToEating(CornFlakes_Level2* step) {
        ASSERT_TRUE(waitForHint(step, 1, 7.0));
        pour(step, step->colander);
        ASSERT_TRUE(waitForHint(step, 2, 9.0));
        pour(step, step->milkCarton);
        ASSERT_TRUE(waitForSpoon(step, 11.0));
    }

    // The snapshot's alpha this far right of the masks' centre.
    int alphaRightOfMasks(const CornFlakes_Level2* step, float designOffset) {
        const engine::Vec2 at = worldCentre(step->biteMasks[1]) + engine::Vec2(designOffset * baseScale(), 0);
        const engine::Image image = step->snapshotTexture->newImage();
        const int x = static_cast<int>(at.x);
        const int y = image.height - 1 - static_cast<int>(at.y);
        return image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4 + 3];
    }

    std::unique_ptr<Finger> finger;
};

TEST_P(CornFlakesStep2Test, FlakesAndMilkPouredThePhotoTakenThenNineSpoonBitesAndTheCamera) {
    CornFlakes_Level2* step = openStep();
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(inputOn(step));
    EXPECT_FALSE(step->ticks[0]->isVisible());
    for (std::size_t t = 1; t < 4; ++t) EXPECT_TRUE(step->ticks[t]->isVisible());

    // --- the flakes: a short release first sends the colander home, 10 units right ---
    ASSERT_TRUE(waitForHint(step, 1, 7.0));
    EXPECT_EQ(step->colander->getPosition(), design(726, 231));
    finger->down(worldCentre(step->colander));
    finger->slideTo(worldCentre(step->colander) + engine::Vec2(0, 60 * scaleY()), 5);
    finger->up();
    EXPECT_FALSE(inputOn(step));
    game().advance(0.5);
    EXPECT_EQ(step->colander->getPosition(), design(736, 231));
    ASSERT_TRUE(waitForHint(step, 1, 0.4));

    struct Pour {
        engine::Sprite* tool;
        engine::ParticleSystem* stream;
        engine::Sprite* layer;
        engine::Vec2 pourPoint;
        engine::Vec2 rest;
    };
    const Pour pours[] = {
        {step->colander, step->flakesStream, step->bowlFlakes, centred(426, 570, kC), design(736, 231)},
        {step->milkCarton, step->milkStream, step->bowlMilk, centred(432, 410, kC), design(768, 220)},
    };
    for (int task = 1; task <= 2; ++task) {
        const Pour& p = pours[task - 1];
        SCOPED_TRACE("task " + std::to_string(task));
        if (task == 2) {
            ASSERT_TRUE(waitForHint(step, 2, 9.0));
        }
        ASSERT_NE(p.stream, nullptr);
        EXPECT_EQ(p.layer->getScaleX(), 0);
        pour(step, p.tool);
        const double dropped = game().time();
        EXPECT_EQ(p.tool->getPosition(), p.pourPoint);
        game().advance(1.0);
        EXPECT_TRUE(p.stream->isVisible());
        ASSERT_EQ(engine::audio().activeLoops().size(), 1u);
        EXPECT_EQ(engine::audio().activeLoops()[0].file, "put_sugar.mp3");
        if (task == 1) {
            EXPECT_LT(step->colanderFull->getScaleX(), 1.0f);
        } else {
            EXPECT_TRUE(step->milkDrop->isVisible());
            EXPECT_TRUE(step->cornDrop->isVisible());
        }
        game().advance(6.0 - (game().time() - dropped));
        EXPECT_FALSE(p.stream->isVisible());
        EXPECT_TRUE(engine::audio().activeLoops().empty());
        EXPECT_FLOAT_EQ(p.layer->getScaleX(), baseScale());
        EXPECT_EQ(step->ticks[0]->isVisible(), task == 2);  // the first tick comes with the milk
        game().advance(6.9 - (game().time() - dropped));
        EXPECT_EQ(p.tool->getPosition(), p.rest);
    }
    EXPECT_FLOAT_EQ(step->colanderFull->getScaleX(), 0);

    // --- the bowl slides to the middle; the photo is the full bowl, before any bite ---
    ASSERT_TRUE(game().waitUntil([step] { return step->snapshotTexture->isVisible(); }, 2.0));
    EXPECT_EQ(step->toolPhase, 3);
    EXPECT_EQ(step->bowlBack->getPosition(), engine::Vec2((scaleX() - baseScale()) * kC2 + 508 * baseScale(), 213 * scaleY()));
    EXPECT_EQ(step->bowlFront->getPosition(), design(308 + 200, 213));
    EXPECT_FALSE(step->bowlFlakes->isVisible());
    EXPECT_FALSE(step->bowlMilk->isVisible());
    ASSERT_TRUE(game().fileExists(bite_eating::kPhotoFile));
    const std::vector<std::uint8_t> photo = readAll(game().writableFile(bite_eating::kPhotoFile));

    // --- the label drops, the spoon comes in; a finger resting on it takes no bite ---
    ASSERT_TRUE(waitForSpoon(step, 2.0));
    EXPECT_EQ(step->spoon->getPosition(), design(652, 364));
    EXPECT_FLOAT_EQ(step->handOver.hintHand->getPositionX(), 646 * scaleX());  // it bobs up and down
    finger->down(worldCentre(step->spoon));
    game().advance(1.0);
    EXPECT_EQ(step->handOver.phaseCount, 0);
    finger->up();

    // --- nine bites: each bares the bowl under its own, wider mask ---
    for (int n = 1; n <= CornFlakes_Level2::kBites; ++n) {
        SCOPED_TRACE("bite " + std::to_string(n));
        ASSERT_TRUE(waitForSpoon(step, 3.0));
        if (n > 1) {
            EXPECT_FLOAT_EQ(step->handOver.hintHand->getPositionX(), 539 * scaleX());
        }
        const float inside = 10.0f * static_cast<float>(n) + 5, outside = inside + 10;
        EXPECT_EQ(alphaRightOfMasks(step, inside), 255);
        const std::size_t mark = effectCount();
        bite(step);
        EXPECT_EQ(step->handOver.phaseCount, n);
        EXPECT_FALSE(inputOn(step));
        EXPECT_FALSE(step->tapToEatLabel->isVisible());
        EXPECT_EQ(played(mark, "playSound.mp3"), 1);
        if (n == 1) {
            EXPECT_EQ(alphaRightOfMasks(step, inside), 0);  // at once
        }
        game().advance(0.55);
        EXPECT_EQ(alphaRightOfMasks(step, inside), 0);
        EXPECT_EQ(alphaRightOfMasks(step, outside), 255);
        // A finger passing over the moving spoon takes nothing.
        bite(step);
        EXPECT_EQ(step->handOver.phaseCount, n);
        game().advance(1.5);
        EXPECT_EQ(played(mark, "eat_sound_effect.mp3"), 1);
        const engine::Vec2 lift = n == 1 ? engine::Vec2((scaleX() - baseScale()) * kC2 + 563 * baseScale(), 123 * scaleY())
                                         : design(563, 123);
        EXPECT_EQ(step->spoon->getPosition(), lift);
        EXPECT_FLOAT_EQ(step->spoon->getRotation(), -20);
        game().advance(0.6);
        EXPECT_EQ(step->nextButton->isVisible(), n >= 2);  // the camera after the second bite
    }

    // --- after the ninth the spoon no longer answers; the photo never shows a bite ---
    game().advance(1.0);
    EXPECT_TRUE(inputOn(step));
    EXPECT_FALSE(step->handOver.hintHand->isVisible());
    bite(step);
    EXPECT_EQ(step->handOver.phaseCount, CornFlakes_Level2::kBites);
    EXPECT_EQ(readAll(game().writableFile(bite_eating::kPhotoFile)), photo);

    const std::size_t mark = effectCount();
    game().tap(step->nextButton);
    EXPECT_EQ(played(mark, "camera.mp3"), 1);
    ASSERT_TRUE(game().waitUntil(
        [this] { return game().sceneName() == "Certificate" && !engine::director().isTransitioning(); }, 2.0));
}

TEST_P(CornFlakesStep2Test, AFailedPhotoSaveLeavesNoOlderDishsPhoto) {
    {
        std::ofstream stale(game().writableFile(bite_eating::kPhotoFile));
        stale << "the photo of another dish";
    }
    ASSERT_TRUE(game().fileExists(bite_eating::kPhotoFile));
    CornFlakes_Level2* step = openStep();
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(waitForHint(step, 1, 7.0));
    pour(step, step->colander);
    ASSERT_TRUE(waitForHint(step, 2, 9.0));
    pour(step, step->milkCarton);
    {
        FileSizeLimit tiny(64);
        ASSERT_TRUE(game().waitUntil([step] { return step->snapshotTexture->isVisible(); }, 9.0));
    }
    EXPECT_FALSE(game().fileExists(bite_eating::kPhotoFile));
    ASSERT_TRUE(waitForSpoon(step, 3.0));  // eating goes on
    bite(step);
    EXPECT_EQ(step->handOver.phaseCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, CornFlakesStep2Test, kitchenScreens(), screenName);

}  // namespace
