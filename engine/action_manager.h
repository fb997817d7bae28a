#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/node.h"

namespace engine {

// Steps every action of every running node once per frame, in the order the actions started.
// An action added during an update pass takes its first step in the next pass.
class ActionManager {
public:
    void add(const ActionPtr& action, Node* target);
    void remove(Action* action);
    void removeAllFromTarget(Node* target);
    void removeByTag(int tag, Node* target);
    Action* getByTag(int tag, const Node* target) const;
    int runningCount(const Node* target) const;
    std::size_t size() const;
    void update(float dt);
    void clear();

private:
    struct Entry {
        ActionPtr action;
        Node* target;
        std::weak_ptr<Node> targetHandle;
        std::uint64_t addedInPass;
        bool removed;
    };
    void compact();

    std::vector<Entry> entries_;
    std::uint64_t pass_ = 0;
    bool updating_ = false;
    std::size_t removedCount_ = 0;
};

}  // namespace engine
