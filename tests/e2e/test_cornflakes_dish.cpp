// The whole corn-flakes dish from the launch: the title, the dish selection (the dish unlocked
// by its video and the host's reward), both steps played through the touch dispatch as a
// player would (the runner's demo, tools/runner/dish_demos.h), and the photo screen showing
// the photo of the bowl, on a 4:3 and on a wide screen.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "support/game_test.h"
#include "tools/runner/dish_demos.h"
#include "tools/runner/player.h"

namespace {

class CornFlakesDishTest : public GameTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.visibleSize = GetParam();
        options.onEvent = [this](const driver::Event& event) { events.observe(event); };
        return options;
    }

    mutable runner::EventWatch events;
    std::ostringstream out;
};

TEST_P(CornFlakesDishTest, FromTheLaunchThroughBothStepsToThePhotoOfTheBowl) {
    const runner::DishDemo* cornFlakes = runner::findDishDemo("cornflakes");
    ASSERT_NE(cornFlakes, nullptr);
    runner::PlayerOptions options;
    options.shots = false;
    runner::Player player(game(), events, out, options);
    ASSERT_TRUE(runner::reachDishSelection(game(), player, 30.0)) << out.str();
    ASSERT_TRUE(runner::playDish(game(), player, *cornFlakes, {})) << out.str();
    EXPECT_NE(out.str().find("demo: watch the video that unlocks the dish"), std::string::npos) << out.str();
    EXPECT_EQ(game().texts("scene"),
              (std::vector<std::string>{"Splash", "LevelSelect", "CornFlakes_Level1", "CornFlakes_Level2", "Certificate"}));
    EXPECT_EQ(gameState.FoodIndex, 3);

    std::ifstream file(game().writableFile("RenderedImage.jpg"), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    engine::Image photo;
    ASSERT_TRUE(engine::decodeImage(bytes, photo));
    EXPECT_EQ(photo.width, static_cast<int>(GetParam().width));
    EXPECT_EQ(photo.height, static_cast<int>(GetParam().height));
    const auto* shown = dynamic_cast<const engine::Sprite*>(game().find("photoSprite"));
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->getTexture(), nullptr);
    EXPECT_EQ(shown->getPictureName(), game().writableFile("RenderedImage.jpg"));
}

INSTANTIATE_TEST_SUITE_P(Screens, CornFlakesDishTest, ::testing::Values(engine::Size(1024, 768), engine::Size(1280, 720)),
                         [](const ::testing::TestParamInfo<engine::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
