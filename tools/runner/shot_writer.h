#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/image.h"

namespace runner {

// Screenshots saved off the frame thread. The frame thread draws what the screen shows
// (engine::renderRunningScene) into a picture buffer of the writer's own, used again from
// shot to shot, and goes on; a few workers encode the pictures with the engine's PNG encoder,
// each picture and its file whole on one worker, taken in the order shot. The files are what a
// save on the frame thread would write, and nothing of it reaches the event log.
class ShotWriter {
public:
    ShotWriter();
    ~ShotWriter();  // writes every pending file first
    ShotWriter(const ShotWriter&) = delete;
    ShotWriter& operator=(const ShotWriter&) = delete;

    // Draws the running scene now and queues its file; false when nothing could be drawn.
    // Waits while a few shots are still being encoded, so that memory stays bounded.
    bool shoot(const std::string& path, int& width, int& height);
    // Waits until every queued file is written; returns the files that could not be, with
    // why, since the last call.
    std::vector<std::string> finish();
    // The files written so far.
    std::uint64_t written() const;

private:
    struct Job {
        std::string path;
        engine::Image picture;
    };
    void work();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::vector<engine::Image> spare_;  // buffers back from the worker
    std::vector<std::string> failures_;
    std::uint64_t written_ = 0;
    int busy_ = 0;  // workers encoding a picture
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace runner
