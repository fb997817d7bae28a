#pragma once
#include <cstdint>

namespace driver {

class Session;

// What a random-play run did.
struct MonkeyCounts {
    int taps = 0, drags = 0, strokes = 0, keys = 0, trips = 0;  // trips: to the background and back
    int total() const { return taps + drags + strokes + keys + trips; }
};

// Random play for `seconds` of game time: taps, drags and strokes anywhere on the screen,
// back-key releases and trips to the background and back, with pauses of up to 0.4 s between
// them. Every choice comes from a random source of its own seeded with `seed` (the game's own
// stays as it is), so the same seed on the same game plays the same moves. The game must be
// in the foreground; it stops early when the game's clock no longer moves.
MonkeyCounts playMonkey(Session& session, double seconds, std::uint32_t seed);

}  // namespace driver
