/*
 * Turns queued touches and keys into listener callbacks, top-most node first. Arriving input is
 * only recorded; the frame's dispatch takes the whole queue and sends each event along a serving
 * order, cached separately for touches and keys. A Touch lives in touches_ from its began to its
 * end, and claims_ keeps under the same id the one-by-one listeners that accepted it. Callbacks
 * may add or remove listeners: a null owner_ marks a removed one in an order that is still being
 * walked.
 */
#include "engine/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

namespace {
Vec2 viewToWorld(Vec2 view) {
    // The height is read at each call, so a touch's world position follows a change of the visible
    // size. At height 768 a view y of 100 becomes 668; with no engine y is just negated.
    const float height = engineRunning() ? director().getVisibleSize().height : 0.0f;
    return {view.x, height - view.y};
}

void collectTreeOrder(Node* node, std::vector<Node*>& out) {
    // The loops below split the children at the first z that is not negative, so they must be
    // sorted. Children with z -1, 0 and 2 give the order -1, the node itself, 0, 2.
    node->sortChildren();
    const auto& kids = node->getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectTreeOrder(kids[i].get(), out);
    out.push_back(node);
    for (; i < kids.size(); ++i) collectTreeOrder(kids[i].get(), out);
}
}  // namespace

Vec2 Touch::getLocation() const { return viewToWorld(current_); }
Vec2 Touch::getPreviousLocation() const { return viewToWorld(previous_); }
Vec2 Touch::getStartLocation() const { return viewToWorld(start_); }

std::vector<Node*> drawOrder(Node* root) {
    std::vector<Node*> order;
    if (!root) return order;
    collectTreeOrder(root, order);
    // Global z lifts a node (alone, as the tree draws it) above every node of a lower global z.
    std::stable_sort(order.begin(), order.end(),
                     [](const Node* a, const Node* b) { return a->getGlobalZOrder() < b->getGlobalZOrder(); });
    return order;
}

void EventDispatcher::addListener(const std::shared_ptr<EventListener>& listener, Node* owner) {
    if (!listener || !owner) return;
    // Adding a registered listener again moves it to the new owner and to the end of the list, so
    // it is never listed twice.
    if (listener->owner_) removeListener(listener.get());
    listener->owner_ = owner;
    listeners_.push_back(listener);
    listenersChanged();
}

void EventDispatcher::removeListener(EventListener* listener) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const std::shared_ptr<EventListener>& l) { return l.get() == listener; });
    if (it == listeners_.end()) return;
    (*it)->owner_ = nullptr;
    listeners_.erase(it);
    listenersChanged();
}

void EventDispatcher::removeListenersFor(Node* owner) {
    bool removed = false;
    // Every listed listener has an owner, so clearing the field marks exactly the ones to erase,
    // and an order being walked skips them as well.
    for (auto& l : listeners_) {
        if (l->owner_ == owner) {
            l->owner_ = nullptr;
            removed = true;
        }
    }
    // With nothing removed the cached orders stay valid and are kept.
    if (!removed) return;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const std::shared_ptr<EventListener>& l) { return l->owner_ == nullptr; }),
                     listeners_.end());
    listenersChanged();
}

void EventDispatcher::listenersChanged() {
    // A listener that went is not kept alive by an order made before.
    touchOrder_ = ServingOrder{};
    keyOrder_ = ServingOrder{};
}

void EventDispatcher::queueTouchBegan(int id, Vec2 p) {
    // Later moves must get an entry of their own after this began; without the erase they would
    // overwrite a move queued before it.
    queuedMoves_.erase(id);
    queue_.push_back({Type::Began, id, p});
}

void EventDispatcher::queueTouchMoved(int id, Vec2 p) {
    // With three events queued, a finger's first move is appended at index 3 and that index
    // remembered; its next move only rewrites the point there. The indices hold because the queue
    // only grows until it is swapped out or cleared.
    auto [waiting, fresh] = queuedMoves_.try_emplace(id, queue_.size());
    if (fresh) queue_.push_back({Type::Moved, id, p});
    else queue_[waiting->second].point = p;
}

void EventDispatcher::queueTouchEnded(int id, Vec2 p) {
    queuedMoves_.erase(id);
    queue_.push_back({Type::Ended, id, p});
}

