// The whole omelet from the launch: the title, the dish selection, the five steps played
// through the touch dispatch as a player would (the runner's omelet demo script,
// tools/runner/demos/omelet.txt), and the photo screen showing the photo of the finished
// dish, on a 4:3 and on a wide screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/sprite.h"
#include "support/game_test.h"
#include "tools/runner/dish_demos.h"
#include "tools/runner/player.h"

namespace {

class OmeletDishTest : public GameTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.visibleSize = GetParam();
        options.onEvent = [this](const driver::Event& event) { events.observe(event); };
        return options;
    }
    engine::Image picture(const std::string& name) {
        std::ifstream file(game().writableFile(name), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        engine::Image image;
        EXPECT_TRUE(engine::decodeImage(bytes, image)) << name;
        return image;
    }
    // Plays script lines; the output (with any failure) when one failed.
    std::string play(runner::Player& player, const std::string& text) {
        const runner::ParseResult parsed = runner::parseGameScript(text);
        EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front();
        player.play(parsed.commands);
        return out.str();
    }

    mutable runner::EventWatch events;
    std::ostringstream out;
};

TEST_P(OmeletDishTest, FromTheLaunchThroughTheFiveStepsToThePhotoOfTheDish) {
    const runner::DishDemo* omelet = runner::findDishDemo("omelet");
    ASSERT_NE(omelet, nullptr);
    std::vector<runner::Command> script;
    std::vector<std::string> errors;
    ASSERT_TRUE(runner::loadDishScript(*omelet, script, errors)) << errors.front();
    runner::PlayerOptions options;
    options.shots = false;
    runner::Player player(game(), events, out, options);

    ASSERT_TRUE(runner::reachDishSelection(game(), player, 30.0)) << out.str();
    ASSERT_TRUE(runner::playDish(game(), player, *omelet, script)) << out.str();
    EXPECT_EQ(game().texts("scene"),
              (std::vector<std::string>{"Splash", "LevelSelect", "Omelet_Level1", "Omelet_Level2", "Omelet_Level3",
                                        "Omelet_Level4", "Omelet_Level5", "Certificate"}));
    // The table-ware chosen in step 4; the photo screen shows the photo from the writable folder.
    play(player,
         "expect state FoodIndex 1\n"
         "expect state SelectedPlate 3\n"
         "expect state SelectedGlass 3\n"
         "expect state SelectedSpoon 1\n"
         "expect visible photoFrame\n");
    EXPECT_EQ(player.failures(), 0) << out.str();

    // The decorated omelet at its on-screen size, and the photo of the visible area.
    const float baseScale = std::min(GetParam().width / 1024, GetParam().height / 768);
    const engine::Image omeletPicture = picture("GeneratedRenderTexture1.png");
    EXPECT_EQ(omeletPicture.width, static_cast<int>(601 * baseScale));
    EXPECT_EQ(omeletPicture.height, static_cast<int>(401 * baseScale));
    const engine::Image photo = picture("RenderedImage.jpg");
    EXPECT_EQ(photo.width, static_cast<int>(GetParam().width));
    EXPECT_EQ(photo.height, static_cast<int>(GetParam().height));
    const auto* shown = dynamic_cast<const engine::Sprite*>(game().find("photoSprite"));
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->getTexture(), nullptr);
    EXPECT_EQ(shown->getPictureName(), game().writableFile("RenderedImage.jpg"));
    EXPECT_EQ(shown->getTexture()->width(), photo.width);
}

INSTANTIATE_TEST_SUITE_P(Screens, OmeletDishTest, ::testing::Values(engine::Size(1024, 768), engine::Size(1280, 720)),
                         [](const ::testing::TestParamInfo<engine::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
