// The whole omelet from the launch: the title, the dish selection, the five steps played
// through the touch dispatch as a player would (the runner's demo player), and the photo
// screen showing the photo of the finished dish, on a 4:3 and on a wide screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "support/game_test.h"
#include "tools/runner/omelet_demo.h"

namespace {

class OmeletDishTest : public GameTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.visibleSize = GetParam();
        return options;
    }
    engine::Image picture(const std::string& name) {
        std::ifstream file(game().writableFile(name), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        engine::Image image;
        EXPECT_TRUE(engine::decodeImage(bytes, image)) << name;
        return image;
    }
};

TEST_P(OmeletDishTest, FromTheLaunchThroughTheFiveStepsToThePhotoOfTheDish) {
    // The title screen, once its play button answers.
    ASSERT_TRUE(game().waitUntil([this] {
        const auto* menu = dynamic_cast<const engine::Menu*>(game().find("titleMenu"));
        return game().sceneName() == "Splash" && menu && menu->isEnabled() && game().isShown("playSprite");
    }, 30.0));
    game().tap(game().find("playSprite"));
    ASSERT_TRUE(game().waitUntil([this] { return game().sceneName() == "LevelSelect"; }, 5.0));

    const std::string missed = runner::playOmeletDemo(game(), [](const std::string&) {});
    ASSERT_EQ(missed, "");
    EXPECT_EQ(game().texts("scene"),
              (std::vector<std::string>{"Splash", "LevelSelect", "Omelet_Level1", "Omelet_Level2", "Omelet_Level3",
                                        "Omelet_Level4", "Omelet_Level5", "Certificate"}));
    EXPECT_EQ(gameState.FoodIndex, 1);
    EXPECT_EQ(gameState.SelectedPlate, 3);  // the table-ware chosen in step 4
    EXPECT_EQ(gameState.SelectedGlass, 3);
    EXPECT_EQ(gameState.SelectedSpoon, 1);

    // The decorated omelet at its on-screen size, and the photo of the visible area.
    const float baseScale = std::min(GetParam().width / 1024, GetParam().height / 768);
    const engine::Image omelet = picture("GeneratedRenderTexture1.png");
    EXPECT_EQ(omelet.width, static_cast<int>(601 * baseScale));
    EXPECT_EQ(omelet.height, static_cast<int>(401 * baseScale));
    const engine::Image photo = picture("RenderedImage.jpg");
    EXPECT_EQ(photo.width, static_cast<int>(GetParam().width));
    EXPECT_EQ(photo.height, static_cast<int>(GetParam().height));

    // The photo screen shows that photo, read from the writable folder.
    ASSERT_EQ(game().sceneName(), "Certificate");
    const auto* shown = dynamic_cast<const engine::Sprite*>(game().find("photoSprite"));
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->getTexture(), nullptr);
    EXPECT_EQ(shown->getPictureName(), game().writableFile("RenderedImage.jpg"));
    EXPECT_EQ(shown->getTexture()->width(), photo.width);
    EXPECT_TRUE(game().isShown("photoFrame"));
}

INSTANTIATE_TEST_SUITE_P(Screens, OmeletDishTest, ::testing::Values(engine::Size(1024, 768), engine::Size(1280, 720)),
                         [](const ::testing::TestParamInfo<engine::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
