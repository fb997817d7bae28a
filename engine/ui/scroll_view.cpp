/*
 * Scrolls by moving container_ along one axis, with setOffset() clamping each move to the range
 * from minOffset() to 0. Touches come from the view's own listener or from a widget inside that
 * claimed them, and both kinds run through beginDrag(), moveDrag() and endDrag(), matched by touch
 * id. Timed scrolls feed the same setOffset() from a scheduled step, and a drag that becomes a
 * scroll stops them. Size changes go through keepingPlace(), which measures the place before the
 * change and restores it after.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/engine.h"

namespace engine {

namespace {
const char* const kAutoScrollKey = "autoScroll";
}  // namespace

bool ScrollView::init() {
    setAnchorPoint({0, 0});
    container_ = Node::create();
    container_->setAnchorPoint({0, 0});
    container_->setName("innerContainer");
    // Node's version is named because this class's addChild() would put the container into itself.
    Node::addChild(container_, 0);
    listener_ = TouchOneByOneListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t) {
        // While one touch is followed, another is left unclaimed and can go on to other listeners.
        if (dragging_ || !acceptsTouchAt(t->getLocation())) return false;
        const Size& view = getContentSize();
        if (!Rect(0, 0, view.width, view.height).containsPoint(convertToNodeSpace(t->getLocation()))) return false;
        beginDrag(t);
        return true;
    };
    listener_->onTouchMoved = [this](Touch* t) { moveDrag(t); };
    listener_->onTouchEnded = [this](Touch* t) { endDrag(t->getId()); };
    return true;
}

void ScrollView::onEnter() {
    Widget::onEnter();
    if (engineRunning() && !listener_->isRegistered()) director().eventDispatcher().addListener(listener_, this);
}

void ScrollView::onExit() {
    // A followed touch's end will not reach a scroll view outside the running scene.
    dragging_ = false;
    // dragId_ may keep its old value here, as it is read just while dragging_ is true.
    dragScrolls_ = false;
    Widget::onExit();
}

bool ScrollView::getClippingRect(Rect& nodeSpaceRect) const {
    const Size& view = getContentSize();
    nodeSpaceRect = Rect(0, 0, view.width, view.height);
    return true;
}

// --- geometry ---

Size ScrollView::getInnerContainerSize() const {
    const Size& view = getContentSize();
    return {std::max(innerRequested_.width, view.width), std::max(innerRequested_.height, view.height)};
}

// The offset that shows the top or the right end. A view 400 high over a container 1000 high gives
// -600, while 0 shows the bottom. The container is at least as large as the view, so the result is
// not above 0.
float ScrollView::minOffset() const {
    const Size& view = getContentSize();
    const Size inner = getInnerContainerSize();
    return direction_ == Direction::Vertical ? view.height - inner.height : view.width - inner.width;
}

// For a horizontal view, a container taller than the view gets a negative y, which lines up the
// two top edges.
float ScrollView::crossOffset() const {
    return direction_ == Direction::Vertical ? 0.0f : getContentSize().height - getInnerContainerSize().height;
}

float ScrollView::offset() const {
    if (!container_) return 0.0f;
    return direction_ == Direction::Vertical ? container_->getPositionY() : container_->getPositionX();
}

void ScrollView::setOffset(float value) {
    if (!container_) return;
    const float clamped = std::min(maxOffset(), std::max(minOffset(), value));
    if (direction_ == Direction::Vertical) container_->setPosition(crossOffset(), clamped);
    else container_->setPosition(clamped, crossOffset());
}

// The distance is taken before change() runs, since minOffset() depends on both sizes. With view
// 400, container 1000 and offset -500, the top is 100 away; when the container grows to 1200 the
// lower end becomes -800 and the offset -700, still 100 from the top.
template <class Change>
void ScrollView::keepingPlace(Change change) {
    const float fromTop = offset() - minOffset();
    const float x = offset();
    change();
    if (container_) container_->setContentSize(getInnerContainerSize());
    setOffset(direction_ == Direction::Vertical ? minOffset() + fromTop : x);
}

void ScrollView::setContentSize(Size size) {
    // Calls Node's version by name; the plain call would come back to this override without end.
    keepingPlace([&] { Node::setContentSize(size); });
}

void ScrollView::setInnerContainerSize(Size size) {
    keepingPlace([&] { innerRequested_ = size; });
}

void ScrollView::setDirection(Direction direction) {
    direction_ = direction;
    // A running scroll holds its start and target as offsets on the old axis, so it can't go on
    // along the new one.
    stopAutoScroll();
    // A new axis starts at its start end: the top, or the left end.
    setOffset(direction_ == Direction::Vertical ? minOffset() : maxOffset());
}

// --- timed scrolls ---

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    // A request for an end that the current axis lacks is ignored, here and in the three below.
    if (direction_ == Direction::Vertical) startAutoScroll(minOffset(), seconds, attenuated);
}
void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    if (direction_ == Direction::Vertical) startAutoScroll(maxOffset(), seconds, attenuated);
}
void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    if (direction_ == Direction::Horizontal) startAutoScroll(maxOffset(), seconds, attenuated);
}
void ScrollView::scrollToRight(float seconds, bool attenuated) {
    if (direction_ == Direction::Horizontal) startAutoScroll(minOffset(), seconds, attenuated);
}
void ScrollView::jumpToTop() { scrollToTop(0.0f, false); }
void ScrollView::jumpToBottom() { scrollToBottom(0.0f, false); }
void ScrollView::jumpToLeft() { scrollToLeft(0.0f, false); }
void ScrollView::jumpToRight() { scrollToRight(0.0f, false); }

void ScrollView::startAutoScroll(float target, float seconds, bool attenuated) {
    stopAutoScroll();
    // Besides moving at once, this keeps a zero duration away from the division in
    // autoScrollStep().
    if (seconds <= 0.0f) {
        setOffset(target);
        return;
    }
    autoScrolling_ = true;
    autoFrom_ = offset();
    autoTo_ = target;
    autoElapsed_ = 0.0;
    autoDuration_ = seconds;
    autoAttenuated_ = attenuated;
    schedule([this](float dt) { autoScrollStep(dt); }, kAutoScrollKey);
}

void ScrollView::stopAutoScroll() {
    if (!autoScrolling_) return;
    autoScrolling_ = false;
    unschedule(kAutoScrollKey);
}

void ScrollView::autoScrollStep(float dt) {
    autoElapsed_ += dt;
    double t = autoElapsed_ / autoDuration_;
    // The small tolerance lets frame times that add up to just under the duration finish in this
    // frame instead of needing one more.
    if (t + 1e-6 >= 1.0) t = 1.0;
    // Attenuated: cubic ease-out, fast at first and slowing down to the end.
    const double eased = autoAttenuated_ ? 1.0 - (1.0 - t) * (1.0 - t) * (1.0 - t) : t;
    // At half the time a linear scroll is halfway, an attenuated one at 1 - 0.5 * 0.5 * 0.5 =
    // 0.875 of the way.
    setOffset(static_cast<float>(autoFrom_ + (autoTo_ - autoFrom_) * eased));
    if (t >= 1.0) stopAutoScroll();
}

// --- drags ---

void ScrollView::beginDrag(Touch* touch) {
    if (dragging_) return;  // one finger scrolls at a time
    dragging_ = true;
    dragId_ = touch->getId();
    dragScrolls_ = false;
}

bool ScrollView::moveDrag(Touch* touch) {
    if (!dragging_ || touch->getId() != dragId_) return false;
    Vec2 from = touch->getPreviousLocation();
    if (!dragScrolls_) {
        if (touch->getLocation().distance(touch->getStartLocation()) <= kScrollThreshold) return false;
        // A scroll view switched off meanwhile takes nothing over.
        if (!isEnabled() || !isTouchEnabled()) return false;
        dragScrolls_ = true;
        stopAutoScroll();
        from = touch->getStartLocation();  // the content catches up with the finger
    }
    // A view switched off during a scroll stops moving but still answers true, so a button holding
    // the touch does not get its click back.
    if (isEnabled() && isTouchEnabled()) {
        // Both points are converted before subtracting, so the content keeps up with the finger
        // under scaling: in a view shown at scale 2, a move of 20 world points shifts it by 10.
        const Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(from);
        setOffset(offset() + (direction_ == Direction::Vertical ? delta.y : delta.x));
    }
    return true;
}

void ScrollView::endDrag(int touchId) {
    // Widgets inside also report touches that beginDrag() refused; the id check stops their end
    // from cutting off the drag in progress.
    if (!dragging_ || touchId != dragId_) return;
    dragging_ = false;
    dragId_ = -1;
    dragScrolls_ = false;
}

}  // namespace engine
