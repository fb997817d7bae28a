// The application object's hooks as the embedder calls them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/key_value_store.h"
#include "support/game_test.h"
#include "temp_folder.h"

namespace {

// Adds nothing to GameTest; its own type gives these tests their suite name. Each test starts with
// the game already launched.
class GameApplicationTest : public GameTest {};

// The item numbers whose unlock every launch clears.
std::vector<int> videoItems() {
    // Two separate ranges, 120 numbers in all. The gap from 101 to 500 is deliberate: the
    // first-launch test checks that its edges stay unwritten.
    std::vector<int> items;
    for (int n = 1; n <= 100; ++n) items.push_back(n);
    for (int n = 501; n <= 520; ++n) items.push_back(n);
    return items;
}

TEST_F(GameApplicationTest, LaunchSetsUpTheViewAndRunsTheTitleScene) {
    const engine::Director& director = engine::director();
    const engine::GLContextAttrs attrs = director.glContextAttrs();
    // Compared as one list, so a mismatch prints all six channel sizes together.
    EXPECT_EQ((std::vector<int>{attrs.red, attrs.green, attrs.blue, attrs.alpha, attrs.depth, attrs.stencil}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));
    EXPECT_TRUE(director.hasView());
    EXPECT_EQ(director.viewTitle(), "My Game");
    EXPECT_FALSE(director.isDisplayStats());
    // The expected value is a float widened to double. The comparison is exact, and 1.0 / 60
    // computed in double would differ in the last digits and fail.
    EXPECT_EQ(director.getAnimationInterval(), static_cast<double>(0.016666668f));
    EXPECT_EQ(game().sceneName(), "Splash");
    // One entry in the scene log also proves that no other scene ran before the title.
    EXPECT_EQ(game().texts("scene"), std::vector<std::string>{"Splash"});
}

TEST_F(GameApplicationTest, FirstLaunchWritesTheDefaultsAndCommitsThemWithTheFirstFrame) {
    engine::KeyValueStore& store = engine::store();
    EXPECT_TRUE(store.getBool("isFirstTime"));
    EXPECT_EQ(store.getInt("getPosterTurnIndex"), 1);
    EXPECT_TRUE(store.getBool("isSound"));
    for (int item : videoItems()) {
        const std::string key = "V4VC_PlayVideo" + std::to_string(item);
        // The fallback is true, so the check passes only when false was really stored; contains
        // rules out a missing key.
        EXPECT_TRUE(store.contains(key) && !store.getBool(key, true)) << key;
    }
    // Neighbours just outside both ranges, a number with a leading zero and a key without the
    // number: they catch loops that run one too far and wrongly formed keys.
    for (const char* untouched : {"V4VC_PlayVideo0", "V4VC_PlayVideo101", "V4VC_PlayVideo500", "V4VC_PlayVideo521",
                                  "V4VC_PlayVideo0515", "V4VC_VideoAdd"}) {
        EXPECT_FALSE(store.contains(untouched)) << untouched;
    }
    EXPECT_EQ(gameState.bannerAdLocation, 2);
    EXPECT_FALSE(gameState.isDebug);
    EXPECT_EQ(gameState.indexScene, 0);
    EXPECT_FALSE(engine::director().isTransitioning());  // the first title runs without a fade

    // Nothing is written to the file during the launch; the first frame commits it all.
    EXPECT_TRUE(store.dirty());
    game().frames(1);
    EXPECT_FALSE(store.dirty());
    // A second store opened on the same path reads what reached the file, not what the running
    // game holds in memory.
    const engine::KeyValueStore onDisk(store.databasePath());
    EXPECT_TRUE(onDisk.getBool("isFirstTime"));
    EXPECT_TRUE(onDisk.getBool("isSound"));
    EXPECT_EQ(onDisk.getInt("getPosterTurnIndex"), 1);
    for (int item : videoItems()) EXPECT_TRUE(onDisk.contains("V4VC_PlayVideo" + std::to_string(item))) << item;
}

// Uses plain TEST because it needs two sessions of its own on one folder, which a fixture with a
// single launched game cannot give.
TEST(GameApplicationRelaunch, SecondLaunchKeepsTheSettingsAndLocksTheVideosAgain) {
    // Declared before the sessions so that it is destroyed after them and the folder outlasts
    // both.
    TempFolder folder;
    driver::SessionOptions options;
    options.writablePath = folder.path();
    {
        driver::Session first(options);
        first.frames(1);
        // Each value differs from the first-launch default (true, 1, false), so a second launch
        // that wrote the defaults again would be noticed. Items 515 and 64 take one from each
        // range.
        engine::store().setBool("isSound", false);             // the player muted the game
        engine::store().setInt("getPosterTurnIndex", 4);       // and saw three posters
        engine::store().setBool("V4VC_PlayVideo515", true);    // and watched two videos
        engine::store().setBool("V4VC_PlayVideo64", true);
        // The changes reach the file with a frame, so one more must run before the session ends.
        first.frames(1);
    }
    driver::Session second(options);
    engine::KeyValueStore& store = engine::store();
    EXPECT_TRUE(store.getBool("isFirstTime"));
    // With true as the fallback, a lost key would read as sound on and fail here.
    EXPECT_FALSE(store.getBool("isSound", true));
    EXPECT_EQ(store.getInt("getPosterTurnIndex"), 4);
    for (int item : videoItems()) EXPECT_FALSE(store.getBool("V4VC_PlayVideo" + std::to_string(item), true)) << item;
}

TEST(GameApplicationView, AViewThatAlreadyExistsStaysInUse) {
    driver::SessionOptions options;
    // Holds the launch back so that a view can be created first; the launch must then keep that
    // view and its title.
    options.launch = false;
    driver::Session session(options);
    engine::director().createView("Host view");
    session.launch();
    EXPECT_EQ(engine::director().viewTitle(), "Host view");
}

// The orientation from the visible size; a square screen counts as portrait.
struct OrientationCase {
    const char* name;
    engine::Size size;
    int orientation;
    const char* logLine;
};

class OrientationTest : public GameTest, public ::testing::WithParamInterface<OrientationCase> {
protected:
    // Supplies the case's size before the launch, because the orientation is worked out while the
    // game starts.
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.visibleSize = GetParam().size;
        return options;
    }
};

