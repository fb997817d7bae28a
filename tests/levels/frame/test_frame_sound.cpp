// The sound switch, the numbered effects of every step, the praise voices and the drag sound,
// against the recording audio engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/key_value_store.h"
#include "engine/random.h"
#include "frame_test.h"

namespace {

// The first test hands this track to the engine when nothing is playing, and later expects it by
// name once a step has started the music itself, so both uses must mean the same track.
constexpr const char* kMusic = "music_bg_sound_country_related.mp3";

using SoundSwitchTest = FrameTest;

// Normal picture first, then the selected one, joined so that one comparison covers both states: a
// button with only one picture swapped gives "BT_Mute.png|BT_Sound.png" and fails.
std::string pictureOf(engine::MenuItemImage* button) {
    return button->getNormalImage()->getPictureName() + "|" + button->getSelectedImage()->getPictureName();
}

// Counts the log entries that begin with "play". Callers compare a count from before with one from
// after, so starts logged earlier do no harm.
int musicPlays(driver::Session& game) {
    int plays = 0;
    for (const std::string& text : game.texts("music")) plays += text.find("play") == 0;
    return plays;
}

TEST_F(SoundSwitchTest, EnteringAStepAppliesTheStoredSetting) {
    // Sound on, music already playing (from the title screen): it goes on without a restart.
    engine::store().setBool(stored_keys::isSound, true);
    // This start must come before the count is taken, or the setup's own play would look like a
    // restart by the step.
    if (!engine::audio().isMusicPlaying()) engine::audio().playMusic(kMusic, true);
    int plays = musicPlays(game());
    LevelFrame* step = open("Omelet_Level3");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(musicPlays(game()), plays);
    EXPECT_EQ(pictureOf(step->soundButton), "BT_Sound.png|BT_Sound.png");

    // Sound on, no music: the track starts from its beginning, looped.
    engine::audio().stopMusic();
    // Silenced by hand, so the 1.0 expected below has to come from entering the step.
    engine::audio().setEffectsVolume(0.0f);
    step = open("Juice_Level2");
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(engine::audio().isMusicPlaying());
    EXPECT_EQ(engine::audio().musicFile(), kMusic);
    EXPECT_TRUE(engine::audio().musicLooping());
    EXPECT_FLOAT_EQ(engine::audio().effectsVolume(), 1.0f);

    // Sound off: music paused, effects silent, the mute picture in both states.
    engine::store().setBool(stored_keys::isSound, false);
    // The track started by the previous step is still playing here, which gives the pause
    // something to act on.
    step = open("Egg_Muffin_5");
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(engine::audio().isMusicPaused());
    EXPECT_FLOAT_EQ(engine::audio().effectsVolume(), 0.0f);
    EXPECT_EQ(pictureOf(step->soundButton), "BT_Mute.png|BT_Mute.png");
}

TEST_F(SoundSwitchTest, TheSoundButtonFlipsStoresAndResumesWhereTheMusicWasPaused) {
    engine::store().setBool(stored_keys::isSound, true);
    LevelFrame* step = open("Omelet_Level3");
    ASSERT_NE(step, nullptr);
    // The sound button is hidden while the drawer is closed and disabled while it slides, so the
    // tap below needs the drawer open and its 0.25 s slide finished.
    game().tap(step->menuButton);
    game().advance(0.25);
    const int plays = musicPlays(game());
    // Neither 0 nor 1, so a switch that muted or reset the music volume would show in the last
    // checks.
    engine::audio().setMusicVolume(0.4f);

    const std::size_t mark = effectCount();
    game().tap(step->soundButton);
    ASSERT_FALSE(effectsSince(mark).empty());
    EXPECT_EQ(effectsSince(mark).front().file, "playSound.mp3");  // before the volume drops
    EXPECT_FALSE(engine::store().getBool(stored_keys::isSound));
    EXPECT_TRUE(engine::audio().isMusicPaused());
    EXPECT_FLOAT_EQ(engine::audio().effectsVolume(), 0.0f);
    EXPECT_EQ(pictureOf(step->soundButton), "BT_Mute.png|BT_Mute.png");
    game().advance(0.45);
    EXPECT_FLOAT_EQ(step->soundButton->getScaleX(), step->baseScale);

    game().tap(step->soundButton);
    EXPECT_TRUE(engine::store().getBool(stored_keys::isSound));
    EXPECT_FALSE(engine::audio().isMusicPaused());
    EXPECT_EQ(musicPlays(game()), plays);  // resumed, not restarted
    EXPECT_FLOAT_EQ(engine::audio().effectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(engine::audio().musicVolume(), 0.4f);  // never touched by the switch
    EXPECT_EQ(pictureOf(step->soundButton), "BT_Sound.png|BT_Sound.png");
}

TEST_F(SoundSwitchTest, SwitchingOnWhenNoTrackWasEverStartedStartsIt) {
    engine::store().setBool(stored_keys::isSound, false);
    // Stopped before the step opens with the sound off, so there is no paused track to resume: the
    // handler has to start one, or the music stays silent.
    engine::audio().stopMusic();
    LevelFrame* step = open("Juice_Level1");  // unguarded, so the switch works under the note
    ASSERT_NE(step, nullptr);
    // Called directly, because a tap would need the open drawer and a menu bar that is taking
    // input.
    step->onSound(nullptr);
    EXPECT_TRUE(engine::audio().isMusicPlaying());
    EXPECT_FALSE(engine::audio().isMusicPaused());
    EXPECT_TRUE(engine::audio().musicLooping());
    EXPECT_TRUE(engine::store().getBool(stored_keys::isSound));
}

// --- numbered effects --------------------------------------------------------------------

// What DelaySound(n) does for n = 1 to 9 and 99, written as "n:file" (L looped), "n:stop",
// with "m0.4 " / "m1 " where the music volume is set first.
struct EffectRow {
    std::string step;
    // Begins with "; " because the row is appended to the two shared note entries, or with '!'
    // when it stands alone.
    const char* effects;
};

std::string requestsOf(LevelFrame* step) {
    std::string out;
    engine::AudioEngine& audio = engine::audio();
    // 0, 10 and 98 appear in no row: an effect added there by mistake would lengthen the string
    // and fail the comparison.
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 98, 99}) {
        // Reset for each number, since the one before may have changed it. The value must differ
        // from those the steps set (0.4 and 1), or the change would go unnoticed.
        audio.setMusicVolume(0.7f);
        const std::size_t mark = effectCount();
        const int stops = audio.stopAllCount();
        step->DelaySound(n);
        std::string entry;
        // to_string writes 0.4 as "0.400000", and three characters keep "0.4". Volumes that differ
        // only from the second decimal on would read the same.
        if (audio.musicVolume() != 0.7f) entry += "m" + std::to_string(audio.musicVolume()).substr(0, 3) + " ";
        for (const auto& request : effectsSince(mark)) entry += request.file + (request.loop ? "L" : "");
        // Added after the files whatever the real order was, so the string does not tell whether a
        // stop came before or after a sound.
        if (audio.stopAllCount() != stops) entry += "stop";
        if (entry.empty()) continue;
        out += (out.empty() ? "" : "; ") + std::to_string(n) + ":" + entry;
    }
    return out;
}

