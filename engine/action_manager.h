#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/node.h"

namespace engine {

// Steps every action of every running node once per frame, in the order the actions started.
// An action added during an update pass takes its first step in the next pass.
//
// The tree keeps the targets alive (a node takes its actions along when it goes), so the update
// holds no reference of its own per entry; a target removed by its own action outlives that
// step (RunningTarget in node.h). Each target knows its actions, so removing them all costs
// as many steps as it has actions, not as many as run in the whole scene.
class ActionManager {
public:
    void add(const ActionPtr& action, Node* target);
    void remove(Action* action);
    void removeAllFromTarget(Node* target);
    void removeByTag(int tag, Node* target);
    Action* getByTag(int tag, const Node* target) const;
    int runningCount(const Node* target) const;
    std::size_t size() const { return entries_.size() - removedCount_; }
    void update(float dt);
    void clear();

    // While one lives, actions removed outside an update are stopped and let go only when it
    // ends, all together in the order they started, which is the order they were made: a
    // scene's teardown then goes through its actions in one pass through memory instead of in
    // the order of its tree.
    class HeldReleases {
    public:
        explicit HeldReleases(ActionManager& manager) : manager_(manager) { ++manager_.holding_; }
        ~HeldReleases();
        HeldReleases(const HeldReleases&) = delete;
        HeldReleases& operator=(const HeldReleases&) = delete;

    private:
        ActionManager& manager_;
    };

private:
    struct Entry {
        ActionPtr action;  // let go at once when removed outside an update and held releases; the place stays till compaction
        Node* target;
        std::uint64_t order;  // when it started; entries_ stays sorted by it
        bool removed;
        bool stopHeld;  // removed under HeldReleases, not stopped yet
    };
    bool keepsRemoved() const { return updating_ || holding_ > 0; }
    // The held removals' stops, in the order the actions started (a stop never comes back here).
    void stopHeld();
    // The same, each action let go after its stop; outside an update, with releases held.
    void releaseHeld();
    Entry* find(std::uint64_t order);
    const Entry* find(std::uint64_t order) const;
    // Marks the entry removed and stops its action; outside an update and held releases its
    // action moves to `dropped`.
    void removeEntry(Entry& entry, std::vector<ActionPtr>& dropped);
    static void forgetOrder(Node* target, std::uint64_t order);
    void compact();

    std::vector<Entry> entries_;  // each target keeps the orders of its live ones (Node::actionOrders_)
    std::uint64_t nextOrder_ = 0;
    bool updating_ = false;
    int holding_ = 0;      // HeldReleases alive
    std::size_t heldStops_ = 0;  // entries with stopHeld
    std::size_t removedCount_ = 0;
};

}  // namespace engine
