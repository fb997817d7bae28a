// The whole bacon-and-ham dish from the launch: the title, the dish selection, the three steps
// played through the touch dispatch as a player would (the runner's demo player), and the
// photo screen showing the photo of the plate, on a 4:3 and on a wide screen.
#include "app/game_state.h"
#include "dish_end_to_end.h"

namespace {

using BaconHamDishTest = DishEndToEndTest;

TEST_P(BaconHamDishTest, FromTheDishSelectionThroughTheThreeStepsToThePhotoOfThePlate) {
    ASSERT_TRUE(playFromLaunch("baconham", true));
    EXPECT_EQ(momentsShot("baconham"), (std::vector<std::string>{"1_bacon-fried", "2_ham-fried", "3_eaten", "photo"}));
    EXPECT_EQ(game().texts("scene"), (std::vector<std::string>{"Splash", "LevelSelect", "BaconHam_Level1",
                                                               "BaconHam_Level2", "BaconHam_Level3", "Certificate"}));
    EXPECT_EQ(gameState.FoodIndex, 2);
    EXPECT_TRUE(game().missingAssets().empty());
    expectThePhotoShown();
}

INSTANTIATE_TEST_SUITE_P(Screens, BaconHamDishTest, endToEndScreens(), screenName);

}  // namespace
