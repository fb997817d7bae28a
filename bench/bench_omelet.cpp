// Each dish played headless without screenshots, as the runner's demo plays it (launch, title
// screen, dish selection, the dish's steps, its photo screen): how many times faster than real
// time the game runs. One benchmark per dish, BM_HeadlessDish/NAME.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bare_baseline.h"
#include "tools/driver/session.h"
#include "tools/runner/dish_demos.h"
#include "tools/runner/player.h"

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

// Empty when the dish reached its photo screen, else what the demo's player printed.
std::string playTheDish(driver::Session& session, runner::EventWatch& events, const runner::DishDemo& dish,
                        const std::vector<runner::Command>& script) {
    std::ostringstream out;
    runner::PlayerOptions options;
    options.shots = false;
    runner::Player player(session, events, out, options);
    if (!runner::reachDishSelection(session, player, 30.0) || !runner::playDish(session, player, dish, script))
        return out.str();
    return {};
}

double threadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// x_real_time is what a user sees; x_cpu_time (the frame thread's own time) holds on a busy
// machine too.
void BM_HeadlessDish(benchmark::State& state, const runner::DishDemo* dish) {
    double simulated = 0;
    const double cpuStart = threadCpuSeconds();
    const bench::Clock::time_point start = bench::Clock::now();
    std::vector<runner::Command> script;
    std::vector<std::string> errors;
    if (!runner::loadDishScript(*dish, script, errors)) {
        state.SkipWithError(errors.front().c_str());
        return;
    }
    for (auto _ : state) {
        QuietStdout quiet;
        runner::EventWatch events;
        driver::SessionOptions options;
        options.onEvent = [&events](const driver::Event& event) { events.observe(event); };
        driver::Session session(options);
        const std::string missed = playTheDish(session, events, *dish, script);
        if (!missed.empty()) {
            state.SkipWithError((std::string(dish->name) + " did not reach its photo screen: " + missed).c_str());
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
const bool registered = [] {
    for (const runner::DishDemo& dish : runner::dishDemos())
        benchmark::RegisterBenchmark((std::string("BM_HeadlessDish/") + dish.name).c_str(), BM_HeadlessDish, &dish)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

}  // namespace
