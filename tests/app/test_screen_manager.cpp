// Scene navigation: the globals each operation sets, the texture purge and the transition.
#include <gtest/gtest.h>

#include <string>

#include "app/game_state.h"
#include "app/screen_manager.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/texture.h"
#include "support/game_test.h"

namespace {

// A dish picture that no shell screen shows.
constexpr const char* kUnused = "omalte_pan_back.png";

struct NavigationCase {
    const char* operation;
    const char* from;  // the operation that leads to the starting screen ("" for the title)
    const char* scene;
    int indexScene;  // -1: left as it was
    int levelNumber;  // the title screen's own set-up writes 0
    bool fades;
};

class NavigationTest : public GameTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(NavigationTest, SetsItsGlobalsPurgesAndReplacesTheScene) {
    const NavigationCase& c = GetParam();
    game().frames(1);
    if (*c.from) {
        ASSERT_TRUE(game().go(c.from));
        game().advance(1);
    }
    const std::string before = game().sceneName();
    gameState.indexScene = 7;  // marks what the operation leaves alone
    gameState.LevelNumber = 3;
    engine::TextureCache& cache = engine::textureCache();
    ASSERT_NE(cache.addImage(kUnused), nullptr);  // cached, used by nothing

    ASSERT_TRUE(game().go(c.operation));  // the operation, then one frame

    EXPECT_EQ(game().sceneName(), c.scene);
    EXPECT_EQ(gameState.indexScene, c.indexScene < 0 ? 7 : c.indexScene);
    EXPECT_EQ(gameState.LevelNumber, c.levelNumber);
    EXPECT_EQ(cache.get(kUnused), nullptr);
    // The purge ran while the old scene still held its background.
    const char* oldBackground = before == "LevelSelect" ? "selection_bg.png" : "main_bg.png";
    EXPECT_NE(cache.get(oldBackground), nullptr);

    engine::Director& director = engine::director();
    EXPECT_EQ(director.isTransitioning(), c.fades);
    if (c.fades) {
        ASSERT_NE(director.outgoingScene(), nullptr);
        EXPECT_EQ(director.outgoingScene()->getName(), before);
        game().frames(13);  // a 0.25 s fade lasts 15 frames, the first of them in go()
        EXPECT_TRUE(director.isTransitioning());
        game().frames(1);
        EXPECT_FALSE(director.isTransitioning());
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScreenManager, NavigationTest,
    ::testing::Values(NavigationCase{"onLevelSelect", "", "LevelSelect", 1, 0, false},
                      NavigationCase{"onPhoto", "onLevelSelect", "Certificate", -1, 3, false},
                      NavigationCase{"onSplash", "onLevelSelect", "Splash", 0, 0, true},
                      NavigationCase{"onSplash", "", "Splash", 0, 0, true}),
    [](const ::testing::TestParamInfo<NavigationCase>& each) {
        return std::string(each.param.operation) + "From" + (*each.param.from ? each.param.from + 2 : "Splash");
    });

TEST_F(GameTest, GoToSceneReplacesAtOnceAndPurges) {
    game().frames(1);
    engine::textureCache().addImage(kUnused);
    auto scene = engine::Scene::create();
    scene->setName("Elsewhere");
    ScreenManager::goToScene(scene);
    EXPECT_EQ(engine::textureCache().get(kUnused), nullptr);
    EXPECT_EQ(game().sceneName(), "Splash");  // the replacement waits for the next frame
    game().frames(1);
    EXPECT_EQ(game().sceneName(), "Elsewhere");
    EXPECT_FALSE(engine::director().isTransitioning());
}

// The new-game icon is kept for the whole run: the global holds its own reference, so the
// purge of a later navigation keeps the picture alive.
TEST_F(GameTest, ADownloadedIconOutlivesTheSceneThatShowedItAndThePurge) {
    auto icon = engine::textureCache().addImage("web_new_game_icon.png");
    gameState.webNewGameTexture = icon;
    const engine::Texture* picture = icon.get();
    icon.reset();
    game().go("onLevelSelect");
    game().go("onSplash");
    ASSERT_NE(gameState.webNewGameTexture, nullptr);
    EXPECT_EQ(gameState.webNewGameTexture.get(), picture);
    EXPECT_EQ(gameState.webNewGameTexture->width(), 150);
}

}  // namespace
