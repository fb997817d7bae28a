// Croissant step 4 (the kitchen's oven) played through the touch dispatch: the door opened,
// the plate dragged in, the door shut, each knob turned only while the finger is strictly
// right of where it took it, set at 130 (the popup knob at 136), the power button dead while
// baking, the bake, the door's second opening that ends the step, and the hand-over with tag 63.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "levels/croissant/croissant_level4.h"
#include "levels/croissant/croissant_test.h"

namespace {

class CroissantStep4Test : public CroissantStepTest {};

TEST_P(CroissantStep4Test, DoorPlateKnobsPowerAndTheSecondOpeningEndTheBake) {
    Croissant_Level4* step = openStep<Croissant_Level4>("Croissant_Level4");
    ASSERT_NE(step, nullptr);
    kitchen::OvenKnobs& oven = step->oven;
    EXPECT_FLOAT_EQ(step->shiftX, (scaleX() - baseScale()) * 701);
    EXPECT_FLOAT_EQ(oven.popupShift, (scaleX() - baseScale()) * 512);

    ASSERT_TRUE(waitForTask(step, 1, oven.closedDoorSpot, 9.0));
    EXPECT_EQ(oven.outerTray->getPosition(), design(215, 211));
    game().tap(oven.closedDoorSpot);
    EXPECT_EQ(oven.doorOpen->getOpacity(), 255);
    ASSERT_TRUE(waitForTask(step, 2, oven.outerTray, 2.0));
    dropOn(step, oven.outerTray, step->handOver.dropTarget);
    EXPECT_TRUE(oven.innerTray->isVisible());
    EXPECT_FALSE(oven.outerTray->isVisible());

    ASSERT_TRUE(waitForTask(step, 3, oven.openDoorSpot, 2.0));
    game().tap(oven.openDoorSpot);
    EXPECT_TRUE(oven.popupOpen());
    ASSERT_TRUE(game().waitUntil([&oven, step] { return oven.knobPopup->getScale() == 1.0f && inputOn(step); }, 2.0));

    // Knob 1: a move left of the grab point and one exactly on it do not turn it.
    engine::Sprite* knob1 = oven.popupKnobs[1];
    const engine::Vec2 grab = worldCentre(knob1);
    finger->down(grab);
    finger->moveTo(grab + engine::Vec2(-5, 0));
    finger->moveTo(grab + engine::Vec2(0, 8));
    EXPECT_EQ(knob1->getRotation(), 0.0f);
    for (int i = 1; i <= 10; ++i) finger->moveTo(grab + engine::Vec2(1, 0));
    EXPECT_EQ(knob1->getRotation(), 80.0f);  // 8 degrees per event, however little the finger moves
    finger->up();
    EXPECT_EQ(knob1->getRotation(), 80.0f);  // kept after the release
    finger->down(grab);
    for (int i = 1; i <= 7; ++i) finger->moveTo(grab + engine::Vec2(2, 0));
    EXPECT_EQ(knob1->getRotation(), 136.0f);
    EXPECT_EQ(oven.ovenDials[1]->getRotation(), 130.0f);
    EXPECT_EQ(knob1->getOpacity(), 254);
    finger->up();
    // A set knob is not taken again.
    finger->down(grab);
    finger->moveTo(grab + engine::Vec2(3, 0));
    EXPECT_EQ(knob1->getRotation(), 136.0f);
    finger->up();
    // Knob 2, then the popup closes 1 s later and the power button comes alive.
    engine::Sprite* knob2 = oven.popupKnobs[2];
    finger->down(worldCentre(knob2));
    for (int i = 1; i <= 17; ++i) finger->moveTo(worldCentre(knob2) + engine::Vec2(static_cast<float>(i), 0));
    finger->up();
    EXPECT_EQ(oven.ovenDials[2]->getRotation(), 130.0f);
    EXPECT_EQ(step->toolPhase, 3);
    ASSERT_TRUE(waitForTask(step, 4, oven.powerButton, 2.5));
    EXPECT_EQ(oven.knobPopup->getScale(), 0.0f);

    game().tap(oven.powerButton);
    const double on = game().time();
    EXPECT_EQ(oven.powerButton->getTag(), kitchen::OvenKnobs::kBaking);
    game().tap(oven.powerButton);  // dead while baking
    EXPECT_EQ(oven.powerButton->getTag(), kitchen::OvenKnobs::kBaking);
    ASSERT_TRUE(game().waitUntil([step] { return step->toolPhase == 5; }, 6.0));
    EXPECT_NEAR(game().time() - on, 5.0, 0.05);
    EXPECT_EQ(step->croissantsIn[1]->getPictureName(), "crossiant_roll6.png");
    EXPECT_EQ(step->croissantsOut[1]->getPictureName(), "crossiant_roll5_1.png");
    EXPECT_EQ(oven.ovenDials[1]->getRotation(), 0.0f);
    EXPECT_EQ(oven.ovenDials[2]->getRotation(), 130.0f);

    ASSERT_TRUE(waitForTask(step, 5, nullptr, 1.0));
    game().tap(oven.powerButton);
    EXPECT_EQ(oven.powerButton->getTag(), kitchen::OvenKnobs::kOffForGood);
    ASSERT_TRUE(waitForTask(step, 6, oven.closedDoorSpot, 2.0));
    game().tap(oven.closedDoorSpot);
    ASSERT_TRUE(game().waitUntil([step] { return step->nextButton->isVisible() && inputOn(step); }, 4.0));
    EXPECT_EQ(oven.innerTray->getLocalZOrder(), 20);
    EXPECT_FLOAT_EQ(oven.innerTray->getScaleX(), 0.7f);
    game().tap(oven.closedDoorSpot);  // nothing is live any more
    EXPECT_TRUE(inputOn(step));
    game().advance(0.5);
    game().tap(step->nextButton);
    EXPECT_FALSE(step->nextButton->isEnabled());
    game().advance(1.0);
    EXPECT_EQ(gameState.loadingScreenTag, 63);
    EXPECT_EQ(game().sceneName(), "Croissant_Level5");
}

INSTANTIATE_TEST_SUITE_P(Screens, CroissantStep4Test, kitchenScreens(), screenName);

}  // namespace
