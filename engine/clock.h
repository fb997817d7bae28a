#pragma once
#include <cstdint>

namespace engine {

// Simulated time of the frame loop. Nothing in the engine reads the wall clock.
struct Clock {
    double seconds = 0.0;     // time at the start of the current frame
    std::uint64_t frame = 0;  // frames completed so far
};

// The clock of the running engine (a zero clock when none runs).
const Clock& clock();
double now();

}  // namespace engine
