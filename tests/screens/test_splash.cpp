// The title screen: its loading animation and intro timeline, the alternation of the
// interstitial and the web poster across visits, the quit key, play and the sound switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/audio_engine.h"
#include "engine/key_value_store.h"
#include "engine/menu.h"
#include "engine/particle_system.h"
#include "engine/skeleton.h"
#include "popups/ring_alert_extra.h"
#include "screens/splash.h"
#include "screens/screen_test.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class SplashTest : public ScreenTest {
protected:
    Splash* splash() { return node<Splash>("Splash"); }
    bool touchesOn() { return node<engine::Menu>("titleMenu")->isEnabled(); }
    int popupsOnTitle() {
        int n = 0;
        for (const engine::NodePtr& child : splash()->getChildren()) n += child->getName() == "RingAlertExtra";
        return n;
    }
};

TEST_F(SplashTest, LoadingAnimationSoundCuesAndIntroAtTheirTimes) {
    game().frames(1);
    ASSERT_EQ(game().sceneName(), "Splash");
    // t = 0 is the scene's first update, when the first cue plays.
    const std::vector<double> taps = effectTimes("main panel tap.mp3");
    ASSERT_EQ(taps.size(), 1u);
    const double t0 = taps[0];

    engine::Node* loading = node("loadingLayer");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getLocalZOrder(), Splash::loadingDrawOrder);
    auto* skeleton = node<engine::SkeletonAnimation>("loadingLayer/loadingSkeleton");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->getSkeletonFile(), "food_loading_screen.json");
    EXPECT_EQ(skeleton->getAtlasFile(), "food_loading_screen.atlas");
    ASSERT_EQ(skeleton->getPlayRequests().size(), 1u);
    EXPECT_EQ(skeleton->getPlayRequests()[0].track, 0);
    EXPECT_EQ(skeleton->getPlayRequests()[0].name, "loading_ani");
    EXPECT_FALSE(skeleton->getPlayRequests()[0].loop);
    EXPECT_FALSE(touchesOn());
    EXPECT_FALSE(game().isShown("playSprite"));

    playTo(10.95, t0);
    EXPECT_NE(node("loadingLayer"), nullptr);
    EXPECT_FALSE(splash()->isIntroStarted());
    const struct {
        const char* effect;
        std::vector<double> times;
    } cues[] = {
        {"main panel tap.mp3", {0.00, 0.41, 0.82, 1.23, 1.64, 2.05, 2.46, 2.87, 3.28}},
        {"cake_tap.mp3", {3.68}},
        {"item go woosh.mp3", {5.10, 5.60, 6.10, 6.60, 7.10, 7.60}},
        {"Char_jump.mp3", {8.10}},
    };
    for (const auto& cue : cues) {
        const std::vector<double> times = effectTimes(cue.effect);
        ASSERT_EQ(times.size(), cue.times.size()) << cue.effect;
        for (std::size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i] - t0, cue.times[i], kFrame + 1e-6) << cue.effect << " #" << i;
    }

    playTo(11.05, t0);  // the loading layer goes, the title starts to drop
    EXPECT_EQ(node("loadingLayer"), nullptr);
    EXPECT_TRUE(splash()->isIntroStarted());
    EXPECT_LT(node("titleSprite")->getPositionY(), 996 * 1.0f);

    playTo(12.45, t0);
    EXPECT_FALSE(game().isShown("playSprite"));
    EXPECT_TRUE(effectTimes("popup_story_open.mp3").empty());
    playTo(12.55, t0);  // play comes in with its sound
    EXPECT_TRUE(game().isShown("playSprite"));
    EXPECT_EQ(effectTimes("popup_story_open.mp3").size(), 1u);
    playTo(13.05, t0);  // then the sound button with the same sound
    EXPECT_EQ(effectTimes("popup_story_open.mp3").size(), 2u);

    playTo(13.45, t0);
    EXPECT_FALSE(touchesOn());
    playTo(13.55, t0);  // touches on once the more-apps button has unfolded
    EXPECT_TRUE(touchesOn());
    EXPECT_FLOAT_EQ(node("moreAppsSprite")->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(node("soundButton")->getScaleY(), 1.0f);
    EXPECT_FALSE(splash()->isQuitAllowed());

    playTo(13.8, t0);  // the title has settled
    EXPECT_FLOAT_EQ(node("titleSprite")->getPositionX(), 590);
    EXPECT_FLOAT_EQ(node("titleSprite")->getPositionY(), 519);
    EXPECT_FALSE(splash()->isQuitAllowed());
    playTo(14.05, t0);  // the info button has faded in; the quit key is allowed
    EXPECT_EQ(node("infoButton")->getOpacity(), 255);
    EXPECT_TRUE(splash()->isQuitAllowed());
}

TEST_F(SplashTest, VisitsAlternateTheInterstitialAndThePosterAlsoOffline) {
    game().frames(1);
    // Unit tests have no host: the device counts as offline.
    EXPECT_TRUE(gameState.isLoadChartBoost);  // the first visit took the poster branch, which offline shows nothing
    EXPECT_EQ(countOf(game().hostCalls(), "loadChartboost"), 0);
    EXPECT_EQ(splash()->getChildByTag(Splash::webPosterTag), nullptr);

    const int expectedCalls[] = {1, 1, 2, 2};
    for (int visit = 0; visit < 4; ++visit) {
        ASSERT_TRUE(game().go("onSplash"));
        game().advance(0.5);  // the fade
        ASSERT_EQ(game().sceneName(), "Splash");
        EXPECT_EQ(countOf(game().hostCalls(), "loadChartboost"), expectedCalls[visit]) << "visit " << visit + 2;
        EXPECT_EQ(gameState.isLoadChartBoost, visit % 2 == 1) << "visit " << visit + 2;
        EXPECT_EQ(splash()->getChildByTag(Splash::webPosterTag), nullptr);
    }
}

