// The whole juice dish from the launch: the title, the dish selection (the juice unlocked by
// its video and the host's reward), the three steps played through the touch dispatch as a
// player would (the runner's demo, tools/runner/dish_demos.h), and the juice's photo screen
// showing the photo of the finished juice, on a 4:3 and on a wide screen.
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

class JuiceDishTest : public GameTest, public ::testing::WithParamInterface<engine::Size> {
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

TEST_P(JuiceDishTest, FromTheLaunchThroughTheThreeStepsToThePhotoOfTheJuice) {
    const runner::DishDemo* juice = runner::findDishDemo("juice");
    ASSERT_NE(juice, nullptr);
    runner::PlayerOptions options;
    options.shots = true;
    options.outDir = game().writablePath();
    runner::Player player(game(), events, out, options);
    ASSERT_TRUE(runner::reachDishSelection(game(), player, 30.0)) << out.str();
    ASSERT_TRUE(runner::playDish(game(), player, *juice, {})) << out.str();
    player.finish();
    for (const char* moment : {"cut-and-jug", "blended", "poured-with-straw", "drunk"})
        EXPECT_TRUE(game().fileExists(std::string("juice_") + moment + ".png")) << moment;
    EXPECT_EQ(game().texts("scene"),
              (std::vector<std::string>{"Splash", "LevelSelect", "Juice_Level1", "Juice_Level2", "Juice_Level3", "LastScreen"}));
    EXPECT_EQ(gameState.FoodIndex, 5);
    EXPECT_EQ(gameState.SelecetedFruitIndex, 1);

    std::ifstream file(game().writableFile("RenderedImage.jpg"), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    engine::Image photo;
    ASSERT_TRUE(engine::decodeImage(bytes, photo));
    EXPECT_EQ(photo.width, static_cast<int>(GetParam().width));
    EXPECT_EQ(photo.height, static_cast<int>(GetParam().height));
    const auto* shown = dynamic_cast<const engine::Sprite*>(game().find("photoSprite"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getPictureName(), game().writableFile("RenderedImage.jpg"));
    EXPECT_TRUE(game().missingAssets().empty()) << game().missingAssets().front();
}

INSTANTIATE_TEST_SUITE_P(Screens, JuiceDishTest, ::testing::Values(engine::Size(1024, 768), engine::Size(1280, 720)),
                         [](const ::testing::TestParamInfo<engine::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
