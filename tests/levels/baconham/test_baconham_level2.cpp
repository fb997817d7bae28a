// Bacon-and-ham step 2 played through the touch dispatch: the stove lit, the butter plate
// tipped over the pan, the pan greased by rubbing (the hint below 11 points, done at 11, the
// snapshot erased under the strokes), three ham slices fried one at a time, the stove put out
// and Next to step 3.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "levels/baconham/baconham_level2.h"
#include "levels/baconham/baconham_test.h"

namespace {

class BaconHamStep2Test : public BaconHamTest {
protected:
    // The snapshot's alpha at a world point.
    static int alphaAt(engine::RenderTexture* texture, engine::Vec2 world) {
        const engine::Image image = texture->newImage();
        const engine::Vec2 p = texture->convertToNodeSpace(world);
        const int x = static_cast<int>(p.x), y = image.height - 1 - static_cast<int>(p.y);
        return image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4 + 3];
    }
    void rubThrough(BaconHam_Level2* step, std::size_t first, std::size_t last) {
        for (std::size_t i = first; i <= last; ++i) finger->moveTo(worldCentre(step->greasing.greaseCheckPoints[i]));
    }
};

TEST_P(BaconHamStep2Test, ButterGreasingAndThreeHamSlicesOneAtATimeThenNext) {
    auto* step = openStep<BaconHam_Level2>("BaconHam_Level2");
    ASSERT_NE(step, nullptr);
    const float b = baseScale();
    ASSERT_TRUE(game().waitUntil([step] { return inputOn(step) && step->hintHand->isVisible(); }, 8.0));
    EXPECT_EQ(step->butterPlate->getPosition(), engine::Vec2(centred(770, 0, 319).x, 220 * scaleY()));

    // --- task 0, then task 1: the plate released off the pan goes home; over the pan it tips ---
    game().tapAt(worldCentre(step->stove.knob));
    ASSERT_EQ(step->taskNumber, 1);
    const engine::Vec2 home = step->butterPlate->getPosition();
    finger->down(worldCentre(step->butterPlate));
    EXPECT_EQ(step->heldItem, 1);
    finger->slideTo(finger->at() + engine::Vec2(-80, 40), 5);
    finger->up();
    ASSERT_TRUE(waitForInput(step, 1.0));
    EXPECT_EQ(step->butterPlate->getPosition(), home);
    EXPECT_NEAR(handAt(step->hintHand).y, home.y + 120 * b, 10.01);
    finger->down(worldCentre(step->butterPlate));
    ASSERT_TRUE(finger->slideTo(worldCentre(step->panTarget), 30, [step] { return step->taskNumber == 2; }));
    EXPECT_TRUE(step->ticks[2]->isVisible());
    finger->up();
    ASSERT_TRUE(waitForInput(step, 4.5));
    EXPECT_EQ(step->panButter->getOpacity(), 255);
    EXPECT_FLOAT_EQ(step->butterBar->getPercentage(), 0);
    EXPECT_GT(step->butterPlate->getPositionX(), 1024 * scaleX());

    // --- task 2: the pan away from the butter does nothing; ten points and a release: the hint ---
    const engine::Vec2 butter = worldCentre(step->panButter);
    game().tapAt(worldCentre(step->greasing.greaseCheckPoints[4]));
    EXPECT_FALSE(step->greasing.snapshotTaken);
    finger->down(butter);
    ASSERT_EQ(step->heldItem, 2);
    ASSERT_TRUE(step->snapshotTexture->isVisible());
    const engine::Vec2 rubbed = worldCentre(step->greasing.greaseCheckPoints[3]);
    const engine::Vec2 dry = step->panBack->convertToWorldSpace({560, 220});  // in the pan, outside the rub box
    EXPECT_EQ(alphaAt(step->snapshotTexture, rubbed), 255);
    std::size_t mark = effectCount();
    rubThrough(step, 0, 9);
    finger->moveTo(design(100, 100));  // outside the box: the butter stays
    EXPECT_EQ(step->butterBlock->getPosition(), worldCentre(step->greasing.greaseCheckPoints[9]));
    EXPECT_GE(played(mark, "rubbing_soap.mp3"), 1);
    finger->up();
    EXPECT_EQ(step->greasing.greasedPointCount, 10);
    EXPECT_EQ(step->taskNumber, 2);
    EXPECT_NEAR(handAt(step->hintHand).x, centred(310, 0, 319).x, 0.01);
    EXPECT_EQ(alphaAt(step->snapshotTexture, rubbed), 0);
    EXPECT_EQ(alphaAt(step->snapshotTexture, dry), 255);
    // The butter again: no new snapshot; one more point and the release completes it.
    finger->down(butter);
    EXPECT_EQ(alphaAt(step->snapshotTexture, rubbed), 0);
    rubThrough(step, 10, 10);
    finger->up();
    EXPECT_EQ(step->greasing.greasedPointCount, 11);
    EXPECT_EQ(step->taskNumber, 3);
    EXPECT_FALSE(step->snapshotTexture->isVisible());
    EXPECT_FALSE(step->butterBlock->isVisible());
    EXPECT_FALSE(inputOn(step));
    ASSERT_TRUE(waitForInput(step, 3.0));
    EXPECT_EQ(step->tongs->getPosition(), centred(1001, 250, 319));

    // --- tasks 3 to 5, three times: in, flip, onto the plate ---
    for (int slice = 0; slice < 3; ++slice) {
        SCOPED_TRACE("slice " + std::to_string(slice));
        finger->down(worldCentre(step->tongs));
        ASSERT_EQ(step->heldItem, 3);
        ASSERT_TRUE(carryTo(step->plateTarget, [step] { return step->tongs->getTag() == 1; }));
        EXPECT_FALSE(step->rawItems[static_cast<std::size_t>(2 - slice)]->isVisible());  // the last one first
        EXPECT_FLOAT_EQ(step->tongsFry.tongsItem->getScaleX(), slice == 0 ? 1 : -1);
        ASSERT_TRUE(carryTo(step->panTarget, [step] { return step->taskNumber == 4; }));
        EXPECT_TRUE(step->panSlot->isVisible());
        EXPECT_FALSE(inputOn(step));
        finger->up();  // not heard: the tongs stay held
        EXPECT_EQ(step->heldItem, 3);
        ASSERT_TRUE(waitForInput(step, 4.5));
        EXPECT_EQ(step->panSlot->getPictureName(), "bacon_ham_fry4.png");
        if (slice == 0) {  // so the next touch, wherever it starts, drags the tongs
            finger->down(design(600, 650));
            finger->moveTo(design(620, 640));
            EXPECT_EQ(step->tongs->getPosition(), design(620, 640));
        } else {
            finger->down(worldCentre(step->tongs));
        }
        ASSERT_TRUE(carryTo(step->panTarget, [step] { return step->taskNumber == 5; }));
        EXPECT_EQ(step->panSlot->getTag(), 99);
        finger->up();
        ASSERT_TRUE(waitForInput(step, 2.5));
        EXPECT_FLOAT_EQ(step->panSlot->getScaleX(), -1);
        EXPECT_EQ(step->servingPlate->getPosition(), engine::Vec2(centred(800, 0, 319).x, 460 * scaleY()));

        finger->down(worldCentre(step->tongs));
        ASSERT_TRUE(carryTo(step->panTarget, [step] { return step->tongs->getTag() == 1; }));
        EXPECT_EQ(step->tongsFry.tongsItem->getPictureName(), "bacon_ham_fry5.png");
        const std::size_t loops = engine::audio().activeLoops().size();
        ASSERT_TRUE(carryTo(step->plateTarget, [step, slice] {
            return step->plateSlots[static_cast<std::size_t>(slice)]->isVisible();
        }));
        // The first landing stops the first loop; the later loops play on until the stove is off.
        EXPECT_EQ(engine::audio().activeLoops().size(), slice == 0 ? 0u : loops);
        finger->up();
        ASSERT_TRUE(waitForInput(step, 3.5));
    }
    EXPECT_EQ(step->taskNumber, 6);
    EXPECT_EQ(engine::audio().activeLoops().size(), 2u);
    EXPECT_TRUE(step->ticks[1]->isVisible());
    EXPECT_EQ(step->panFront->getChildByTag(1), nullptr);
    EXPECT_EQ(step->servingPlate->getPosition(), design(776, 202));

    // --- task 6: the stove off, every loop with it; Next, then step 3 ---
    game().tapAt(worldCentre(step->stove.knob));
    EXPECT_EQ(step->taskNumber, 7);
    EXPECT_TRUE(engine::audio().activeLoops().empty());
    ASSERT_TRUE(game().waitUntil([step] { return step->nextButton->isVisible() && inputOn(step); }, 2.5));
    game().tapAt(worldCentre(step->nextButton));
    ASSERT_TRUE(game().waitUntil([this] { return game().sceneName() == "BaconHam_Level3"; }, 2.0));
}

INSTANTIATE_TEST_SUITE_P(Screens, BaconHamStep2Test, kitchenScreens(), screenName);

}  // namespace
