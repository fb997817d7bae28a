// The application object's hooks as the embedder calls them.
#include <gtest/gtest.h>

#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/key_value_store.h"
#include "support/game_test.h"

namespace {

class GameApplicationTest : public GameTest {};

TEST_F(GameApplicationTest, LaunchSetsUpTheViewAndRunsTheTitleScene) {
    const engine::Director& director = engine::director();
    const engine::GLContextAttrs attrs = director.glContextAttrs();
    EXPECT_EQ((std::vector<int>{attrs.red, attrs.green, attrs.blue, attrs.alpha, attrs.depth, attrs.stencil}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));
    EXPECT_TRUE(director.hasView());
    EXPECT_EQ(director.viewTitle(), "My Game");
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_EQ(director.getAnimationInterval(), static_cast<double>(0.016666668f));
    EXPECT_EQ(game().sceneName(), "Splash");
    EXPECT_EQ(game().texts("scene"), std::vector<std::string>{"Splash"});
}

TEST_F(GameApplicationTest, BackgroundStopsTheFramesAndPausesAllSound) {
    engine::audio().playMusic("music_bg_sound_country_related.mp3", true);
    game().background();
    EXPECT_FALSE(engine::director().isAnimating());
    EXPECT_TRUE(engine::audio().isMusicPaused());
    EXPECT_TRUE(engine::audio().effectsPaused());
    const std::uint64_t frames = game().frameCount();
    game().advance(1);
    EXPECT_EQ(game().frameCount(), frames);  // nothing runs while in the background
}

// The foreground hook follows "isSound" as it is at that moment; paused effects stay paused.
struct ForegroundCase {
    const char* name;
    bool soundOn;
    bool musicStarted;
    bool expectPlaying;
    bool expectPaused;
    int expectPlays;  // "music play" requests after the foreground
};

class ForegroundTest : public GameTest, public ::testing::WithParamInterface<ForegroundCase> {};

TEST_P(ForegroundTest, RestartsFramesAndFollowsTheSoundSetting) {
    const ForegroundCase& c = GetParam();
    engine::store().setBool("isSound", c.soundOn);
    if (c.musicStarted) engine::audio().playMusic("music_bg_sound_country_related.mp3", true);
    game().background();
    const std::size_t playsBefore = game().texts("music").size();
    game().foreground();

    EXPECT_TRUE(engine::director().isAnimating());
    EXPECT_EQ(engine::audio().isMusicPlaying(), c.expectPlaying);
    EXPECT_EQ(engine::audio().isMusicPaused(), c.expectPaused);
    int plays = 0;
    const std::vector<std::string> music = game().texts("music");
    for (std::size_t i = playsBefore; i < music.size(); ++i) plays += music[i] == "play music_bg_sound_country_related.mp3 loop";
    EXPECT_EQ(plays, c.expectPlays);
    EXPECT_EQ(engine::audio().resumeAllCount(), 0);
    EXPECT_TRUE(engine::audio().effectsPaused());
}

INSTANTIATE_TEST_SUITE_P(
    GameApplication, ForegroundTest,
    ::testing::Values(ForegroundCase{"SoundOnResumesTheMusic", true, true, true, false, 0},
                      ForegroundCase{"SoundOnStartsTheMusicWhenNoneWasPlaying", true, false, true, false, 1},
                      ForegroundCase{"SoundOffKeepsTheMusicPaused", false, true, true, true, 0}),
    [](const ::testing::TestParamInfo<ForegroundCase>& each) { return std::string(each.param.name); });

}  // namespace
