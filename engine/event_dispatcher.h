#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {

// One finger. Locations are kept in view coordinates (origin top left) and given in world
// coordinates (origin bottom left) by getLocation().
class Touch {
public:
    Touch(int id, Vec2 viewPoint) : id_(id), start_(viewPoint), previous_(viewPoint), current_(viewPoint) {}
    int getId() const { return id_; }
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getLocationInView() const { return current_; }
    Vec2 getPreviousLocationInView() const { return previous_; }
    Vec2 getStartLocationInView() const { return start_; }
    void moveTo(Vec2 viewPoint) {
        previous_ = current_;
        current_ = viewPoint;
    }

private:
    int id_;
    Vec2 start_, previous_, current_;
};

class EventListener {
public:
    enum class Kind { TouchAllAtOnce, TouchOneByOne, Keyboard };
    explicit EventListener(Kind kind) : kind_(kind) {}
    virtual ~EventListener() = default;
    Kind kind() const { return kind_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* owner() const { return owner_; }
    bool isRegistered() const { return owner_ != nullptr; }

private:
    friend class EventDispatcher;
    Kind kind_;
    bool enabled_ = true;
    Node* owner_ = nullptr;
};

using Touches = std::vector<Touch*>;

// Hears every touch that no swallowing listener above it claimed. Never swallows.
class TouchAllAtOnceListener : public EventListener {
public:
    TouchAllAtOnceListener() : EventListener(Kind::TouchAllAtOnce) {}
    static std::shared_ptr<TouchAllAtOnceListener> create() { return std::make_shared<TouchAllAtOnceListener>(); }
    std::function<void(const Touches&)> onTouchesBegan;
    std::function<void(const Touches&)> onTouchesMoved;
    std::function<void(const Touches&)> onTouchesEnded;  // a cancelled touch arrives here too
};

// Claims a touch by answering true to its began; then gets its moves and end. A swallowing
// listener keeps what it claims from every listener below it.
class TouchOneByOneListener : public EventListener {
public:
    TouchOneByOneListener() : EventListener(Kind::TouchOneByOne) {}
    static std::shared_ptr<TouchOneByOneListener> create() { return std::make_shared<TouchOneByOneListener>(); }
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;      // a cancelled touch arrives here too
    std::function<void(Touch*)> onTouchCancelled;  // called instead of ended when set
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

private:
    bool swallow_ = false;
};

class KeyboardListener : public EventListener {
public:
    KeyboardListener() : EventListener(Kind::Keyboard) {}
    static std::shared_ptr<KeyboardListener> create() { return std::make_shared<KeyboardListener>(); }
    std::function<void(int keyCode)> onKeyPressed;
    std::function<void(int keyCode)> onKeyReleased;
};

// Common key codes (any code is passed through).
constexpr int kKeyBack = 6;
constexpr int kKeyEscape = 6;
constexpr int kKeyMenu = 15;

// Serves listeners in reverse draw order of their nodes; only listeners of nodes that run in
// the running scene hear anything.
class EventDispatcher {
public:
    // More fingers than a device reports at once: a touch that begins past them is dropped.
    static constexpr std::size_t kMostFingersDown = 10;

    void addListener(const std::shared_ptr<EventListener>& listener, Node* owner);
    void removeListener(EventListener* listener);
    void removeListenersFor(Node* owner);
    std::size_t listenerCount() const { return listeners_.size(); }

    // Input arrives here and waits for the frame's input step. A frame needs only each finger's
    // last position: a move replaces the finger's move queued since its last began or end, so
    // input queued while no frame runs (the application in the background) stays small.
    void queueTouchBegan(int id, Vec2 viewPoint);
    void queueTouchMoved(int id, Vec2 viewPoint);
    void queueTouchEnded(int id, Vec2 viewPoint);
    void queueTouchCancelled(int id, Vec2 viewPoint);
    void queueKeyPressed(int keyCode);
    void queueKeyReleased(int keyCode);
    std::size_t queuedCount() const { return queue_.size(); }  // events waiting for the next frame

    // The frame's input step. When `blocked` (a transition runs), queued input is dropped.
    void dispatchQueued(Scene* scene, bool blocked);
    void clear();
    // Forgets the touches in progress (a new scene hears only touches that begin on it).
    void forgetTouches();

    // The active touch with this id, if any.
    Touch* activeTouch(int id);

private:
    enum class Type { Began, Moved, Ended, Cancelled, KeyPressed, KeyReleased };
    struct Queued {
        Type type;
        int id;
        Vec2 point;
    };
    using Listeners = std::vector<std::shared_ptr<EventListener>>;
    // The listeners of nodes that run in `scene`, of the touch kinds or of keys, top-most first.
    Listeners orderedListeners(Scene* scene, bool keys) const;
    // The same, made once and kept while no node and no listener changed.
    std::shared_ptr<const Listeners> servingOrder(Scene* scene, bool keys);
    void listenersChanged();
    void dispatchTouch(Scene* scene, const Queued& event);
    void dispatchKey(Scene* scene, const Queued& event);

    Listeners listeners_;
    struct ServingOrder {
        std::shared_ptr<const Listeners> listeners;  // dropped as soon as a listener comes or goes
        const Scene* scene = nullptr;
        std::uint64_t treeVersion = 0;
    };
    ServingOrder touchOrder_;
    ServingOrder keyOrder_;
    std::vector<Queued> queue_;
    // Where in queue_ each finger's move waits, for the fingers whose last queued event is one.
    std::unordered_map<int, std::size_t> queuedMoves_;
    std::map<int, std::unique_ptr<Touch>> touches_;
    // Which one-by-one listeners claimed a touch.
    std::map<int, std::vector<std::weak_ptr<EventListener>>> claims_;
};

// The nodes of a scene in draw order (global z first, then tree order).
std::vector<Node*> drawOrder(Node* root);

}  // namespace engine
