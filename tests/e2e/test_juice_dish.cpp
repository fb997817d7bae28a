// The whole juice dish from the launch: the title, the dish selection (the juice unlocked by a
// watched video), the three steps played through the touch dispatch as a player would, and
// the juice's photo screen showing the photo of the finished juice, on a 4:3 and on a wide
// screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/key_value_store.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "support/game_test.h"
#include "tools/driver/juice_play.h"

namespace {

class JuiceDishTest : public GameTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.visibleSize = GetParam();
        return options;
    }
    engine::Vec2 centre(const std::string& name) { return driver::Session::centreOf(game().find(name)); }
};

TEST_P(JuiceDishTest, FromTheLaunchThroughTheThreeStepsToThePhotoOfTheJuice) {
    ASSERT_TRUE(game().waitUntil([this] {
        const auto* menu = dynamic_cast<const engine::Menu*>(game().find("titleMenu"));
        return game().sceneName() == "Splash" && menu && menu->isEnabled() && game().isShown("playSprite");
    }, 30.0));
    game().tap(game().find("playSprite"));
    ASSERT_TRUE(game().waitUntil([this] {
        const auto* bar = dynamic_cast<const engine::Menu*>(game().find("menuBar"));
        const engine::Node* screen = game().find("LevelSelect");
        return game().sceneName() == "LevelSelect" && bar && bar->isEnabled() && screen &&
               screen->getNumberOfRunningActions() == 0;
    }, 30.0));
    engine::store().setBool(stored_keys::playVideo(517), true);  // the juice's video was watched

    // The strip dragged until the juice's button is in the middle, then picked.
    const float middle = GetParam().width / 2;
    const float y = GetParam().height * 0.35f;
    for (int tries = 0; tries < 12; ++tries) {
        const float delta = middle - centre("dishButtons4").x;
        if (std::abs(delta) < 40) break;
        const float step = std::max(-1.2f * middle, std::min(1.2f * middle, delta));
        game().dragBetween({middle - step / 2, y}, {middle + step / 2, y}, 0.3);
        game().advance(0.5);
    }
    game().tap(game().find("dishButtons4"));

    std::string failure;
    std::vector<std::string> moments;
    ASSERT_TRUE(driver::juice_play::playDish(game(), failure, [&moments](const std::string& what) { moments.push_back(what); }))
        << failure;
    EXPECT_EQ(moments, (std::vector<std::string>{"cut-and-jug", "blended", "poured-with-straw", "drunk"}));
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
