// The whole omelet played headless without screenshots, as the runner's default demo plays it
// (launch, title screen, dish selection, the five steps, the photo screen): how many times
// faster than real time the game runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/bare_baseline.h"
#include "engine/menu.h"
#include "tools/driver/session.h"
#include "tools/runner/omelet_demo.h"

namespace {

// The demo's player narrates on standard output; the benchmark's table stays readable.
class QuietStdout {
public:
    QuietStdout() : saved_(::dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
    }
    ~QuietStdout() {
        std::fflush(stdout);
        if (saved_ < 0) return;
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved_;
};

// Empty when the omelet reached its photo screen, else what it did not reach.
std::string playTheOmelet(driver::Session& session) {
    const bool titleReady = session.waitUntil(
        [&session] {
            const auto* menu = dynamic_cast<const engine::Menu*>(session.find("titleMenu"));
            return session.sceneName() == "Splash" && menu && menu->isEnabled() && session.isShown("playSprite");
        },
        30.0);
    if (!titleReady) return "the title screen";
    session.tap(session.find("playSprite"));
    if (!session.waitUntil([&session] { return session.sceneName() == "LevelSelect"; }, 10.0))
        return "the dish selection";
    return runner::playOmeletDemo(session, [](const std::string&) {});
}

double threadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// x_real_time is what a user sees; x_cpu_time (the frame thread's own time) holds on a busy
// machine too.
void BM_HeadlessOmelet(benchmark::State& state) {
    double simulated = 0;
    const double cpuStart = threadCpuSeconds();
    const bench::Clock::time_point start = bench::Clock::now();
    for (auto _ : state) {
        QuietStdout quiet;
        driver::Session session;
        const std::string missed = playTheOmelet(session);
        if (!missed.empty()) {
            state.SkipWithError(("the omelet did not reach " + missed).c_str());
            break;
        }
        simulated += session.time();
    }
    const double real = bench::secondsSince(start);
    const double cpu = threadCpuSeconds() - cpuStart;
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = real > 0 ? simulated / real : 0.0;
    state.counters["x_cpu_time"] = cpu > 0 ? simulated / cpu : 0.0;
}
BENCHMARK(BM_HeadlessOmelet)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