void EventDispatcher::queueTouchCancelled(int id, Vec2 p) {
    queuedMoves_.erase(id);
    queue_.push_back({Type::Cancelled, id, p});
}

void EventDispatcher::queueKeyPressed(int code) { queue_.push_back({Type::KeyPressed, code, Vec2()}); }
void EventDispatcher::queueKeyReleased(int code) { queue_.push_back({Type::KeyReleased, code, Vec2()}); }

Touch* EventDispatcher::activeTouch(int id) {
    auto it = touches_.find(id);
    return it == touches_.end() ? nullptr : it->second.get();
}

void EventDispatcher::clear() {
    // Listeners may be held elsewhere too, so they are told that they are no longer registered.
    for (auto& l : listeners_) l->owner_ = nullptr;
    listeners_.clear();
    listenersChanged();
    queue_.clear();
    queuedMoves_.clear();
    touches_.clear();
    claims_.clear();
}

// The queue is left alone: a move or end still waiting for a forgotten touch finds no active touch
// and is ignored.
void EventDispatcher::forgetTouches() {
    touches_.clear();
    claims_.clear();
}

EventDispatcher::Listeners EventDispatcher::orderedListeners(Scene* scene, bool keys) const {
    Listeners result;
    if (!scene) return result;
    Listeners candidates;
    for (const auto& l : listeners_) {
        // Without keys both touch kinds match, so they share one order and a one-by-one listener
        // can swallow a touch before an all-at-once listener below it.
        const bool matches = (l->kind() == EventListener::Kind::Keyboard) == keys;
        if (matches && l->owner_ && l->owner_->isRunning()) candidates.push_back(l);
    }
    if (candidates.empty()) return result;
    // Only the owners need their place in the draw order: a scene holds hundreds of nodes and
    // a few listeners.
    constexpr std::size_t kNotInScene = static_cast<std::size_t>(-1);
    std::unordered_map<const Node*, std::size_t> index;
    for (const auto& l : candidates) index.emplace(l->owner_, kNotInScene);
    const std::vector<Node*> order = drawOrder(scene);
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto it = index.find(order[i]);
        if (it != index.end()) it->second = i;
    }
    std::vector<std::pair<std::size_t, std::shared_ptr<EventListener>>> found;
    for (const auto& l : candidates) {
        const std::size_t at = index[l->owner_];
        // An owner that runs outside this scene's tree was not met in the draw order, so its
        // listeners are left out.
        if (at != kNotInScene) found.emplace_back(at, l);
    }
    // Top-most first; listeners of one node in the order they were added.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& f : found) result.push_back(f.second);
    return result;
}

std::shared_ptr<const EventDispatcher::Listeners> EventDispatcher::servingOrder(Scene* scene, bool keys) {
    ServingOrder& order = keys ? keyOrder_ : touchOrder_;
    if (!order.listeners || order.scene != scene || order.treeVersion != Node::treeVersion()) {
        // A new list is made instead of changing the old one, so a dispatch that still walks the
        // old list is not disturbed.
        order.listeners = std::make_shared<const Listeners>(orderedListeners(scene, keys));
        order.scene = scene;
        order.treeVersion = Node::treeVersion();
    }
    return order.listeners;
}

void EventDispatcher::dispatchQueued(Scene* scene, bool blocked) {
    std::vector<Queued> events;
    // Input queued by a callback lands in the emptied queue and waits for the next frame. The
    // remembered move positions refer to the old queue and go with it.
    events.swap(queue_);
    queuedMoves_.clear();
    for (const Queued& e : events) {
        // A began dropped here makes no Touch, so the finger stays unheard until it begins again,
        // even if input is unblocked while it is down.
        if (blocked || !scene) {
            // Touches that end while input is blocked are forgotten.
            if (e.type == Type::Ended || e.type == Type::Cancelled) {
                touches_.erase(e.id);
                claims_.erase(e.id);
            }
            continue;
        }
        if (e.type == Type::KeyPressed || e.type == Type::KeyReleased) dispatchKey(scene, e);
        else dispatchTouch(scene, e);
    }
}

