// The whole corn-flakes dish from the launch: the title, the dish selection (the dish unlocked
// by its video and the host's reward), both steps played through the touch dispatch as a
// player would, and the photo screen showing the photo of the bowl, on a 4:3 and on a wide
// screen.
#include "app/game_state.h"
#include "dish_end_to_end.h"

namespace {

using CornFlakesDishTest = DishEndToEndTest;

TEST_P(CornFlakesDishTest, FromTheLaunchThroughBothStepsToThePhotoOfTheBowl) {
    ASSERT_TRUE(playFromLaunch("cornflakes"));
    EXPECT_NE(out.str().find("demo: watch the video that unlocks the dish"), std::string::npos) << out.str();
    EXPECT_EQ(game().texts("scene"),
              (std::vector<std::string>{"Splash", "LevelSelect", "CornFlakes_Level1", "CornFlakes_Level2", "Certificate"}));
    EXPECT_EQ(gameState.FoodIndex, 3);
    expectThePhotoShown();
}

INSTANTIATE_TEST_SUITE_P(Screens, CornFlakesDishTest, endToEndScreens(), screenName);

}  // namespace
