/*
 * Keeps the scene tree: parents own their children by shared pointers, and children point back
 * with a plain parent_. Entering and leaving run down the subtree, while actions, schedules and
 * listeners are handed to the director's managers with the node as their key. Removing a child
 * detaches it, makes it exit if it was running, and optionally cleans it up. Child order is sorted
 * lazily, and changes to the tree raise a shared version counter. The visits at the end differ in
 * whether they hold the nodes they pass and whether they sort.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/action_manager.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/event_dispatcher.h"
#include "engine/scheduler.h"

namespace engine {

namespace {
// One counter for all nodes; among children of equal z the one added later gets the higher number
// and sorts after the others.
std::uint64_t nextArrival = 1;
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child may outlive this node through another reference, so its plain back pointer is
    // cleared.
    for (const NodePtr& child : children_) child->parent_ = nullptr;
    if (engineRunning()) {
        Director& d = director();
        d.actionManager().removeAllFromTarget(this);
        d.scheduler().unscheduleAll(this);
        d.eventDispatcher().removeListenersFor(this);
    }
}

void Node::addChild(const NodePtr& child, int localZ, int tag) {
    if (!child || child.get() == this) return;
    // Moving from an old parent skips the clean-up, so the child's actions, schedules and
    // listeners survive the move.
    if (child->parent_) child->parent_->removeChild(child.get(), false);
    child->parent_ = this;
    child->localZ_ = localZ;
    child->tag_ = tag;
    child->arrival_ = nextArrival++;
    if (!children_.empty()) {
        const Node* last = children_.back().get();
        // The newcomer has the latest arrival, so appending breaks the order only if the last
        // child has a higher z: after 0 and 5, adding 3 needs a sort, adding 5 does not.
        if (last->localZ_ > localZ) childrenSorted_ = false;
    }
    children_.push_back(child);
    ++treeVersion_;
    // Comes last, so that onEnter() finds the child already linked into the tree.
    if (running_) child->onEnter();
}

void Node::addChild(const NodePtr& child, int localZ, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChild(child, localZ, child->tag_);
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this, true);
}

// The order matters: the child is off the list before onExit() and cleanup() run, yet parent_ is
// cleared only after them, so both can still reach the parent. The index must not be used again
// afterwards, as those calls may change the list.
void Node::detachChild(std::size_t index, bool doCleanup) {
    NodePtr child = children_[index];  // keeps it alive until we are done
    RunningTarget::keepIfInside(child.get());
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    ++treeVersion_;
    if (child->running_) child->onExit();
    if (doCleanup) child->cleanup();
    child->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool doCleanup) {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, doCleanup);
            return;
        }
    }
}

// Removes the first match in the present child order; others with the same tag stay.
void Node::removeChildByTag(int tag) {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]->tag_ == tag) {
            detachChild(i, true);
            return;
        }
    }
}

// Takes the last child and reads the size anew each time, so children added by an onExit() on the
// way are removed too.
void Node::removeAllChildren() {
    while (!children_.empty()) detachChild(children_.size() - 1, true);
}

Node* Node::getChildByTag(int tag) const {
    for (const NodePtr& child : children_)
        if (child->tag_ == tag) return child.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const NodePtr& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

Scene* Node::getScene() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(n);
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    ++treeVersion_;
    // Only marks the order as stale; the parent's next sortChildren() does the work, once for many
    // changes.
    if (parent_) parent_->childrenSorted_ = false;
}

void Node::sortChildren() {
    if (childrenSorted_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    childrenSorted_ = true;
}

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchorPts = getAnchorPointInPoints();
    float x = position_.x;
    float y = position_.y;
    // Adding the anchor offset here cancels the one taken off below when there is no scale or
    // rotation, so the lower-left corner lands on the position.
    if (ignoreAnchor_) {
        x += anchorPts.x;
        y += anchorPts.y;
    }
    const float radians = rotation_ * kDegreesToRadians;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    // Clockwise rotation in a y-up space.
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    // Puts the anchor on the position. For a 100 x 50 node with a centre anchor, scale 2 and
    // position (200, 100), the anchor is (50, 25) and the origin lands at (200 - 100, 100 - 50) =
    // (100, 50).
    t.tx = x - (t.a * anchorPts.x + t.c * anchorPts.y);
    t.ty = y - (t.b * anchorPts.x + t.d * anchorPts.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each parent's transform goes on the left, so the node's own applies first and the root's
    // last. Nothing is cached: a call walks the whole chain of ancestors.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// Gives null, without adding the action, when there is no action or the engine is not running.
Action* Node::runAction(const ActionPtr& action) {
    if (!action || !engineRunning()) return nullptr;
    director().actionManager().add(action, this);
    return action.get();
}

void Node::stopAllActions() {
    if (engineRunning()) director().actionManager().removeAllFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (engineRunning() && action) director().actionManager().remove(action);
}

void Node::stopActionByTag(int tag) {
    if (engineRunning()) director().actionManager().removeByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return engineRunning() ? director().actionManager().getByTag(tag, this) : nullptr;
}

int Node::getNumberOfRunningActions() const {
    return engineRunning() ? director().actionManager().runningCount(this) : 0;
}

// An interval of 0 stands for every frame here, and the last argument tells a single call from a
// repeated one.
void Node::schedule(ScheduleFn fn, const std::string& key) {
    if (engineRunning()) director().scheduler().schedule(this, key, std::move(fn), 0.0f, false);
}

void Node::schedule(ScheduleFn fn, float interval, const std::string& key) {
    if (engineRunning()) director().scheduler().schedule(this, key, std::move(fn), interval, false);
}

void Node::scheduleOnce(ScheduleFn fn, float delay, const std::string& key) {
    if (engineRunning()) director().scheduler().schedule(this, key, std::move(fn), delay, true);
}

void Node::unschedule(const std::string& key) {
    if (engineRunning()) director().scheduler().unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    if (engineRunning()) director().scheduler().unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
    return engineRunning() && director().scheduler().isScheduled(this, key);
}

void Node::onEnter() {
    // Set before the children are entered, so a child added meanwhile is entered by addChild()
    // itself. The test in the loop then skips children already running or moved elsewhere.
    running_ = true;
    ++treeVersion_;
    // Copy: a child's onEnter may change the list.
    std::vector<NodePtr> kids = children_;
    for (const NodePtr& child : kids)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onExit() {
    running_ = false;
    ++treeVersion_;
    std::vector<NodePtr> kids = children_;
    for (const NodePtr& child : kids)
        if (child->running_) child->onExit();
}

void Node::cleanup() {
    if (engineRunning()) {
        Director& d = director();
        d.actionManager().removeAllFromTarget(this);
        d.scheduler().unscheduleAll(this);
        d.eventDispatcher().removeListenersFor(this);
    }
    // The copy lets a child's cleanup() change the list during the loop.
    std::vector<NodePtr> kids = children_;
    for (const NodePtr& child : kids) child->cleanup();
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    // The size is taken once, at construction; without a running engine it stays at its default.
    if (engineRunning()) setContentSize(director().getVisibleSize());
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    if (engineRunning()) setContentSize(director().getVisibleSize());
}

void RunningTarget::releaseKept() {
    NodePtr release = std::move(kept_);  // may destroy the node, with the marks already back
}

void RunningTarget::keepIfInside(Node* leaving) {
    if (!current_ || kept_) return;
    // Climbs from the running node to see whether it lies in the leaving subtree. This works only
    // while the parent pointers are intact, so detachChild() calls it before unlinking.
    for (const Node* n = current_; n; n = n->getParent()) {
        if (n == leaving) {
            kept_ = current_->weak().lock();
            return;
        }
    }
}

namespace {
// The children of each node on the way down stay in `held` while the visit goes on below them,
// alive whatever fn does to the tree; one buffer for the whole visit.
void visitHeld(Node* node, const std::function<void(Node*)>& fn, std::vector<NodePtr>& held) {
    // Runs before the children are sorted and copied, so children that fn adds to this node are
    // visited as well, while one removed during a sibling's visit is still visited.
    fn(node);
    node->sortChildren();
    const std::size_t first = held.size();
    held.insert(held.end(), node->getChildren().begin(), node->getChildren().end());
    const std::size_t last = held.size();
    // Uses indexes, not iterators, because deeper visits append to held and may move its storage;
    // each trims its own part before it returns.
    for (std::size_t i = first; i < last; ++i) visitHeld(held[i].get(), fn, held);
    held.erase(held.begin() + static_cast<std::ptrdiff_t>(first), held.end());
}
}  // namespace

void visitTree(Node* node, const std::function<void(Node*)>& fn) {
    if (!node) return;
    // Holds descendants only; the caller must keep the starting node alive.
    std::vector<NodePtr> held;
    visitHeld(node, fn, held);
}

namespace {
void collectShownPictures(const Node* node, std::vector<Texture*>& pictures) {
    // A hidden node hides its whole subtree. Opacity is not looked at, and children come in their
    // present order, unsorted.
    if (!node->isVisible()) return;
    if (Texture* picture = node->shownPicture()) pictures.push_back(picture);
    for (const NodePtr& child : node->getChildren()) collectShownPictures(child.get(), pictures);
}
}  // namespace

std::vector<Texture*> shownPictures(Node* root) {
    std::vector<Texture*> pictures;
    if (root) collectShownPictures(root, pictures);
    return pictures;
}

void inspectTree(Node* node, const std::function<void(Node*)>& fn) {
    if (!node) return;
    fn(node);
    // Loops over the live list, so a change to it by fn would invalidate the loop.
    for (const NodePtr& child : node->getChildren()) inspectTree(child.get(), fn);
}

}  // namespace engine
