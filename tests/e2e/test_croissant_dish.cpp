// The whole croissant dish from the launch: the title, the dish selection (the dish unlocked
// behind its video), the five steps played through the touch dispatch as a player would (the
// runner's demo player), and the photo screen showing the photo of the served dish, on a 4:3
// and on a wide screen.
#include "app/game_state.h"
#include "dish_end_to_end.h"
#include "engine/engine.h"
#include "engine/key_value_store.h"

namespace {

using CroissantDishTest = DishEndToEndTest;

TEST_P(CroissantDishTest, FromTheDishSelectionThroughFiveStepsToThePhotoOfTheServedDish) {
    ASSERT_TRUE(playFromLaunch("croissant", true));
    EXPECT_EQ(momentsShot("croissant"), (std::vector<std::string>{"1_dough-mixed", "2_dough-cut", "3_croissants-shaped",
                                                                  "4_baked", "5_served", "5_eaten", "photo"}));
    EXPECT_EQ(game().texts("scene"),
              (std::vector<std::string>{"Splash", "LevelSelect", "Croissant_Level1", "Croissant_Level2", "Croissant_Level3",
                                        "Croissant_Level3", "Croissant_Level4", "Croissant_Level5", "Certificate"}));
    EXPECT_EQ(gameState.FoodIndex, 6);
    EXPECT_TRUE(engine::store().getBool("V4VC_PlayVideo518"));  // the dish was unlocked on the way
    EXPECT_EQ(gameState.SelectedPlate, 3);
    EXPECT_EQ(gameState.SelectedSouce, 3);
    EXPECT_TRUE(game().missingAssets().empty());
    expectThePhotoShown();
}

INSTANTIATE_TEST_SUITE_P(Screens, CroissantDishTest, endToEndScreens(), screenName);

}  // namespace