TEST_F(FrameTest, NumberedEffectsOfEveryStep) {
        const std::string note = "1:popup_open.mp3; 2:pop_up_close.mp3";
    const std::vector<EffectRow> rows{
        {"Omelet_Level1", "; 4:add_powder.mp3L; 5:rubbing_soap.mp3L; 99:stop"},
        {"Omelet_Level2", "; 3:pour1.mp3; 4:whoo_came.mp3; 99:stop"},
        {"Omelet_Level3", ""},
        {"Omelet_Level4", ""},
        {"Omelet_Level5", ""},
        {"BaconHam_Level1", "; 3:whoo_came.mp3; 5:fry.mp3L"},
        {"BaconHam_Level2", "; 3:whoo_came.mp3; 5:fry.mp3L"},
        {"BaconHam_Level3", "; 5:eat_sound_effect.mp3L; 99:stop"},
        {"CornFlakes_Level1", "; 3:pour1.mp3L; 4:put_sugar.mp3L; 5:take_sugar.mp3L; 6:rubbing_soap.mp3L; 7:whoo_came.mp3; "
                "9:rubbing_soap.mp3; 99:stop"},
        {"CornFlakes_Level2", "; 3:put_sugar.mp3L; 99:stop"},
        {"FryEgg_Level1", "; 3:whoo_came.mp3; 4:add_powder.mp3L; 5:crack_egg.mp3L; 6:fry.mp3L; 99:stop"},
        {"FryEgg_Level2", ""},
        {"Juice_Level1", "!1:playSound.mp3; 2:pop_up_close.mp3; 6:m0.4 maker_knife_cut.mp3L; 99:m1.0 stop"},
        {"Juice_Level2", "; 5:stir the batter.mp3L; 7:blending.mp3L; 99:m1.0 stop"},
        {"Juice_Level3", "!5:stir the batter.mp3L; 7:m0.4 drinkGlass.mp3L; 99:m1.0 stop"},
        {"Croissant_Level1", "; 3:whoo_came.mp3; 4:add_powder.mp3L; 6:pour1.mp3L; 7:yogurt.mp3; 99:stop"},
        {"Croissant_Level2", "; 3:whoo_came.mp3; 4:add_powder.mp3L; 8:maker_knife_cut.mp3; 99:stop"},
        {"Croissant_Level3", "; 8:maker_knife_cut.mp3; 99:stop"},
        {"Croissant_Level4", "; 99:stop"},
        {"Croissant_Level5", ""},
        {"Egg_Muffin_1", "; 4:add_powder.mp3L; 6:pour1.mp3L; 7:yogurt.mp3; 99:stop"},
        {"Egg_Muffin_2", "; 3:whoo_came.mp3L; 7:yogurt.mp3; 99:stop"},
        {"Egg_Muffin_3", "; 5:pour ice to cup.mp3; 99:stop"},
        {"Egg_Muffin_4", "; 99:stop"},
        {"Egg_Muffin_5", ""},
    };
    // A step added to the registry without a row here fails at once instead of going untested.
    ASSERT_EQ(rows.size(), step_registry::allSteps().size());
    for (const EffectRow& row : rows) {
        LevelFrame* step = open(row.step);
        ASSERT_NE(step, nullptr);
        // '!' marks a row without the usual note sounds; otherwise they lead the row.
        const std::string expected = row.effects[0] == '!' ? std::string(row.effects + 1) : note + row.effects;
        EXPECT_EQ(requestsOf(step), expected) << step->getName();
    }
}

