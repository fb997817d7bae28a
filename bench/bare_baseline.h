// A benchmark's bare baseline, measured in the same run: the plain operation the engine's path
// is compared with, timed over as many rounds as the benchmark ran, so that the ratio holds on
// a busy machine too.
#pragma once
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdint>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU seconds of the calling thread, and of every thread of the process: unlike the wall
// clock, they do not count the time the thread waits for a core on a busy machine.
inline double cpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
inline double threadCpuSeconds() { return cpuSeconds(CLOCK_THREAD_CPUTIME_ID); }
inline double processCpuSeconds() { return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }

// Seconds per call of `body`, over `calls` calls (at least one).
template <class Body>
double secondsPerCall(std::int64_t calls, Body&& body) {
    if (calls < 1) calls = 1;
    const Clock::time_point start = Clock::now();
    for (std::int64_t i = 0; i < calls; ++i) body();
    return secondsSince(start) / static_cast<double>(calls);
}

// The counters every comparison prints: the engine's time per item, the bare time per item
// (both in nanoseconds) and how many times the bare time the engine takes.
inline void reportAgainstBare(benchmark::State& state, double engineSecondsPerItem, double bareSecondsPerItem) {
    state.counters["ns"] = engineSecondsPerItem * 1e9;
    state.counters["bare_ns"] = bareSecondsPerItem * 1e9;
    state.counters["x_bare"] = bareSecondsPerItem > 0 ? engineSecondsPerItem / bareSecondsPerItem : 0.0;
}

}  // namespace bench
