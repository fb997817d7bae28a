// The whole fried-egg dish from the launch: the title, the dish selection, the mould chosen (a
// locked one, unlocked by a watched video), the two steps played through the touch dispatch as
// a player would, and the photo screen showing the photo of the plate, on a 4:3 and on a wide
// screen.
#include "app/game_state.h"
#include "dish_end_to_end.h"
#include "tools/driver/fryegg_play.h"

namespace {

// The demo's fried egg, but in mould 4, which is locked behind a video.
bool playInTheLockedMould(driver::Session& session, runner::Player& player) {
    std::string failure;
    const auto moment = [&session, &player](const std::string& what) {
        player.shot(runner::momentShotName("fryegg", session.sceneName(), what));
    };
    if (driver::fryegg_play::playStep1(session, failure, moment, 4) && driver::fryegg_play::playStep2(session, failure, moment))
        return true;
    player.failed(failure);
    return false;
}

using FryEggDishTest = DishEndToEndTest;

TEST_P(FryEggDishTest, FromTheDishSelectionThroughBothStepsToThePhotoOfThePlate) {
    ASSERT_TRUE(playFromLaunch(runner::DishDemo{"fryegg", nullptr, playInTheLockedMould}, true));
    EXPECT_EQ(momentsShot("fryegg"), (std::vector<std::string>{"1_egg-and-bacon-plated", "2_eaten"}));
    EXPECT_EQ(game().texts("scene"),
              (std::vector<std::string>{"Splash", "LevelSelect", "FryEgg_Level1", "FryEgg_Level2", "Certificate"}));
    EXPECT_EQ(gameState.FoodIndex, 4);
    EXPECT_EQ(gameState.selectedShape, 4);
    EXPECT_EQ(gameState.loadingScreenTag, 42);
    EXPECT_TRUE(game().missingAssets().empty()) << game().missingAssets().front();
    expectThePhotoShown();
}

INSTANTIATE_TEST_SUITE_P(Screens, FryEggDishTest, endToEndScreens(), screenName);

}  // namespace
