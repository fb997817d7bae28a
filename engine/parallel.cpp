#include "engine/parallel.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {

namespace {
// A part that throws ends the process, on whichever thread it runs (as on a plain thread), rather
// than leaving its run waiting for it.
void runPart(const std::function<void(int)>& job, int part) noexcept { job(part); }
}  // namespace

// The worker threads, kept until the process ends. One run at a time is posted to them; a run
// started meanwhile is done by its caller alone.
class BandWorkers {
public:
    static constexpr int kMostWorkers = 3;

    static BandWorkers& shared() {
        static BandWorkers* const workers = new BandWorkers;  // never destroyed: threads wait on it
        return *workers;
    }

    std::mutex mutex;
    std::condition_variable work;      // a posted run has a band to take
    std::condition_variable progress;  // a band was done
    BandRun* posted = nullptr;
    int count = 0;

private:
    BandWorkers() {
        const unsigned cores = std::thread::hardware_concurrency();
        count = std::min<int>(kMostWorkers, cores > 1 ? int(cores) - 1 : 0);
        for (int i = 0; i < count; ++i) std::thread([this] { serve(); }).detach();
    }

    void serve() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            work.wait(lock, [this] { return posted && posted->next_ < posted->count_; });
            BandRun* run = posted;
            const int band = run->take();
            lock.unlock();
            runPart(run->job_, band);
            lock.lock();
            // The run lives until every band it handed out is marked done.
            run->done_[std::size_t(band)] = 1;
            ++run->finished_;
            progress.notify_all();
        }
    }
};

BandRun::BandRun(int count, std::function<void(int)> job)
    : job_(std::move(job)), count_(std::max(count, 0)), done_(std::size_t(count_), 0) {
    if (count_ < 2) return;
    BandWorkers& workers = BandWorkers::shared();
    if (workers.count == 0) return;
    {
        std::lock_guard<std::mutex> lock(workers.mutex);
        if (workers.posted) return;
        workers.posted = this;
        posted_ = true;
    }
    workers.work.notify_all();
}

BandRun::~BandRun() {
    waitForAll();
    if (!posted_) return;
    BandWorkers& workers = BandWorkers::shared();
    std::lock_guard<std::mutex> lock(workers.mutex);
    workers.posted = nullptr;
}

int BandRun::take() { return next_ < count_ ? next_++ : -1; }

void BandRun::waitFor(int band) {
    if (band < 0 || band >= count_) return;
    waitUntil([this, band] { return done_[std::size_t(band)] != 0; });
}

void BandRun::waitForAll() {
    waitUntil([this] { return finished_ == count_; });
}

void BandRun::waitUntil(const std::function<bool()>& ready) {
    BandWorkers& workers = BandWorkers::shared();
    std::unique_lock<std::mutex> lock(workers.mutex);
    while (!ready()) {
        const int band = take();
        if (band < 0) {
            workers.progress.wait(lock);
            continue;
        }
        lock.unlock();
        runPart(job_, band);
        lock.lock();
        done_[std::size_t(band)] = 1;
        ++finished_;
    }
}

void runInParallel(std::size_t count, const std::function<void(std::size_t)>& job) {
    BandRun run(int(count), [&job](int part) { job(std::size_t(part)); });
}

}  // namespace engine
