// The whole omelet from the launch: the title, the dish selection, the five steps played
// through the touch dispatch as a player would (the runner's omelet demo script,
// tools/runner/demos/omelet.txt), and the photo screen showing the photo of the finished
// dish, on a 4:3 and on a wide screen.
#include <algorithm>

#include "dish_end_to_end.h"

namespace {

using OmeletDishTest = DishEndToEndTest;

TEST_P(OmeletDishTest, FromTheLaunchThroughTheFiveStepsToThePhotoOfTheDish) {
    ASSERT_TRUE(playFromLaunch("omelet"));
    EXPECT_EQ(game().texts("scene"),
              (std::vector<std::string>{"Splash", "LevelSelect", "Omelet_Level1", "Omelet_Level2", "Omelet_Level3",
                                        "Omelet_Level4", "Omelet_Level5", "Certificate"}));
    // The table-ware chosen in step 4, and the photo frame up.
    const runner::ParseResult checks = runner::parseGameScript(
        "expect state FoodIndex 1\n"
        "expect state SelectedPlate 3\n"
        "expect state SelectedGlass 3\n"
        "expect state SelectedSpoon 1\n"
        "expect visible photoFrame\n");
    ASSERT_TRUE(checks.errors.empty());
    EXPECT_TRUE(player->play(checks.commands)) << out.str();

    // The decorated omelet at its on-screen size, and the photo of the visible area.
    const float baseScale = std::min(GetParam().width / 1024, GetParam().height / 768);
    const engine::Image omelet = picture("GeneratedRenderTexture1.png");
    EXPECT_EQ(omelet.width, static_cast<int>(601 * baseScale));
    EXPECT_EQ(omelet.height, static_cast<int>(401 * baseScale));
    expectThePhotoShown();
}

INSTANTIATE_TEST_SUITE_P(Screens, OmeletDishTest, endToEndScreens(), screenName);

}  // namespace
