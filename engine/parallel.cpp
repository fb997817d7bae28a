#include "engine/parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace engine {

void runInParallel(std::size_t count, const std::function<void(std::size_t)>& job, unsigned mostHelpers) {
    const unsigned cores = std::thread::hardware_concurrency();
    const std::size_t helpers = std::min<std::size_t>({count > 0 ? count - 1 : 0, cores > 1 ? cores - 1 : 0, mostHelpers});
    std::atomic<std::size_t> next{0};
    auto take = [&] {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) job(i);
    };
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(take);
    take();
    for (std::thread& thread : threads) thread.join();
}

}  // namespace engine
