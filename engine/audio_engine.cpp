/*
 * Each request updates the stored state and writes a trace line. Music is two flags, started and
 * paused, moved by play, pause, resume and stop. Effects go into a log that keeps growing, and
 * looping ones also into a second list that a stop-all or end empties.
 */
#include "engine/audio_engine.h"

#include <algorithm>
#include <charconv>

#include "engine/clock.h"
#include "engine/trace.h"

namespace engine {
namespace {

std::string volumeText(float volume) {
    char buffer[32];
    // Writes the shortest text that reads back as the same float, whatever the locale: 0.5 gives
    // "0.5". No terminating zero is written, so the end comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, volume);
    return std::string(buffer, result.ptr);
}

float clampVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

void AudioEngine::playMusic(const std::string& file, bool loop) {
    musicFile_ = file;
    musicLoop_ = loop;
    musicStarted_ = true;
    musicPaused_ = false;
    trace("music", "play " + file + (loop ? " loop" : ""));
}

void AudioEngine::pauseMusic() {
    // Paused implies started: without music the flag stays clear, though the request is still
    // traced.
    if (musicStarted_) musicPaused_ = true;
    trace("music", "pause");
}

void AudioEngine::resumeMusic() {
    musicPaused_ = false;
    trace("music", "resume");
}

void AudioEngine::stopMusic() {
    musicStarted_ = false;
    musicPaused_ = false;
    trace("music", "stop");
}

void AudioEngine::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    // The clamped value is traced: asking for 1.5 gives "volume 1".
    trace("music", "volume " + volumeText(musicVolume_));
}

int AudioEngine::playEffect(const std::string& file, bool loop, float /*pitch*/, float /*pan*/,
                            float /*gain*/) {
    EffectRequest request;
    request.file = file;
    request.loop = loop;
    request.time = now();
    request.id = nextId_++;
    effects_.push_back(request);
    if (loop) loops_.push_back(request);
    trace("sound", "effect " + file + (loop ? " loop" : ""));
    return request.id;
}

void AudioEngine::stopAllEffects() {
    // The request log and the paused flag stay as they are.
    loops_.clear();
    ++stopAllCount_;
    trace("sound", "stop all effects");
}

void AudioEngine::pauseAllEffects() {
    effectsPaused_ = true;
    ++pauseAllCount_;
    trace("sound", "pause all effects");
}

void AudioEngine::resumeAllEffects() {
    effectsPaused_ = false;
    ++resumeAllCount_;
    trace("sound", "resume all effects");
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    trace("sound", "effects volume " + volumeText(effectsVolume_));
}

void AudioEngine::end() {
    musicStarted_ = false;
    musicPaused_ = false;
    loops_.clear();
    trace("sound", "end");
}

}  // namespace engine
