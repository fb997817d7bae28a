/*
 * Hands pictures from the thread that draws to worker threads that turn them into PNG files. One
 * mutex guards the queue, the spare buffers and the counters, but drawing, encoding and file
 * writing run outside it. A buffer goes from the spares through the queue to a worker and back.
 * One condition variable serves three waits: for room, for work and for idleness.
 */
#include "tools/runner/shot_writer.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "engine/renderer.h"

namespace runner {
namespace {

// Encoding a screenshot takes longer than drawing it: a few pictures are encoded at once.
constexpr unsigned kMostWorkers = 6;
// Counts queued pictures only: with six workers busy, 14 can be held, plus the one being drawn.
constexpr std::size_t kMostPending = 8;

unsigned workerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    // 8 cores give 7, cut to 6; an unknown count, reported as 0, gives 1.
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMostWorkers);
}

}  // namespace

ShotWriter::ShotWriter() {
    for (unsigned i = workerCount(); i > 0; --i) workers_.emplace_back([this] { work(); });
}

ShotWriter::~ShotWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

bool ShotWriter::shoot(const std::string& path, int& width, int& height) {
    engine::Image picture;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return queue_.size() < kMostPending; });
        if (!spare_.empty()) {
            picture = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    // A failed draw leaves width and height untouched and returns the buffer.
    if (!engine::renderRunningScene(picture)) {
        std::lock_guard<std::mutex> lock(mutex_);
        spare_.push_back(std::move(picture));
        return false;
    }
    width = picture.width;
    height = picture.height;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back({path, std::move(picture)});
    }
    // Wakes all, since a single wake-up could reach a thread waiting for something else.
    changed_.notify_all();
    return true;
}

std::vector<std::string> ShotWriter::finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: the last jobs may still be with workers.
    changed_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
    return std::exchange(failures_, {});
}

std::uint64_t ShotWriter::written() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
}

void ShotWriter::work() {
    std::vector<std::uint8_t> png;
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Testing the queue rather than stopping_ lets the destructor's join wait for pending
        // files.
        if (queue_.empty()) return;  // stopping, with nothing left
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Raised under the lock that popped the job, so finish() can't miss it.
        ++busy_;
        lock.unlock();

        std::string failure;
        if (!engine::encodePng(job.picture, png)) {
            failure = job.path + ": the picture could not be encoded";
        } else {
            std::ofstream out(job.path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            // Closing flushes first, so a late write error still shows in the test below.
            out.close();
            if (!out) failure = "cannot write " + job.path;
        }

        lock.lock();
        --busy_;
        if (failure.empty()) ++written_;
        else failures_.push_back(failure);
        spare_.push_back(std::move(job.picture));
        changed_.notify_all();
    }
}

}  // namespace runner
