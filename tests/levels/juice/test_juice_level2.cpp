// Juice step 2: the water poured by dragging the glass onto the jug, the jug onto the mixer,
// blending seen only inside the jug's shape, and the menu bar and back key all along.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "engine/audio_engine.h"
#include "levels/juice/juice_level2.h"
#include "levels/kitchen/kitchen_test.h"

namespace {

class JuiceStep2Test : public KitchenScreenTest {
protected:
    Juice_Level2* openStep(int fruit = 1) {
        SelecetedFruitIndex = fruit;
        return static_cast<Juice_Level2*>(open("Juice_Level2"));
    }
};

TEST_P(JuiceStep2Test, TheGlassComesInAndTheInputComesOn) {
    open("Juice_Level1");
    game().advance(6);
    Juice_Level2* step = openStep();
    ASSERT_NE(step, nullptr);
    game().advance(1.2);
    EXPECT_TRUE(inputOn(step));
    EXPECT_NEAR(step->waterGlass->getPositionX(), design(200, 290).x, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Screens, JuiceStep2Test, kitchenScreens(), screenName);

}  // namespace
