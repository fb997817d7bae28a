// The whole fried-egg dish from the dish selection: the mould chosen (a locked one, unlocked
// by a watched video), the two steps played through the touch dispatch as a player would (the
// runner's demo player), and the photo screen showing the photo of the plate, on a 4:3 and on
// a wide screen.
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
#include "tools/driver/dish_pick.h"
#include "tools/driver/fryegg_play.h"

namespace {

class FryEggDishTest : public GameTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.visibleSize = GetParam();
        return options;
    }
};

TEST_P(FryEggDishTest, FromTheDishSelectionThroughBothStepsToThePhotoOfThePlate) {
    ASSERT_TRUE(game().waitUntil([this] {
        const auto* menu = dynamic_cast<const engine::Menu*>(game().find("titleMenu"));
        return game().sceneName() == "Splash" && menu && menu->isEnabled() && game().isShown("playSprite");
    }, 30.0));
    game().tap(game().find("playSprite"));

    std::vector<std::string> moments;
    auto moment = [&](const std::string& what) { moments.push_back(what); };
    std::string failure;
    ASSERT_TRUE(driver::pickDish(game(), 3, failure)) << failure;
    ASSERT_TRUE(driver::fryegg_play::playStep1(game(), failure, moment, 4)) << failure;
    ASSERT_TRUE(driver::fryegg_play::playStep2(game(), failure, moment)) << failure;
    EXPECT_EQ(moments, (std::vector<std::string>{"egg and bacon plated", "eaten"}));
    EXPECT_EQ(game().texts("scene"),
              (std::vector<std::string>{"Splash", "LevelSelect", "FryEgg_Level1", "FryEgg_Level2", "Certificate"}));
    EXPECT_EQ(gameState.FoodIndex, 4);
    EXPECT_EQ(gameState.selectedShape, 4);
    EXPECT_EQ(gameState.loadingScreenTag, 42);
    EXPECT_TRUE(game().missingAssets().empty()) << game().missingAssets().front();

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

INSTANTIATE_TEST_SUITE_P(Screens, FryEggDishTest, ::testing::Values(engine::Size(1024, 768), engine::Size(1280, 720)),
                         [](const ::testing::TestParamInfo<engine::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
