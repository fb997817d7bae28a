/*
 * Plays at random by rolling a number from 0 to 99 for each move: 45 in 100 are taps, 25 drags, 15
 * strokes, 10 back-key releases and 5 trips to the background. Each move is followed by a pause of
 * at least one frame. The choices come from one seeded source, so adding, dropping or reordering a
 * draw changes every later move for a given seed.
 */
#include "tools/driver/monkey.h"

#include <vector>

#include "engine/event_dispatcher.h"
#include "engine/random.h"
#include "tools/driver/session.h"

namespace driver {
namespace {

constexpr int kLongestPauseFrames = 24;
constexpr int kLongestDragFrames = 60;
constexpr int kLongestStrokeFrames = 90;
constexpr int kMostStrokePoints = 6;
// Moves in a row that may pass no game time before the run gives up.
constexpr int kStandstillLimit = 1000;

class Dice {
public:
    explicit Dice(std::uint32_t seed) : random_(seed) {}
    // 0 .. n-1.
    int below(int n) { return static_cast<int>(random_.next() % static_cast<std::uint32_t>(n)); }
    float unit() { return static_cast<float>(random_.next() >> 8) / static_cast<float>(1u << 24); }
    // Braces evaluate left to right, so x takes the first draw and y the second with every
    // compiler.
    engine::Vec2 pointOn(engine::Size screen) { return {unit() * screen.width, unit() * screen.height}; }

private:
    engine::Random random_;
};

}  // namespace

MonkeyCounts playMonkey(Session& session, double seconds, std::uint32_t seed) {
    Dice dice(seed);
    MonkeyCounts counts;
    const engine::Size screen = session.visibleSize();
    const double end = session.time() + seconds;
    int standstill = 0;
    while (session.time() < end && session.running() && standstill < kStandstillLimit) {
        const double before = session.time();
        const int roll = dice.below(100);
        if (roll < 45) {
            session.tapAt(dice.pointOn(screen));
            ++counts.taps;
        } else if (roll < 70) {
            const engine::Vec2 from = dice.pointOn(screen);
            session.dragBetween(from, dice.pointOn(screen), (1 + dice.below(kLongestDragFrames)) * kFrameSeconds);
            ++counts.drags;
        } else if (roll < 85) {
            // Two to six points: below(5) gives 0 to 4. The duration below is 5 to 90 frames.
            std::vector<engine::Vec2> points(2 + dice.below(kMostStrokePoints - 1));
            for (engine::Vec2& point : points) point = dice.pointOn(screen);
            session.strokeThrough(points, (5 + dice.below(kLongestStrokeFrames - 4)) * kFrameSeconds);
            ++counts.strokes;
        } else if (roll < 95) {
            session.keyRelease(engine::kKeyBack);
            ++counts.keys;
        } else {
            session.background();
            session.foreground();
            ++counts.trips;
        }
        session.frames(1 + dice.below(kLongestPauseFrames));
        // A single move that passes time clears the count, so only an unbroken run of 1000 stuck
        // moves ends the play.
        standstill = session.time() > before ? 0 : standstill + 1;
    }
    return counts;
}

}  // namespace driver
