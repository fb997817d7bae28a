#include "engine/scheduler.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
// A short interval fires at most this often in one frame.
constexpr int kMaxCallsPerFrame = 16;
}  // namespace

void Scheduler::schedule(Node* target, const std::string& key, Fn fn, float interval, bool once) {
    if (!target || !fn) return;
    for (Entry& e : entries_) {
        if (!e.removed && e.target == target && e.key == key) {
            // Scheduling a key again changes its timing and keeps its place. A new holder, not an
            // assignment into the old one: the old call-back may be the one running right now.
            if (updating_) replaced_.push_back(std::move(e.fn));
            e.fn = std::make_shared<Fn>(std::move(fn));
            e.interval = std::max(0.0f, interval);
            e.once = once;
            return;
        }
    }
    entries_.push_back(Entry{target, key, std::make_shared<Fn>(std::move(fn)),
                             std::max(0.0, static_cast<double>(interval)), 0.0, once, false});
}

void Scheduler::markRemoved(Entry& entry) {
    entry.removed = true;
    ++removedCount_;
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (Entry& e : entries_)
        if (!e.removed && e.target == target && e.key == key) markRemoved(e);
}

void Scheduler::unscheduleAll(Node* target) {
    for (Entry& e : entries_)
        if (!e.removed && e.target == target) markRemoved(e);
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    for (const Entry& e : entries_)
        if (!e.removed && e.target == target && e.key == key) return true;
    return false;
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Entries scheduled during the pass come after `count`: they are first called next time.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].removed) continue;
        Node* target = entries_[i].target;
        if (!target->isRunning()) continue;
        Fn& fn = *entries_[i].fn;  // stays alive while it runs (replaced_), whatever the list does
        RunningTarget running(target);
        if (entries_[i].interval <= 0.0 && !entries_[i].once) {
            fn(dt);
            continue;
        }
        entries_[i].elapsed += dt;
        int calls = 0;
        while (!entries_[i].removed && entries_[i].elapsed + kTimeEpsilon >= entries_[i].interval &&
               calls < kMaxCallsPerFrame) {
            const double interval = entries_[i].interval;
            entries_[i].elapsed -= interval;
            if (entries_[i].once) markRemoved(entries_[i]);
            ++calls;
            fn(static_cast<float>(std::max(interval, static_cast<double>(dt))));
            if (interval <= 0.0) break;
        }
    }
    updating_ = false;
    // A dropped call-back may own a node whose destructor unschedules here: take the removed
    // entries out first, let them go once the list is whole again.
    std::vector<std::shared_ptr<Fn>> dropped;
    dropped.swap(replaced_);
    if (removedCount_ == 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed) {
            dropped.push_back(std::move(entries_[i].fn));
            continue;
        }
        if (kept != i) entries_[kept] = std::move(entries_[i]);
        ++kept;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    removedCount_ = 0;
}

void Scheduler::clear() {
    if (updating_) {  // the running pass still walks the list: it drops them when it ends
        for (Entry& e : entries_)
            if (!e.removed) markRemoved(e);
        return;
    }
    std::vector<Entry> old;  // let go after the list is empty (see update)
    old.swap(entries_);
    removedCount_ = 0;
}

}  // namespace engine
