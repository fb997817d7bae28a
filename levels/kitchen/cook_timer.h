#pragma once
#include <functional>
#include <vector>

#include "engine/sprite.h"
#include "levels/frame/level_frame.h"

// The cooking wait on the stove (omelet step 2: the omelet sets; corn-flakes step 1: the
// chocolate melts): a tick every 0.5 s, the first 0.5 s after the start; the pan's content
// changes its picture at fixed ticks; at the last tick the timer stops itself and, after a
// success burst in the pan's front picture, the step goes on. It has no cancel path.
namespace kitchen {

struct CookPicture {
    int tick;
    const char* picture;
};

struct CookTimerRow {
    const char* tickName;  // the step's tick operation
    int lastTick;
    std::vector<CookPicture> pictures;
    bool steam;  // shown from the first tick, gone at the last
};

class CookTimer {
public:
    // cookTicks (omelet step 2, never reset) or timerCount (corn-flakes step 1, reset by the
    // step's hand-over).
    int ticks = 0;

    // StartAction: ticks on the step layer; `content` changes picture, `steam` (may be null)
    // shows, the burst goes into `panFront` at (half its width + 100, half its height), and
    // `then` runs 1.1 s after it.
    void start(LevelFrame& step, const CookTimerRow& row, engine::Sprite* content, engine::Node* steam,
               engine::Node* panFront, std::function<void()> then);
    bool running() const;

    static constexpr float kTickSeconds = 0.5f;
    static constexpr float kBurstDelay = 0.3f;
    static constexpr float kThenDelay = 1.1f;
    static constexpr float kBurstOffsetX = 100.0f;

private:
    void tick();

    LevelFrame* step_ = nullptr;
    const CookTimerRow* row_ = nullptr;
    engine::Sprite* content_ = nullptr;
    engine::Node* steam_ = nullptr;
    engine::Node* panFront_ = nullptr;
    std::function<void()> then_;
};

}  // namespace kitchen
