#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

namespace engine {

// Per-frame, interval and one-shot callbacks bound to nodes. Called after the actions of a
// frame, in the order they were scheduled; paused while their node is not running. As with
// actions, the tree keeps the targets alive (a node unschedules itself when it goes) and a
// target removed by its own call-back outlives the call (RunningTarget in node.h).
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
    std::size_t size() const { return entries_.size() - removedCount_; }

private:
    struct Entry {
        Node* target;
        std::string key;
        std::shared_ptr<Fn> fn;
        double interval;
        double elapsed;
        bool once;
        bool removed;
    };
    void markRemoved(Entry& entry);

    std::vector<Entry> entries_;
    std::size_t removedCount_ = 0;
    bool updating_ = false;
    // Call-backs replaced while the pass runs: one of them may be the running one.
    std::vector<std::shared_ptr<Fn>> replaced_;
};

}  // namespace engine