TEST_P(OrientationTest, IsRecordedAndLogged) {
    EXPECT_EQ(gameState.deviceOrientation, GetParam().orientation);
    const std::vector<std::string> lines = game().logLines();
    int landscape = 0, portrait = 0;
    for (const std::string& line : lines) {
        // Each comparison adds 0 or 1. Requiring a sum of 1 catches both a missing line and a
        // repeated one, after which the landscape count alone tells which was logged.
        landscape += line == "Landscape";
        portrait += line == "Portrait";
    }
    EXPECT_EQ(landscape + portrait, 1);
    EXPECT_EQ(std::string(landscape ? "Landscape" : "Portrait"), GetParam().logLine);
}

// BarelyWide, one unit wider than high, and Square sit on either side of the border: 769 by 768
// gives 1, 800 by 800 gives 2.
INSTANTIATE_TEST_SUITE_P(GameApplication, OrientationTest,
                         ::testing::Values(OrientationCase{"Wide", {1024, 768}, 1, "Landscape"},
                                           OrientationCase{"BarelyWide", {769, 768}, 1, "Landscape"},
                                           OrientationCase{"Square", {800, 800}, 2, "Portrait"},
                                           OrientationCase{"Tall", {768, 1024}, 2, "Portrait"}),
                         [](const ::testing::TestParamInfo<OrientationCase>& each) {
                             return std::string(each.param.name);
                         });

TEST_F(GameApplicationTest, BackgroundStopsTheFramesAndPausesAllSound) {
    engine::audio().playMusic("music_bg_sound_country_related.mp3", true);
    game().background();
    EXPECT_FALSE(engine::director().isAnimating());
    EXPECT_TRUE(engine::audio().isMusicPaused());
    EXPECT_TRUE(engine::audio().effectsPaused());
    const std::uint64_t frames = game().frameCount();
    // Time moves on but the frame count must not.
    game().advance(1);
    EXPECT_EQ(game().frameCount(), frames);  // nothing runs while in the background
}

// The foreground hook follows "isSound" as it is at that moment; paused effects stay paused.
struct ForegroundCase {
    const char* name;
    bool soundOn;
    bool musicStarted;
    // Playing and paused are not opposites here: music that is held in the background counts as
    // both.
    bool expectPlaying;
    bool expectPaused;
    int expectPlays;  // "music play" requests after the foreground
};

class ForegroundTest : public GameTest, public ::testing::WithParamInterface<ForegroundCase> {};

TEST_P(ForegroundTest, RestartsFramesAndFollowsTheSoundSetting) {
    const ForegroundCase& c = GetParam();
    engine::store().setBool("isSound", c.soundOn);
    // Whatever the title screen did with the music, the case sets it up itself.
    if (c.musicStarted) engine::audio().playMusic("music_bg_sound_country_related.mp3", true);
    else engine::audio().stopMusic();
    game().background();
    // Remembers the length of the music log, so plays requested by the title screen or the setup
    // above are not counted.
    const std::size_t playsBefore = game().texts("music").size();
    game().foreground();

    EXPECT_TRUE(engine::director().isAnimating());
    EXPECT_EQ(engine::audio().isMusicPlaying(), c.expectPlaying);
    EXPECT_EQ(engine::audio().isMusicPaused(), c.expectPaused);
    int plays = 0;
    const std::vector<std::string> music = game().texts("music");
    for (std::size_t i = playsBefore; i < music.size(); ++i) plays += music[i] == "play music_bg_sound_country_related.mp3 loop";
    EXPECT_EQ(plays, c.expectPlays);
    // Sound must come back through the music alone; a general resume would also wake the paused
    // effects.
    EXPECT_EQ(engine::audio().resumeAllCount(), 0);
    EXPECT_TRUE(engine::audio().effectsPaused());
}

// With sound on, paused music resumes without a new play request, while silence leads to exactly
// one. With sound off the music stays paused and nothing is requested.
INSTANTIATE_TEST_SUITE_P(
    GameApplication, ForegroundTest,
    ::testing::Values(ForegroundCase{"SoundOnResumesTheMusic", true, true, true, false, 0},
                      ForegroundCase{"SoundOnStartsTheMusicWhenNoneWasPlaying", true, false, true, false, 1},
                      ForegroundCase{"SoundOffKeepsTheMusicPaused", false, true, true, true, 0}),
    [](const ::testing::TestParamInfo<ForegroundCase>& each) { return std::string(each.param.name); });

}  // namespace
