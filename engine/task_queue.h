#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from any thread, run in posting order on the frame thread at the start of a frame.
class TaskQueue {
public:
    void post(std::function<void()> task);
    // Runs what was posted before this call; tasks posted while running wait for the next call.
    void runPending();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace engine
