#pragma once
#include <string>
#include <vector>

namespace engine {

// The audio module. It plays nothing: it keeps the state of the music and the effects and
// records every request with the simulated time, for tests and the runner.
class AudioEngine {
public:
    struct EffectRequest {
        std::string file;
        bool loop = false;
        double time = 0.0;
        int id = 0;
    };

    // Music. "Is playing" answers true from the first play until an explicit stop, paused or not,
    // so the foreground and sound-switch paths resume rather than restart.
    void playMusic(const std::string& file, bool loop);
    void pauseMusic();
    void resumeMusic();
    void stopMusic();
    bool isMusicPlaying() const { return musicStarted_; }
    bool isMusicPaused() const { return musicPaused_; }
    const std::string& musicFile() const { return musicFile_; }
    bool musicLooping() const { return musicLoop_; }
    void setMusicVolume(float volume);
    float musicVolume() const { return musicVolume_; }

    // Effects.
    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }

    // What was asked.
    const std::vector<EffectRequest>& effectRequests() const { return effects_; }
    // Looping effects started since the last stop-all.
    const std::vector<EffectRequest>& activeLoops() const { return loops_; }
    int stopAllCount() const { return stopAllCount_; }
    int pauseAllCount() const { return pauseAllCount_; }
    int resumeAllCount() const { return resumeAllCount_; }
    bool effectsPaused() const { return effectsPaused_; }
    void end();

private:
    std::string musicFile_;
    bool musicLoop_ = false;
    bool musicStarted_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool effectsPaused_ = false;
    int nextId_ = 1;
    int stopAllCount_ = 0;
    int pauseAllCount_ = 0;
    int resumeAllCount_ = 0;
    std::vector<EffectRequest> effects_;
    std::vector<EffectRequest> loops_;
};

}  // namespace engine
