#pragma once
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

// Work split into parts that a few worker threads (started on first use, asleep between runs)
// do beside the thread that asks. Parts must not depend on each other, must not throw, and touch
// only what each is given: never nodes or anything else the frame thread owns. The caller does
// parts itself whenever none is being done for what it waits for, so work ends even when every
// worker is busy with another caller's.

// Runs job(0) .. job(count - 1) and returns when every one is done.
void runInParallel(std::size_t count, const std::function<void(std::size_t)>& job);

// The same for bands (of a picture's rows, say), handed out in order, that the caller can use
// one by one as soon as each is done.
class BandRun {
public:
    BandRun(int count, std::function<void(int band)> job);
    // Waits for every band.
    ~BandRun();
    BandRun(const BandRun&) = delete;
    BandRun& operator=(const BandRun&) = delete;

    // Returns once `band` (0 .. count - 1) is done: what it made is then visible to the caller.
    void waitFor(int band);
    void waitForAll();

private:
    friend class BandWorkers;
    // Under the workers' lock: the next band to take, or -1.
    int take();
    void waitUntil(const std::function<bool()>& ready);

    std::function<void(int)> job_;
    int count_;
    int next_ = 0;
    int finished_ = 0;
    std::vector<char> done_;
    bool posted_ = false;
};

}  // namespace engine
