#pragma once
#include <functional>
#include <vector>

namespace engine {

// One job split into bands (rows of a picture) that a few worker threads do beside the thread
// that asked. Bands are handed out in order and must not depend on each other; a band's job
// touches pixels only (never nodes) and does not throw. The caller takes bands itself whenever
// none is being done for what it waits for, so a run finishes even with no worker free.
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
