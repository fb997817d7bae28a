// The whole egg-muffin dish from the launch: the title, the dish selection, the five steps
// played through the touch dispatch as a player would (batter, vegetables, six cups, the oven,
// eating), and the photo screen showing the photo saved in step 5, on a 4:3 and on a wide
// screen.
#include "app/game_state.h"
#include "dish_end_to_end.h"

namespace {

using EggMuffinDishTest = DishEndToEndTest;

TEST_P(EggMuffinDishTest, FromTheLaunchThroughTheFiveStepsToThePhotoOfTheMuffin) {
    ASSERT_TRUE(playFromLaunch("eggmuffin", true));
    for (const char* moment : {"1_batter-whisked", "2_vegetables-stirred", "3_cups-filled", "4_muffins-baked", "5_eaten",
                               "photo"})
        EXPECT_TRUE(game().fileExists(std::string("eggmuffin_") + moment + ".png")) << moment;
    EXPECT_EQ(game().texts("scene"), (std::vector<std::string>{"Splash", "LevelSelect", "Egg_Muffin_1", "Egg_Muffin_2",
                                                               "Egg_Muffin_3", "Egg_Muffin_4", "Egg_Muffin_5", "Certificate"}));
    EXPECT_EQ(gameState.FoodIndex, 7);
    EXPECT_TRUE(game().missingAssets().empty());
    expectThePhotoShown();
}

INSTANTIATE_TEST_SUITE_P(Screens, EggMuffinDishTest, endToEndScreens(), screenName);

}  // namespace