void EventDispatcher::dispatchKey(Scene* scene, const Queued& e) {
    const std::shared_ptr<const Listeners> served = servingOrder(scene, true);  // held: a listener may change them
    for (const auto& l : *served) {
        if (!l->owner_ || !l->isEnabled()) continue;
        auto* keys = static_cast<KeyboardListener*>(l.get());
        if (e.type == Type::KeyPressed && keys->onKeyPressed) keys->onKeyPressed(e.id);
        if (e.type == Type::KeyReleased && keys->onKeyReleased) keys->onKeyReleased(e.id);
    }
}

void EventDispatcher::dispatchTouch(Scene* scene, const Queued& e) {
    Touch* touch = nullptr;
    if (e.type == Type::Began) {
        // An id that is already down replaces its own entry and is let through at the limit. With
        // ten fingers down, an eleventh id is dropped, and its later moves and end find no touch.
        if (!touches_.count(e.id) && touches_.size() >= kMostFingersDown) {
            log("Input: touch %d is dropped: %zu fingers are down already", e.id, touches_.size());
            return;
        }
        touches_[e.id] = std::make_unique<Touch>(e.id, e.point);
        // A reused id must not inherit the claims of the touch before it.
        claims_.erase(e.id);
        touch = touches_[e.id].get();
    } else {
        touch = activeTouch(e.id);
        if (!touch) return;  // a touch whose began never arrived
        touch->moveTo(e.point);
    }
    // Keep the touch alive even if a listener starts a new one with the same id.
    std::unique_ptr<Touch> keep;
    const bool ending = e.type == Type::Ended || e.type == Type::Cancelled;
    if (ending) {
        // The touch leaves the map before the callbacks run, so activeTouch no longer finds it
        // while its end is being served.
        keep = std::move(touches_[e.id]);
        touches_.erase(e.id);
    }
    // A copy, so the claims checked below stay those from before this event even when a callback
    // changes claims_.
    std::vector<std::weak_ptr<EventListener>> claimedBy = claims_[e.id];
    // Locking the weak pointer keeps a new listener at a destroyed one's address from passing for
    // it.
    auto claimed = [&](const EventListener* l) {
        for (const auto& w : claimedBy)
            if (auto s = w.lock(); s && s.get() == l) return true;
        return false;
    };
    // Each queued event is about one finger, so all-at-once listeners get a set of exactly one
    // touch.
    const Touches set{touch};
    const std::shared_ptr<const Listeners> served = servingOrder(scene, false);  // held: a listener may change them
    for (const auto& l : *served) {
        if (!l->owner_) continue;  // removed by an earlier listener
        if (l->kind() == EventListener::Kind::TouchOneByOne) {
            auto* one = static_cast<TouchOneByOneListener*>(l.get());
            if (e.type == Type::Began) {
                // A listener that is disabled at the began makes no claim, so enabling it later
                // does not bring it this touch.
                if (!one->isEnabled() || !one->onTouchBegan) continue;
                if (one->onTouchBegan(touch)) {
                    claims_[e.id].push_back(l);
                    if (one->isSwallowTouches()) break;
                }
                continue;
            }
            if (!claimed(one)) continue;
            // A disabled claimer is not called, but if it swallows, the touch still stops here and
            // does not leak to listeners below halfway through.
            if (one->isEnabled()) {
                if (e.type == Type::Moved) {
                    if (one->onTouchMoved) one->onTouchMoved(touch);
                } else if (e.type == Type::Cancelled && one->onTouchCancelled) {
                    one->onTouchCancelled(touch);
                } else if (one->onTouchEnded) {
                    one->onTouchEnded(touch);
                }
            }
            if (one->isSwallowTouches()) break;
            continue;
        }
        auto* all = static_cast<TouchAllAtOnceListener*>(l.get());
        if (!all->isEnabled()) continue;
        if (e.type == Type::Began && all->onTouchesBegan) all->onTouchesBegan(set);
        else if (e.type == Type::Moved && all->onTouchesMoved) all->onTouchesMoved(set);
        else if (ending && all->onTouchesEnded) all->onTouchesEnded(set);
    }
    if (ending) claims_.erase(e.id);
}

}  // namespace engine
