#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

namespace engine {

// Per-frame, interval and one-shot callbacks bound to nodes. Called after the actions of a
// frame, in the order they were scheduled; paused while their node is not running.
class Scheduler {
public:
    using Fn = std::function<void(float)>;
    // interval 0: every frame. once: a single call after `interval` seconds.
    void schedule(Node* target, const std::string& key, Fn fn, float interval, bool once);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void update(float dt);
    void clear();
    std::size_t size() const;

private:
    struct Entry {
        Node* target;
        std::weak_ptr<Node> targetHandle;
        std::string key;
        std::shared_ptr<Fn> fn;
        double interval;
        double elapsed;
        bool once;
        std::uint64_t addedInPass;
        bool removed;
    };
    std::vector<Entry> entries_;
    std::uint64_t pass_ = 0;
    bool updating_ = false;
};

}  // namespace engine
