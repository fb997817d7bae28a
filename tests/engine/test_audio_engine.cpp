/*
 * Checks what the audio engine reports about the requests made to it: the state of the music, the
 * loops still active, the full history of effects and the trace lines. Each test builds its own
 * engine, so nothing carries over from one test to the next. Inside a test the order counts,
 * because later expectations rest on the state that earlier calls left behind.
 */
#include "engine/audio_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/clock.h"
#include "trace_capture.h"

using engine::AudioEngine;

namespace {

const char* kMusic = "music_bg_sound_country_related.mp3";

// The background, foreground and sound-switch paths resume a paused track rather than restart
// it, so a paused track still counts as playing; only a stop ends that.
TEST(AudioEngineTest, MusicCountsAsPlayingFromTheFirstPlayUntilStoppedEvenWhilePaused) {
    // One row is a call and the state expected right after it. act is a plain function pointer, so
    // the lambdas in the table cannot capture anything and get the engine as their argument.
    struct Step {
        const char* what;
        void (*act)(AudioEngine&);
        bool playing;
        bool paused;
    };
    // All rows run on one engine, so each starts from the state the row before it left; moving or
    // dropping a row changes what later rows must expect. Paused is expected only together with
    // playing.
    const Step steps[] = {
        {"before any play", [](AudioEngine&) {}, false, false},
        {"pause before any play", [](AudioEngine& a) { a.pauseMusic(); }, false, false},
        {"play", [](AudioEngine& a) { a.playMusic(kMusic, true); }, true, false},
        {"pause", [](AudioEngine& a) { a.pauseMusic(); }, true, true},
        {"pause again", [](AudioEngine& a) { a.pauseMusic(); }, true, true},
        {"resume", [](AudioEngine& a) { a.resumeMusic(); }, true, false},
        {"pause then stop", [](AudioEngine& a) { a.pauseMusic(); a.stopMusic(); }, false, false},
        {"resume after stop", [](AudioEngine& a) { a.resumeMusic(); }, false, false},
        {"play again", [](AudioEngine& a) { a.playMusic(kMusic, true); }, true, false},
    };
    AudioEngine audio;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(audio);
        EXPECT_EQ(audio.isMusicPlaying(), step.playing);
        EXPECT_EQ(audio.isMusicPaused(), step.paused);
    }
    EXPECT_EQ(audio.musicFile(), kMusic);
    EXPECT_TRUE(audio.musicLooping());
}

TEST(AudioEngineTest, EffectsAreRecordedAndStopAllClearsTheLoops) {
    AudioEngine audio;
    const int tap = audio.playEffect("main panel tap.mp3");
    const int fry = audio.playEffect("fry.mp3", true);
    const int stir = audio.playEffect("stir the batter.mp3", true);
    EXPECT_NE(tap, fry);
    EXPECT_NE(fry, stir);
    // The tap was not started as a loop, so only the fry and stir effects count. The size is
    // asserted because the next line reads element 0, the loop that was started first.
    ASSERT_EQ(audio.activeLoops().size(), 2u);
    EXPECT_EQ(audio.activeLoops()[0].file, "fry.mp3");

    audio.stopAllEffects();
    EXPECT_TRUE(audio.activeLoops().empty());
    EXPECT_EQ(audio.stopAllCount(), 1);
    // Stopping everything does not block later loops: the list goes from 2 to 0 and then to 1.
    audio.playEffect("fry.mp3", true);
    EXPECT_EQ(audio.activeLoops().size(), 1u);

    // Tap, fry, stir and the second fry make four.
    ASSERT_EQ(audio.effectRequests().size(), 4u);  // the record of what was asked stays whole
    const AudioEngine::EffectRequest& first = audio.effectRequests()[0];
    EXPECT_EQ(first.file, "main panel tap.mp3");
    EXPECT_FALSE(first.loop);
    EXPECT_EQ(first.id, tap);
    // Equal times need a clock that stands still between the request and this check, so no frame
    // may be run inside this test.
    EXPECT_EQ(first.time, engine::now());

    audio.pauseAllEffects();
    EXPECT_TRUE(audio.effectsPaused());
    EXPECT_EQ(audio.pauseAllCount(), 1);
    audio.resumeAllEffects();
    EXPECT_FALSE(audio.effectsPaused());
}

TEST(AudioEngineTest, RequestsAreTraced) {
    TraceCapture capture;
    AudioEngine audio;
    audio.playEffect("playSound.mp3");
    audio.playEffect("fry.mp3", true);
    audio.stopAllEffects();
    audio.setEffectsVolume(0.0f);
    audio.playMusic(kMusic, true);
    audio.setMusicVolume(0.4f);
    audio.pauseMusic();
    audio.resumeMusic();
    // Sound and music requests are traced under separate tags, each in the order of the calls.
    // Only looping requests end in "loop", and the volume 0.0f is written as "0".
    EXPECT_EQ(capture.texts("sound"), (std::vector<std::string>{"effect playSound.mp3", "effect fry.mp3 loop",
                                                                "stop all effects", "effects volume 0"}));
    EXPECT_EQ(capture.texts("music"), (std::vector<std::string>{std::string("play ") + kMusic + " loop",
                                                                "volume 0.4", "pause", "resume"}));
    // An exact float comparison works here because the same literal, 0.4f, goes in and is expected
    // back.
    EXPECT_EQ(audio.musicVolume(), 0.4f);
    EXPECT_EQ(audio.effectsVolume(), 0.0f);
}

}  // namespace