TEST_F(SplashTest, QuitKeyWaitsForTheIntroAndAnOpenPopup) {
    game().frames(1);
    playTo(5.0);
    game().keyBack();  // during the loading animation
    EXPECT_EQ(popupsOnTitle(), 0);

    playTo(13.7);  // touches are on, the quit key not yet
    ASSERT_TRUE(touchesOn());
    game().keyBack();
    EXPECT_EQ(popupsOnTitle(), 0);
    EXPECT_FALSE(game().hostCalled("isAvailAd"));

    playTo(14.2);
    game().keyBack();
    ASSERT_EQ(popupsOnTitle(), 1);
    EXPECT_EQ(node("RingAlertExtra")->getLocalZOrder(), 101);
    EXPECT_EQ(gameState.AlertIndexEx, RingAlertExtra::quitPopup);
    EXPECT_EQ(countOf(game().hostCalls(), "isAvailAd"), 1);
    EXPECT_FALSE(touchesOn());

    game().keyBack();  // the popup is open: touches are off
    EXPECT_EQ(popupsOnTitle(), 1);
    EXPECT_EQ(countOf(game().hostCalls(), "isAvailAd"), 1);
}

TEST_F(SplashTest, QuitYesWithAnInterstitialLeavesTheTitleToTheHostOnlyForAWhile) {
    game().frames(1);
    playTo(14.2);
    game().keyBack();
    gameState.isAvail = true;  // the host's answer to isAvailAd
    game().advance(0.5);
    tapNode("quitLeaveButton");
    ASSERT_EQ(countOf(game().hostCalls(), "setValueForCheckScreen closeApp"), 1);
    const double pressed = game().time();

    // No host closes the app here: the title stays frozen until the popup gives up.
    tapNode("playSprite");
    EXPECT_FALSE(touchesOn());
    playTo(RingAlertExtra::kHostCloseSeconds + 0.1, pressed);
    EXPECT_EQ(popupsOnTitle(), 0);
    EXPECT_TRUE(touchesOn());
    EXPECT_EQ(game().sceneName(), "Splash");

    // It answers again.
    tapNode("playSprite");
    playTo(1.1, game().time());
    EXPECT_EQ(game().sceneName(), "LevelSelect");
}

TEST_F(SplashTest, PlayLeadsToTheDishSelectionOneSecondLater) {
    game().frames(1);
    playTo(12.8);  // the play button shows, touches are still off
    tapNode("playSprite");
    EXPECT_TRUE(effectTimes("particle.mp3").empty());

    playTo(13.7);
    tapNode("playSprite");
    const double tapped = game().time();
    EXPECT_EQ(effectTimes("particle.mp3").size(), 1u);
    EXPECT_FALSE(touchesOn());
    engine::ParticleSystem* hearts = nullptr;
    for (const engine::NodePtr& child : node("playSprite")->getChildren()) {
        if (auto* system = dynamic_cast<engine::ParticleSystem*>(child.get())) hearts = system;
    }
    ASSERT_NE(hearts, nullptr);
    EXPECT_EQ(hearts->getDefinitionFile(), "Pink_Hearts.plist");
    EXPECT_EQ(hearts->getPosition(), engine::Vec2(85, 85));

    tapNode("moreAppsSprite");  // no further tap is handled
    EXPECT_FALSE(game().hostCalled("showMoreApps"));

    playTo(0.9, tapped);
    EXPECT_EQ(game().sceneName(), "Splash");
    playTo(1.1, tapped);
    EXPECT_EQ(game().sceneName(), "LevelSelect");
    EXPECT_EQ(gameState.isWebPosterLoaded, 3);
    EXPECT_EQ(gameState.indexScene, 1);
}

TEST_F(SplashTest, SoundButtonTogglesMusicEffectsAndTheStoredKey) {
    game().frames(1);
    engine::AudioEngine& audio = engine::audio();
    ASSERT_TRUE(engine::store().getBool("isSound"));
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(audio.musicFile(), "music_bg_sound_country_related.mp3");
    EXPECT_TRUE(audio.musicLooping());
    auto soundPicture = [this] { return node<engine::MenuItemImage>("soundButton")->getNormalImage()->getPictureName(); };
    EXPECT_EQ(soundPicture(), "BT_Sound.png");

    playTo(13.7);
    tapNode("soundButton");
    EXPECT_FALSE(engine::store().getBool("isSound", true));
    EXPECT_TRUE(audio.isMusicPaused());
    EXPECT_EQ(audio.effectsVolume(), 0.0f);
    EXPECT_EQ(soundPicture(), "BT_Mute.png");
    EXPECT_EQ(effectTimes("playSound.mp3").size(), 1u);

    game().advance(0.5);  // the pulse
    tapNode("soundButton");
    EXPECT_TRUE(engine::store().getBool("isSound"));
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_FALSE(audio.isMusicPaused());
    EXPECT_EQ(audio.effectsVolume(), 1.0f);
    EXPECT_EQ(soundPicture(), "BT_Sound.png");

    // A later visit with the sound off starts muted.
    game().advance(0.5);
    tapNode("soundButton");
    ASSERT_TRUE(game().go("onSplash"));
    game().advance(0.5);
    EXPECT_TRUE(audio.isMusicPaused());
    EXPECT_EQ(audio.effectsVolume(), 0.0f);
    EXPECT_EQ(soundPicture(), "BT_Mute.png");
}

}  // namespace
