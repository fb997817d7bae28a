// Juice step 2: the water poured by dragging the glass onto the jug, the jug onto the mixer,
// and blending seen only inside the jug's shape.
#include <gtest/gtest.h>

#include "engine/image.h"
#include "levels/juice/juice_level2.h"
#include "levels/juice/juice_test.h"

namespace {

using JuiceStep2Test = JuiceStepTest;

std::uint8_t alphaAt(const engine::Image& image, engine::Vec2 world) {
    const int x = static_cast<int>(world.x);
    const int y = image.height - 1 - static_cast<int>(world.y);  // rows top first
    return image.rgba[static_cast<std::size_t>((y * image.width + x) * 4 + 3)];
}

TEST_P(JuiceStep2Test, TheWaterPoursOnItsTimelineAndTheJugGoesOntoTheMixer) {
    auto* step = openStep<Juice_Level2>("Juice_Level2", 3);
    ASSERT_NE(step, nullptr);
    game().advance(1.1);  // the glass comes in
    EXPECT_EQ(step->waterGlass->getPosition(), design(200, 290));

    // A release away from the jug sends the glass back.
    Finger finger(game());
    finger.down(worldCentre(step->waterGlass));
    finger.moveTo(design(400, 300));
    finger.up();
    game().advance(0.3);
    EXPECT_EQ(step->waterGlass->getPosition(), design(200, 290));
    EXPECT_TRUE(inputOn(step));

    finger.down(worldCentre(step->waterGlass));
    EXPECT_EQ(step->heldItem, 1);
    finger.slideTo(worldCentre(step->dropTarget), 12, [step] { return step->waterGlass->getTag() == 1; });
    ASSERT_EQ(step->waterGlass->getTag(), 1);
    EXPECT_FALSE(inputOn(step));
    EXPECT_TRUE(step->ticks[0]->isVisible());
    finger.up();
    game().advance(0.6);  // 0.5 s: the water tilts
    EXPECT_EQ(step->glassWater->getPictureName(), "juice_glass_water1.png");
    EXPECT_FLOAT_EQ(step->jugWaterBar->getPercentage(), 0);
    game().advance(0.8 + 2.0);  // from 1.3 s the water rises for 4 s
    EXPECT_GT(step->jugWaterBar->getPercentage(), 40);
    EXPECT_LT(step->jugWaterBar->getPercentage(), 60);
    game().advance(2.3);  // 5.6 s
    EXPECT_EQ(step->glassWater->getPictureName(), "juice_glass_water.png");
    EXPECT_EQ(step->taskNumber, 0);
    game().advance(1.0);  // 6.6 s: to the mixer
    EXPECT_EQ(step->taskNumber, 1);
    EXPECT_FALSE(inputOn(step));
    game().advance(2.6);  // the cap has dropped on
    EXPECT_TRUE(inputOn(step));
    EXPECT_EQ(step->jugBack->getPosition(), centred(445, 435, 512));
    EXPECT_EQ(step->jugPieces[4]->getPosition(), centred(372, 347, 512));
    EXPECT_TRUE(step->hintHand->isVisible());
    EXPECT_FLOAT_EQ(step->hintHand->getRotation(), 0);
}

TEST_P(JuiceStep2Test, BlendingShowsTheJuiceOnlyInsideTheJugsShapeAndTheSecondPressEndsIt) {
    auto* step = openStep<Juice_Level2>("Juice_Level2", 1);
    ASSERT_NE(step, nullptr);
    game().advance(1.1);
    Finger finger(game());
    finger.down(worldCentre(step->waterGlass));
    finger.slideTo(worldCentre(step->dropTarget), 12, [step] { return step->waterGlass->getTag() == 1; });
    finger.up();
    ASSERT_TRUE(game().waitUntil([step] { return inputOn(step); }, 12.0));

    game().tap(step->mixerButton);
    EXPECT_EQ(step->mixerButton->getOpacity(), Juice_Level2::kMixerOn);
    ASSERT_TRUE(step->snapshotTexture->isVisible());
    const engine::Image cut = step->snapshotTexture->newImage();
    EXPECT_EQ(alphaAt(cut, worldCentre(step->jugBack)), 0);        // the window
    EXPECT_EQ(alphaAt(cut, design(100, 700)), 255);                // the frozen table
    EXPECT_EQ(alphaAt(cut, worldCentre(step->juiceFillBar)), 255);  // the juice's start lies outside
    EXPECT_FALSE(inputOn(step));
    game().advance(6.1);  // the juice has risen
    EXPECT_TRUE(inputOn(step));
    EXPECT_EQ(step->juiceFillBar->getPosition(), engine::Vec2(144.5f, 148.5f));
    EXPECT_EQ(step->jugPieces[1]->getOpacity(), 0);

    game().tap(step->mixerButton);
    EXPECT_EQ(step->taskNumber, 2);
    EXPECT_FALSE(step->snapshotTexture->isVisible());
    EXPECT_FALSE(step->juiceWaveBar->isVisible());
    EXPECT_TRUE(engine::audio().activeLoops().empty());
    game().advance(2.3);
    EXPECT_TRUE(step->nextButton->isVisible());
    EXPECT_TRUE(inputOn(step));
}

INSTANTIATE_TEST_SUITE_P(Screens, JuiceStep2Test, kitchenScreens(), screenName);

}  // namespace
