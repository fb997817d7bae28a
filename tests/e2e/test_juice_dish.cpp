// The whole juice dish from the launch: the title, the dish selection (the juice unlocked by
// its video and the host's reward), the three steps played through the touch dispatch as a
// player would, and the juice's photo screen showing the photo of the finished juice, on a 4:3
// and on a wide screen.
#include "app/game_state.h"
#include "dish_end_to_end.h"

namespace {

using JuiceDishTest = DishEndToEndTest;

TEST_P(JuiceDishTest, FromTheLaunchThroughTheThreeStepsToThePhotoOfTheJuice) {
    ASSERT_TRUE(playFromLaunch("juice", true));
    for (const char* moment : {"1_cut-and-jug", "2_blended", "3_poured-with-straw", "3_drunk", "photo"})
        EXPECT_TRUE(game().fileExists(std::string("juice_") + moment + ".png")) << moment;
    EXPECT_EQ(game().texts("scene"),
              (std::vector<std::string>{"Splash", "LevelSelect", "Juice_Level1", "Juice_Level2", "Juice_Level3", "LastScreen"}));
    EXPECT_EQ(gameState.FoodIndex, 5);
    EXPECT_EQ(gameState.SelecetedFruitIndex, 1);
    expectThePhotoShown();
}

INSTANTIATE_TEST_SUITE_P(Screens, JuiceDishTest, endToEndScreens(), screenName);

}  // namespace
