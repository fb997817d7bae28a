// The sound switch the sound buttons share, and how the title screen's and the dish
// selection's buttons bring the music back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "engine/audio_engine.h"
#include "engine/key_value_store.h"
#include "engine/menu.h"
#include "screens/screen_test.h"

namespace {

using scene_helpers::MusicOnSoundOn;

constexpr const char* kPlay = "play music_bg_sound_country_related.mp3 loop";

// What the audio module was asked from `mark` on: the music requests and the effects volume.
std::vector<std::string> audioRequestsSince(const driver::Session& game, std::size_t mark) {
    std::vector<std::string> out;
    const std::vector<driver::Event> events = game.events();
    for (std::size_t i = mark; i < events.size(); ++i) {
        const driver::Event& e = events[i];
        if (e.category == "music" || (e.category == "sound" && e.text.rfind("effects volume", 0) == 0))
            out.push_back(e.text);
    }
    return out;
}

std::string pictureOf(engine::MenuItemImage* button) {
    return button->getNormalImage()->getPictureName() + "|" + button->getSelectedImage()->getPictureName();
}

class SoundToggleTest : public GameTest {
protected:
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.launch = false;  // no screen plays music of its own
        return options;
    }
};

struct SwitchOnRow {
    const char* name;
    MusicOnSoundOn music;
    bool trackPaused;  // false: no track was ever started
    std::vector<std::string> requests;
};

TEST_F(SoundToggleTest, SwitchingOnBringsTheMusicBackAsAsked) {
    const std::vector<SwitchOnRow> rows{
        {"restart a paused track", MusicOnSoundOn::restart, true, {kPlay, "effects volume 1"}},
        {"restart, no track yet", MusicOnSoundOn::restart, false, {kPlay, "effects volume 1"}},
        {"resume or start a paused track", MusicOnSoundOn::resumeOrStart, true, {"resume", "effects volume 1"}},
        {"resume or start, no track yet", MusicOnSoundOn::resumeOrStart, false, {kPlay, "effects volume 1"}},
        {"resume a paused track", MusicOnSoundOn::resumeThenStartIfNone, true, {"resume", "effects volume 1"}},
        {"resume, then start when no track yet", MusicOnSoundOn::resumeThenStartIfNone, false,
         {"resume", "effects volume 1", kPlay}},
    };
    engine::AudioEngine& audio = engine::audio();
    auto button = scene_helpers::menuItem("BT_Sound.png", "soundButton", nullptr);
    for (const SwitchOnRow& row : rows) {
        SCOPED_TRACE(row.name);
        audio.stopMusic();
        if (row.trackPaused) {
            audio.playMusic(scene_helpers::kBackgroundMusic, true);
            audio.pauseMusic();
        }
        engine::store().setBool(stored_keys::isSound, false);

        const std::size_t mark = game().events().size();
        scene_helpers::toggleStoredSoundSetting(button.get(), "BT_Sound.png", "BT_Mute.png", row.music);
        EXPECT_EQ(audioRequestsSince(game(), mark), row.requests);
        EXPECT_TRUE(audio.isMusicPlaying());
        EXPECT_FALSE(audio.isMusicPaused());
        EXPECT_TRUE(engine::store().getBool(stored_keys::isSound));
        EXPECT_EQ(pictureOf(button.get()), "BT_Sound.png|BT_Sound.png");

        // Off again, the same whatever brings the music back.
        const std::size_t offMark = game().events().size();
        scene_helpers::toggleStoredSoundSetting(button.get(), "BT_Sound.png", "BT_Mute.png", row.music);
        EXPECT_EQ(audioRequestsSince(game(), offMark), (std::vector<std::string>{"pause", "effects volume 0"}));
        EXPECT_TRUE(audio.isMusicPaused());
        EXPECT_FALSE(engine::store().getBool(stored_keys::isSound, true));
        EXPECT_EQ(pictureOf(button.get()), "BT_Mute.png|BT_Mute.png");
    }
}

// Off, then on again while the track is paused: the title screen plays it from its start,
// the dish selection resumes it.
class SoundButtonTest : public ScreenTest {
protected:
    std::vector<std::string> secondPressRequests() {
        tapNode("soundButton");
        EXPECT_TRUE(engine::audio().isMusicPaused());
        game().advance(0.5);  // the pulse
        const std::size_t mark = game().events().size();
        tapNode("soundButton");
        EXPECT_TRUE(engine::store().getBool(stored_keys::isSound));
        return audioRequestsSince(game(), mark);
    }
};

TEST_F(SoundButtonTest, TheTitleScreenRestartsTheMusic) {
    playTo(13.7);  // the intro has brought the button in and turned touches on
    EXPECT_EQ(secondPressRequests(), (std::vector<std::string>{kPlay, "effects volume 1"}));
}

TEST_F(SoundButtonTest, TheDishSelectionResumesTheMusic) {
    engine::store().setInt(stored_keys::isScrollTime, 6);  // no scroll demonstration
    ASSERT_TRUE(game().go("onLevelSelect"));
    tapNode("menuButton");
    game().advance(0.25);  // the drawer is open
    EXPECT_EQ(secondPressRequests(), (std::vector<std::string>{"resume", "effects volume 1"}));
}

}  // namespace