TEST_F(FrameTest, StopEntryEndsEveryEffectWhoeverStartedIt) {
    LevelFrame* step = open("CornFlakes_Level1");
    ASSERT_NE(step, nullptr);
    // Loops put_sugar.mp3 through the step; the next line starts a second loop behind the step's
    // back. Both must be running before the stop, or the empty list at the end would prove
    // nothing.
    step->DelaySound(4);
    engine::audio().playEffect("fry.mp3", true);
    ASSERT_EQ(engine::audio().activeLoops().size(), 2u);
    step->DelaySound(99);
    EXPECT_TRUE(engine::audio().activeLoops().empty());
}

// --- praise voices -----------------------------------------------------------------------

TEST_F(FrameTest, PraiseVoicesArePickedByTheSeededRandomSource) {
    // The order is part of the check: a pick is an index into this list.
    const std::vector<std::string> voices{"awesome.mp3",    "fabuslous.mp3",  "fantastic.mp3",
                                          "have_so_much_funn.mp3", "impressive.mp3", "nicework.mp3",
                                          "perfect-04.mp3", "thank_kindly.mp3", "woderful.mp3"};
    LevelFrame* step = open("Croissant_Level4");
    ASSERT_NE(step, nullptr);
    // A copy taken after the step has opened, so draws made while opening are behind both
    // generators. From here each praise must use exactly one draw, or the two sequences drift
    // apart.
    engine::Random expected = engine::random();  // the same state: the same picks
    std::vector<int> counts(voices.size(), 0);
    for (int i = 0; i < 900; ++i) {
        const std::size_t mark = effectCount();
        step->onFeedBackSound();
        const auto requests = effectsSince(mark);
        ASSERT_EQ(requests.size(), 1u);
        const std::size_t pick = expected.next() % 9;
        ASSERT_EQ(requests[0].file, voices[pick]);
        EXPECT_FALSE(requests[0].loop);
        ++counts[pick];
    }
    for (std::size_t i = 0; i < voices.size(); ++i) {
        // 900 picks over nine voices average 100 each, so 61 to 139 passes.
        EXPECT_GT(counts[i], 60) << voices[i];
        EXPECT_LT(counts[i], 140) << voices[i];
    }
}

// --- drag sound -------------------------------------------------------------------------

TEST_F(FrameTest, TheDragSoundStartsAtMostOncePerLockWhileTheFingerKeepsRubbing) {
    struct Drag {
        std::string step;
        const char* file;
        // Seconds from one start of the sound to the next while the rubbing goes on.
        double lock;
    };
    for (const Drag& drag : {Drag{"BaconHam_Level2", "rubbing_soap.mp3", 0.5}, Drag{"FryEgg_Level1", "rubbing_soap.mp3", 0.5},
                             Drag{"Croissant_Level2", "roll_dough.mp3", 3.16}}) {
        LevelFrame* step = open(drag.step);
        ASSERT_NE(step, nullptr);
        SCOPED_TRACE(step->getName());
        EXPECT_EQ(step->soundBusy, 0);
        step->unschedule("checkSchedule");  // the kitchen stays still: no start hook, no tasks
        const std::size_t mark = effectCount();
        // The move handlers call soapSound(1) only while soundBusy is 0, every frame here.
        const int frames = static_cast<int>(drag.lock * 60 * 3) + 30;
        for (int frame = 0; frame < frames; ++frame) {
            if (step->soundBusy == 0) step->soapSound(1);
            game().frames(1);
        }
        const auto requests = effectsSince(mark);
        EXPECT_EQ(played(mark, drag.file), 4);  // at 0, 1, 2 and 3 lock times
        for (const auto& request : requests) EXPECT_FALSE(request.loop);
        // Guards the two indexed reads below. The list holds every effect since the mark, so
        // another sound among the first two would upset the spacing check.
        ASSERT_GE(requests.size(), 2u);
        // A start can only fall on a frame, hence the tolerance of one and a half frames: 3.16 s
        // is 189.6 frames, so the next start comes on a whole frame nearby.
        EXPECT_NEAR(requests[1].time - requests[0].time, drag.lock, 1.5 / 60);
    }
}

}  // namespace
