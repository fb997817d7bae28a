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
            e.fn = std::make_shared<Fn>(std::move(fn));
            e.interval = std::max(0.0f, interval);
            e.once = once;
            return;
        }
    }
    entries_.push_back(Entry{target, target->weak(), key, std::make_shared<Fn>(std::move(fn)),
                             std::max(0.0, static_cast<double>(interval)), 0.0, once, pass_, false});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (Entry& e : entries_)
        if (!e.removed && e.target == target && e.key == key) e.removed = true;
}

void Scheduler::unscheduleAll(Node* target) {
    for (Entry& e : entries_)
        if (e.target == target) e.removed = true;
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    for (const Entry& e : entries_)
        if (!e.removed && e.target == target && e.key == key) return true;
    return false;
}

std::size_t Scheduler::size() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void Scheduler::update(float dt) {
    ++pass_;
    updating_ = true;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].addedInPass >= pass_) continue;
        NodePtr target = entries_[i].targetHandle.lock();
        if (!target) {
            entries_[i].removed = true;
            continue;
        }
        if (!target->isRunning()) continue;
        std::shared_ptr<Fn> fn = entries_[i].fn;
        if (entries_[i].interval <= 0.0 && !entries_[i].once) {
            (*fn)(dt);
            continue;
        }
        entries_[i].elapsed += dt;
        int calls = 0;
        while (!entries_[i].removed && entries_[i].elapsed + kTimeEpsilon >= entries_[i].interval &&
               calls < kMaxCallsPerFrame) {
            const double interval = entries_[i].interval;
            entries_[i].elapsed -= interval;
            if (entries_[i].once) entries_[i].removed = true;
            ++calls;
            (*fn)(static_cast<float>(std::max(interval, static_cast<double>(dt))));
            if (interval <= 0.0) break;
        }
    }
    updating_ = false;
    // A dropped call-back may own a node whose destructor unschedules here: take the removed
    // entries out first, let them go once the list is whole again.
    std::vector<Entry> kept;
    std::vector<Entry> dropped;
    for (Entry& e : entries_) (e.removed ? dropped : kept).push_back(std::move(e));
    entries_.swap(kept);
}

void Scheduler::clear() {
    std::vector<Entry> old;  // let go after the list is empty (see update)
    old.swap(entries_);
}

}  // namespace engine
