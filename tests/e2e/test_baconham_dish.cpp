// The whole bacon-and-ham dish from the dish selection: the three steps played through the
// touch dispatch as a player would (the runner's demo player), and the photo screen showing
// the photo of the plate, on a 4:3 and on a wide screen.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/image.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "support/game_test.h"
#include "tools/driver/baconham_play.h"

namespace {

class BaconHamDishTest : public GameTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.visibleSize = GetParam();
        return options;
    }
};

TEST_P(BaconHamDishTest, FromTheDishSelectionThroughTheThreeStepsToThePhotoOfThePlate) {
    ASSERT_TRUE(game().waitUntil([this] {
        const auto* menu = dynamic_cast<const engine::Menu*>(game().find("titleMenu"));
        return game().sceneName() == "Splash" && menu && menu->isEnabled() && game().isShown("playSprite");
    }, 30.0));
    game().tap(game().find("playSprite"));

    std::vector<std::string> moments;
    std::string failure;
    ASSERT_TRUE(driver::baconham_play::playDish(game(), failure, [&](const std::string& what) { moments.push_back(what); }))
        << failure;
    EXPECT_EQ(moments, (std::vector<std::string>{"bacon fried", "ham fried", "eaten"}));
    EXPECT_EQ(game().texts("scene"), (std::vector<std::string>{"Splash", "LevelSelect", "BaconHam_Level1",
                                                               "BaconHam_Level2", "BaconHam_Level3", "Certificate"}));
    EXPECT_EQ(gameState.FoodIndex, 2);
    EXPECT_TRUE(game().missingAssets().empty());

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

INSTANTIATE_TEST_SUITE_P(Screens, BaconHamDishTest, ::testing::Values(engine::Size(1024, 768), engine::Size(1280, 720)),
                         [](const ::testing::TestParamInfo<engine::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
