#include "engine/action_manager.h"

#include <algorithm>

#include "engine/action.h"

namespace engine {

void ActionManager::add(const ActionPtr& action, Node* target) {
    if (!action || !target) return;
    entries_.push_back(Entry{action, target, target->weak(), pass_, false});
}

void ActionManager::remove(Action* action) {
    for (Entry& e : entries_) {
        if (!e.removed && e.action.get() == action) {
            e.removed = true;
            ++removedCount_;
            ActionPtr keep = e.action;
            keep->stop();
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllFromTarget(Node* target) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.removed && e.target == target) {
            e.removed = true;
            ++removedCount_;
            ActionPtr keep = e.action;
            keep->stop();
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeByTag(int tag, Node* target) {
    for (Entry& e : entries_) {
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            e.removed = true;
            ++removedCount_;
            ActionPtr keep = e.action;
            keep->stop();
            break;
        }
    }
    if (!updating_) compact();
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
    for (const Entry& e : entries_)
        if (!e.removed && e.target == target && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

int ActionManager::runningCount(const Node* target) const {
    int count = 0;
    for (const Entry& e : entries_)
        if (!e.removed && e.target == target) ++count;
    return count;
}

std::size_t ActionManager::size() const { return entries_.size() - removedCount_; }

void ActionManager::update(float dt) {
    ++pass_;
    updating_ = true;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].addedInPass >= pass_) continue;
        NodePtr target = entries_[i].targetHandle.lock();
        if (!target) {
            entries_[i].removed = true;
            ++removedCount_;
            continue;
        }
        if (!target->isRunning()) continue;
        ActionPtr action = entries_[i].action;  // the entry may move while the action runs
        if (!action->getTarget()) action->startWithTarget(target.get());
        action->step(dt);
        Entry& e = entries_[i];
        if (!e.removed && action->isDone()) {
            e.removed = true;
            ++removedCount_;
            action->stop();
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (removedCount_ == 0) return;
    // Dropping an action may destroy what its call-backs own, nodes included, and a node's
    // destructor comes back here: take the removed entries out first, let them go once the
    // list is whole again.
    std::vector<Entry> kept;
    std::vector<Entry> dropped;
    kept.reserve(entries_.size() - removedCount_);
    dropped.reserve(removedCount_);
    for (Entry& e : entries_) (e.removed ? dropped : kept).push_back(std::move(e));
    entries_.swap(kept);
    removedCount_ = 0;
}

void ActionManager::clear() {
    std::vector<Entry> old;
    old.swap(entries_);
    removedCount_ = 0;
    for (Entry& e : old) {
        e.action->stop();
    }
}

}  // namespace engine
