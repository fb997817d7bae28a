// Egg-muffin step 3 played through the touch dispatch: each cup takes a tap on the empty spoon
// (a scoop, the batter stepping down its table) and a drag of the loaded spoon over the mould
// (the next cup in order grows); a loaded spoon let go elsewhere comes back still loaded; after
// the sixth cup the bowl and spoon leave and Next shows 1.5 s after the spoon has left.
#include <gtest/gtest.h>

#include "levels/eggmuffin/egg_muffin_3.h"
#include "levels/eggmuffin/eggmuffin_test.h"

namespace {

class EggMuffinStep3Test : public EggMuffinStepTest {};

TEST_P(EggMuffinStep3Test, SixScoopsAndPoursFillTheCupsInOrderThenNext) {
    auto* step = openStep<Egg_Muffin_3>("Egg_Muffin_3");
    ASSERT_NE(step, nullptr);
    EXPECT_FLOAT_EQ(step->shiftX, (scaleX() - baseScale()) * 640);
    EXPECT_EQ(step->moldBack->getPosition(), centred(640, 225, 640));

    const float batterY[] = {190, 180, 170, 160, 150, 140};
    const float batterScale[] = {0.96f, 0.94f, 0.92f, 0.90f, 0.88f, 0.86f};
    for (int cup = 1; cup <= Egg_Muffin_3::kCups; ++cup) {
        SCOPED_TRACE("cup " + std::to_string(cup));
        ASSERT_TRUE(waitForTask(step, 1, step->spoon, cup == 1 ? 9.0 : 4.0));
        EXPECT_EQ(step->spoon->getPosition(), design(370, 575));
        EXPECT_EQ(step->spoon->getOpacity(), 255);
        tapAt(worldCentre(step->spoon));  // the scoop, no drag
        EXPECT_EQ(step->spoon->getOpacity(), 254);
        EXPECT_EQ(step->handOver.isToolHeld, 0);
        ASSERT_TRUE(waitForTask(step, 1, step->spoon, 1.5));
        EXPECT_EQ(step->batter->getPosition(), engine::Vec2(193, batterY[cup - 1]));
        EXPECT_FLOAT_EQ(step->batter->getScale(), batterScale[cup - 1]);
        EXPECT_EQ(step->spoonFill->getOpacity(), 255);

        if (cup == 2) {  // let go away from the mould: back loaded, no cup, the batter as it was
            finger->down(worldCentre(step->spoon));
            finger->slideTo(finger->at() + engine::Vec2(-40, 30), 4);
            finger->up();
            EXPECT_FALSE(inputOn(step));
            ASSERT_TRUE(waitForTask(step, 1, step->spoon, 1.0));
            EXPECT_EQ(step->spoon->getPosition(), design(370, 575));
            EXPECT_EQ(step->spoon->getOpacity(), 254);
            EXPECT_EQ(step->cupsFilled, 1);
            EXPECT_EQ(step->batter->getPosition(), engine::Vec2(193, batterY[1]));
        }
        finger->down(worldCentre(step->spoon));
        ASSERT_TRUE(carryTo(step, step->moldBack));
        finger->up();
        EXPECT_EQ(step->cupsFilled, cup);
        EXPECT_EQ(step->spoon->getOpacity(), 255);
        game().advance(2.45);
        for (int k = 1; k <= Egg_Muffin_3::kCups; ++k)
            EXPECT_FLOAT_EQ(step->cups[static_cast<std::size_t>(k - 1)]->getScale(), k <= cup ? 1.0f : 0.0f) << k;
    }
    // The bowl and spoon leave; Next comes 1.5 s after the spoon has left.
    ASSERT_TRUE(game().waitUntil([step] { return step->toolPhase == 2; }, 1.5));
    game().advance(0.55);
    EXPECT_EQ(step->spoon->getPosition(), design(-130, 575));
    EXPECT_EQ(step->bowlBack->getPosition(), design(-215, 407));
    EXPECT_FALSE(step->nextButton->isVisible());
    game().advance(1.5);
    EXPECT_TRUE(step->nextButton->isVisible());
    EXPECT_TRUE(inputOn(step));
    game().advance(0.5);
    game().tap(step->nextButton);
    EXPECT_FALSE(step->nextButton->isEnabled());
    game().advance(1.0);
    EXPECT_EQ(game().sceneName(), "Egg_Muffin_4");
}

INSTANTIATE_TEST_SUITE_P(Screens, EggMuffinStep3Test, kitchenScreens(), screenName);

}  // namespace
