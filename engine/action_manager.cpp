#include "engine/action_manager.h"

#include <algorithm>

#include "engine/action.h"

namespace engine {

namespace {
// Outside an update, removed places are taken out once they are this many and half the list.
constexpr std::size_t kCompactAtLeast = 64;
// How many entries ahead the update pass fetches memory.
constexpr std::size_t kLookAhead = 4;
}  // namespace

void ActionManager::add(const ActionPtr& action, Node* target) {
    if (!action || !target) return;
    entries_.push_back(Entry{action, target, nextOrder_, false, false});
    target->actionOrders_.push_back(nextOrder_);
    ++nextOrder_;
}

ActionManager::Entry* ActionManager::find(std::uint64_t order) {
    if (entries_.empty() || order < entries_.front().order || order > entries_.back().order) return nullptr;
    // Orders are whole numbers that only grow: an entry lies at most its order's distance from
    // the first entry's, and at least that less the orders taken out before it. The search
    // starts at the far end, where the entry is unless one was taken out since the first,
    // and narrows to the orders missing in between.
    const std::size_t high = static_cast<std::size_t>(std::min<std::uint64_t>(entries_.size() - 1, order - entries_.front().order));
    const std::uint64_t missing = entries_[high].order - order;
    if (missing == 0) return &entries_[high];
    const std::size_t low = missing >= high ? 0 : high - static_cast<std::size_t>(missing);
    const auto end = entries_.begin() + static_cast<std::ptrdiff_t>(high);
    auto it = std::lower_bound(entries_.begin() + static_cast<std::ptrdiff_t>(low), end, order,
                               [](const Entry& e, std::uint64_t o) { return e.order < o; });
    return it != end && it->order == order ? &*it : nullptr;
}

const ActionManager::Entry* ActionManager::find(std::uint64_t order) const {
    return const_cast<ActionManager*>(this)->find(order);
}

void ActionManager::forgetOrder(Node* target, std::uint64_t order) {
    auto& orders = target->actionOrders_;
    auto it = std::find(orders.begin(), orders.end(), order);
    if (it != orders.end()) orders.erase(it);
}

void ActionManager::removeEntry(Entry& entry, std::vector<ActionPtr>& dropped) {
    entry.removed = true;
    ++removedCount_;
    if (holding_ > 0 && !updating_) {
        entry.stopHeld = true;
        ++heldStops_;
        return;
    }
    // During an update the list keeps every action until the pass is over: one may be running.
    ActionPtr action = keepsRemoved() ? entry.action : std::move(entry.action);
    action->stop();
    if (!keepsRemoved()) dropped.push_back(std::move(action));
}

void ActionManager::remove(Action* action) {
    if (!action) return;
    std::vector<ActionPtr> dropped;  // let go last: dropping an action may destroy nodes, which come back here
    for (Entry& e : entries_) {
        if (!e.removed && e.action.get() == action) {
            forgetOrder(e.target, e.order);
            removeEntry(e, dropped);
            break;
        }
    }
    if (!keepsRemoved() && removedCount_ >= kCompactAtLeast && removedCount_ * 2 > entries_.size()) compact();
}

void ActionManager::removeAllFromTarget(Node* target) {
    if (!target || target->actionOrders_.empty()) return;
    std::vector<ActionPtr> dropped;  // let go after the loop: that may destroy nodes, which come back here
    for (std::uint64_t order : target->actionOrders_)  // a stop never comes back here
        if (Entry* e = find(order)) removeEntry(*e, dropped);
    target->actionOrders_.clear();
    if (!keepsRemoved() && removedCount_ >= kCompactAtLeast && removedCount_ * 2 > entries_.size()) compact();
}

ActionManager::HeldReleases::~HeldReleases() {
    if (manager_.holding_ == 1 && !manager_.updating_) manager_.releaseHeld();
    if (--manager_.holding_ > 0) return;
    manager_.stopHeld();  // during an update: the pass lets them go when it ends
    if (!manager_.updating_ && manager_.removedCount_ > 0) manager_.compact();
}

void ActionManager::releaseHeld() {
    // One action at a time, stopped and let go, so that each is gone through once. Letting go
    // may destroy nodes, whose removals (held too) go in the next round; the list may grow.
    while (heldStops_ > 0) {
        for (std::size_t i = 0; i < entries_.size() && heldStops_ > 0; ++i) {
            if (!entries_[i].stopHeld) continue;
            entries_[i].stopHeld = false;
            --heldStops_;
            ActionPtr action = std::move(entries_[i].action);
            action->stop();
        }
    }
}

void ActionManager::stopHeld() {
    if (heldStops_ == 0) return;
    for (Entry& e : entries_) {
        if (!e.stopHeld) continue;
        e.stopHeld = false;
        e.action->stop();
    }
    heldStops_ = 0;
}

void ActionManager::removeByTag(int tag, Node* target) {
    if (!target) return;
    for (std::uint64_t order : target->actionOrders_) {
        Entry* e = find(order);
        if (!e || e->action->getTag() != tag) continue;
        std::vector<ActionPtr> dropped;
        forgetOrder(target, order);  // the loop ends here
        removeEntry(*e, dropped);
        return;
    }
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
    if (!target) return nullptr;
    for (std::uint64_t order : target->actionOrders_) {
        const Entry* e = find(order);
        if (e && e->action->getTag() == tag) return e->action.get();
    }
    return nullptr;
}

int ActionManager::runningCount(const Node* target) const {
    return target ? static_cast<int>(target->actionOrders_.size()) : 0;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Actions added during the pass come after `count`: they take their first step next time.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kLookAhead < count) {
            // The next entries' actions and targets lie elsewhere in memory: fetch them early.
            __builtin_prefetch(entries_[i + kLookAhead].action.get());
            __builtin_prefetch(entries_[i + kLookAhead].target);
        }
        if (entries_[i].removed) continue;
        Node* target = entries_[i].target;
        if (!target->isRunning()) continue;
        Action* action = entries_[i].action.get();
        if (!action->getTarget()) action->startWithTarget(target);
        RunningTarget running(target);
        const bool done = action->step(dt);
        Entry& e = entries_[i];  // the list may have grown while the action ran
        if (!e.removed && done) {
            e.removed = true;
            ++removedCount_;
            forgetOrder(target, e.order);
            action->stop();
        }
    }
    updating_ = false;
    if (removedCount_ > 0) compact();
}

void ActionManager::compact() {
    // Dropping an action may destroy what its call-backs own, nodes included, and a node's
    // destructor comes back here: take the removed entries out first, let them go once the
    // list is whole again.
    stopHeld();
    std::vector<ActionPtr> dropped;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.removed) {
            if (e.action) dropped.push_back(std::move(e.action));
            continue;
        }
        if (kept != i) entries_[kept] = std::move(e);
        ++kept;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    removedCount_ = 0;
}

void ActionManager::clear() {
    stopHeld();
    for (Entry& e : entries_)
        if (!e.removed) e.target->actionOrders_.clear();  // live entries' targets are alive
    if (updating_) {
        // The running pass still walks the list: mark everything, drop it when the pass ends.
        for (Entry& e : entries_) {
            if (e.removed) continue;
            e.removed = true;
            ++removedCount_;
            e.action->stop();
        }
        return;
    }
    std::vector<Entry> old;
    old.swap(entries_);
    removedCount_ = 0;
    for (Entry& e : old)
        if (!e.removed) e.action->stop();
}

}  // namespace engine
