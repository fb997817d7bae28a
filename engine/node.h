#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <memory_resource>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Action;
class Node;
class Renderer;
class Scene;
class Texture;

// Where actions and their books are kept (frame thread only; see action.cpp).
std::pmr::memory_resource& actionMemory();

using NodePtr = std::shared_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;

constexpr int kNoTag = -1;

// Makes a node of type T, runs its init(), and gives null when init() fails.
template <class T, class... Args>
std::shared_ptr<T> makeNode(Args&&... args) {
    std::shared_ptr<T> node(new T(std::forward<Args>(args)...));
    if (!node->init()) return nullptr;
    return node;
}

// A node of the scene tree. The tree owns its children (shared ownership); code elsewhere keeps
// plain pointers, and weak handles where it must find out that a node is gone.
class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> create() { return makeNode<Node>(); }
    virtual bool init() { return true; }

    // --- tree ---
    void addChild(const NodePtr& child) { addChild(child, child ? child->localZ_ : 0, child ? child->tag_ : kNoTag); }
    void addChild(const NodePtr& child, int localZ) { addChild(child, localZ, child ? child->tag_ : kNoTag); }
    void addChild(const NodePtr& child, int localZ, int tag);
    void addChild(const NodePtr& child, int localZ, const std::string& name);
    // Removes this node from its parent and stops its actions, schedules and listeners
    // (and those of its subtree). No-op without a parent.
    void removeFromParent();
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag);  // no-op when absent
    void removeAllChildren();
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<NodePtr>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    Scene* getScene();
    NodePtr self() { return shared_from_this(); }
    std::weak_ptr<Node> weak() { return weak_from_this(); }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    // A node of a higher global z draws above every node of a lower one (popups included).
    void setGlobalZOrder(float z) {
        if (z == globalZ_) return;
        globalZ_ = z;
        ++treeVersion_;
    }
    float getGlobalZOrder() const { return globalZ_; }
    // Children in draw order: by local z, then by arrival.
    void sortChildren();
    // Changes whenever a node is added or removed, changes its z or starts or stops running,
    // in any tree: what caches the draw order or the running nodes compares it.
    static std::uint64_t treeVersion() { return treeVersion_; }
    std::uint64_t arrivalOrder() const { return arrival_; }

    // --- properties ---
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Own opacity only: it does not cascade to children.
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }

    void setPosition(Vec2 position) { position_ = position; dirty_ = true; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    void setAnchorPoint(Vec2 anchor) { anchor_ = anchor; dirty_ = true; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    // Layers and scenes are placed by their lower-left corner, whatever their anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; dirty_ = true; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void setScale(float scale) { scaleX_ = scaleY_ = scale; dirty_ = true; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; dirty_ = true; }
    void setScaleX(float sx) { scaleX_ = sx; dirty_ = true; }
    void setScaleY(float sy) { scaleY_ = sy; dirty_ = true; }
    float getScale() const { return scaleX_; }  // the x scale, as for a uniformly scaled node
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float degrees) { rotation_ = degrees; dirty_ = true; }
    float getRotation() const { return rotation_; }
    virtual void setContentSize(Size size) { contentSize_ = size; dirty_ = true; }
    const Size& getContentSize() const { return contentSize_; }

    // --- geometry ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content rectangle after this node's own transform, in the parent's space.
    Rect getBoundingBox() const;
    // True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;

    // --- actions ---
    Action* runAction(const ActionPtr& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;

    // --- schedules (paused while the node is not running; gone with the node) ---
    using ScheduleFn = std::function<void(float dt)>;
    void schedule(ScheduleFn fn, const std::string& key);                  // every frame
    void schedule(ScheduleFn fn, float interval, const std::string& key);  // every interval
    void scheduleOnce(ScheduleFn fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- drawing ---
    // Draws this node's own content (not its children) with the given node-to-target transform.
    virtual void draw(Renderer& renderer, const AffineTransform& toTarget) {}
    // The picture draw() shows, if any: lets a drawing pass get every picture ready first.
    virtual Texture* shownPicture() const { return nullptr; }
    // A node that clips its subtree (drawing and hit tests) to a rectangle in its own space.
    virtual bool getClippingRect(Rect& nodeSpaceRect) const { return false; }

    // --- life cycle ---
    bool isRunning() const { return running_; }
    virtual void onEnter();   // the node starts running (with its subtree)
    virtual void onExit();    // the node stops running (with its subtree)
    virtual void cleanup();   // stops actions, schedules and listeners (with its subtree)

protected:
    // Transform parameters changed (used by subclasses that cache geometry).
    bool dirty_ = true;

private:
    friend class Director;
    friend class ActionManager;
    void detachChild(std::size_t index, bool cleanup);

    // What a running action reads and writes every frame comes first, in one cache line.
    bool running_ = false;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    bool ignoreAnchor_ = false;
    Vec2 position_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    Vec2 anchor_;
    Size contentSize_;
    Node* parent_ = nullptr;
    std::vector<NodePtr> children_;
    bool childrenSorted_ = true;
    int localZ_ = 0;
    float globalZ_ = 0.0f;
    std::uint64_t arrival_ = 0;
    int tag_ = kNoTag;
    std::string name_;
    // The action manager's orders of this node's running actions, oldest first, kept with the actions.
    std::pmr::vector<std::uint64_t> actionOrders_{&actionMemory()};
    inline static std::uint64_t treeVersion_ = 0;
};

// A full-screen container: placed by its lower-left corner, sized to the visible size.
class Layer : public Node {
public:
    Layer();
    static std::shared_ptr<Layer> create() { return makeNode<Layer>(); }
};

// The root of what runs. Named after what it shows, for logs and tests.
class Scene : public Node {
public:
    Scene();
    static std::shared_ptr<Scene> create() { return makeNode<Scene>(); }
};

// Marks the node whose action or schedule is running. When that call removes the node from the
// tree (or a node above it), the node lives on until the call has returned, so the code still
// running on it may use it; the action manager and the scheduler hold no reference otherwise.
class RunningTarget {
public:
    explicit RunningTarget(Node* target) : previous_(current_) { current_ = target; }
    ~RunningTarget() {
        current_ = previous_;
        if (kept_ && !current_) releaseKept();
    }
    RunningTarget(const RunningTarget&) = delete;
    RunningTarget& operator=(const RunningTarget&) = delete;

    // Called when `leaving` leaves its parent.
    static void keepIfInside(Node* leaving);

private:
    static void releaseKept();

    inline static Node* current_ = nullptr;
    inline static NodePtr kept_;  // let go when the outermost call returns
    Node* previous_;
};

// The pictures of the visible subtree under `root`, parents first (a picture shown twice is
// listed twice): what a drawing pass can get ready before it draws them one by one.
std::vector<Texture*> shownPictures(Node* root);

// Calls fn on node and every descendant, parents first, children in draw order.
void visitTree(Node* node, const std::function<void(Node*)>& fn);
// The same for a look that changes nothing (fn must not change any tree): children in the
// order they are kept, none of them copied or held.
void inspectTree(Node* node, const std::function<void(Node*)>& fn);

}  // namespace engine
