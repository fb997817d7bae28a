#include "engine/task_queue.h"

#include <utility>

namespace engine {

void TaskQueue::post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

void TaskQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(tasks_);
    }
    // Run unlocked, so a task may post (for the next call) without deadlocking.
    for (auto& task : batch) task();
}

bool TaskQueue::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.empty();
}

}  // namespace engine
