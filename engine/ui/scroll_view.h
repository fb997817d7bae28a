#pragma once
#include <memory>
#include <string>

#include "engine/event_dispatcher.h"
#include "engine/ui/widget.h"

namespace engine {

// A window (the view, its content size) onto a larger inner container that scrolls along one
// axis. Placed by its lower-left corner. Children given to addChild() go into the inner
// container, in its coordinates (origin at its lower-left corner).
//
// - The inner container is never smaller than the view; along the cross axis it stays
//   top-aligned (horizontal) or left-aligned (vertical). A vertical view starts showing the
//   top of the container, a horizontal one its left end.
// - Drawing and hit tests of the subtree are clipped to the view rectangle.
// - A touch that moves more than kScrollThreshold points from where it began becomes a scroll:
//   the container follows the finger along the axis, clamped to the ends (bounce is a plain
//   clamp). Buttons inside tell the scroll view about the touches they hold, so such a touch
//   scrolls the list and clicks nothing.
// - Timed scrolls run in the frame's schedule step, one step per frame.
class ScrollView : public Widget {
public:
    enum class Direction { Vertical, Horizontal };
    // Distance in world points a touch must move (beyond, not up to) to become a scroll.
    static constexpr float kScrollThreshold = 10.0f;

    static std::shared_ptr<ScrollView> create() { return makeNode<ScrollView>(); }
    bool init() override;

    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    // The view size is the content size.
    void setContentSize(Size size) override;
    // May change at any time; the container keeps its distance from the top (vertical) or its
    // position (horizontal), within the new ends.
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const;
    Node* getInnerContainer() const { return container_.get(); }

    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    // No scroll bar is drawn; the flag is kept for the callers that set it.
    void setScrollBarEnabled(bool enabled) { scrollBar_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBar_; }

    // Timed scrolls to an end. Not attenuated: linear; attenuated: slowing down towards the end.
    // A time of 0 or less moves at once. A later scroll or a drag replaces a running one.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    bool isAutoScrolling() const { return autoScrolling_; }

    // Children go into the inner container (these hide Node's versions on purpose).
    void addChild(const NodePtr& child) { container_->addChild(child); }
    void addChild(const NodePtr& child, int localZ) { container_->addChild(child, localZ); }
    void addChild(const NodePtr& child, int localZ, int tag) { container_->addChild(child, localZ, tag); }
    void addChild(const NodePtr& child, int localZ, const std::string& name) {
        container_->addChild(child, localZ, name);
    }
    void removeChild(Node* child, bool cleanup = true) { container_->removeChild(child, cleanup); }
    void removeAllChildren() { container_->removeAllChildren(); }
    Node* getChildByTag(int tag) const { return container_->getChildByTag(tag); }
    Node* getChildByName(const std::string& name) const { return container_->getChildByName(name); }

    // The view rectangle, in the scroll view's own space.
    bool getClippingRect(Rect& nodeSpaceRect) const override;
    void onEnter() override;
    void onExit() override;

    // For widgets inside: a touch they claimed began, moved or ended. childTouchMoved answers
    // true once the touch has become a scroll; the widget must then drop its press.
    void childTouchBegan(Touch* touch) { beginDrag(touch); }
    bool childTouchMoved(Touch* touch) { return moveDrag(touch); }
    void childTouchEnded(int touchId) { endDrag(touchId); }

private:
    // The container's position range along the axis, and its fixed cross-axis coordinate.
    float minOffset() const;
    float maxOffset() const { return 0.0f; }
    float crossOffset() const;
    float offset() const;
    void setOffset(float value);
    void layOut(float newOffset);
    void startAutoScroll(float target, float seconds, bool attenuated);
    void stopAutoScroll();
    void autoScrollStep(float dt);

    void beginDrag(Touch* touch);
    bool moveDrag(Touch* touch);
    void endDrag(int touchId);
    // Keeps the container's place (distance from the top, or x) across a size change.
    template <class Change>
    void keepingPlace(Change change);

    Direction direction_ = Direction::Vertical;
    NodePtr container_;
    Size innerRequested_;
    bool bounce_ = false;
    bool scrollBar_ = true;
    std::shared_ptr<TouchOneByOneListener> listener_;

    bool dragging_ = false;  // a touch is followed
    int dragId_ = -1;
    bool dragScrolls_ = false;  // it passed the threshold

    bool autoScrolling_ = false;
    float autoFrom_ = 0.0f;
    float autoTo_ = 0.0f;
    double autoElapsed_ = 0.0;
    double autoDuration_ = 0.0;
    bool autoAttenuated_ = false;
};
using ScrollViewPtr = std::shared_ptr<ScrollView>;

}  // namespace engine
