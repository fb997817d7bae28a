/*
 * Turns one held touch into a press, a highlight and at most one click. init() builds the
 * listener, onEnter() registers it, and onBegan() claims a touch by its id; later events with
 * another id are ignored. An enclosing scroll view is told about the same touch, and once it
 * answers that the touch has become a scroll, the press can no longer click. Leaving the scene,
 * lifting and cancelling all end in releaseTouch(), which restores the scale and clears the touch
 * state.
 */
#include "engine/ui/button.h"

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/ui/scroll_view.h"

namespace engine {

std::shared_ptr<Button> Button::create(const std::string& normalPicture) {
    SpritePtr picture = Sprite::create(normalPicture);
    if (!picture) return nullptr;
    auto button = makeNode<Button>();
    if (!button || !button->setPicture(picture)) return nullptr;
    return button;
}

std::shared_ptr<Button> Button::createWithTexture(const TexturePtr& texture) {
    SpritePtr picture = Sprite::createWithTexture(texture);
    if (!picture) return nullptr;
    auto button = makeNode<Button>();
    if (!button || !button->setPicture(picture)) return nullptr;
    return button;
}

bool Button::init() {
    setAnchorPoint({0.5f, 0.5f});
    listener_ = TouchOneByOneListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t) { return onBegan(t); };
    listener_->onTouchMoved = [this](Touch* t) { onMoved(t); };
    listener_->onTouchEnded = [this](Touch* t) { onEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t) { onCancelled(t); };
    return true;
}

bool Button::setPicture(const SpritePtr& picture) {
    if (!picture) return false;
    // The old picture is removed while picture_ still points at it; the next line replaces that
    // pointer.
    if (picture_) Node::removeChild(picture_.get(), true);
    picture_ = picture;
    picture_->setAnchorPoint({0.5f, 0.5f});
    picture_->setOpacity(getOpacity());
    Node::addChild(picture_, 0);
    // Follows the assignment of picture_, because this override also centres the picture: a size
    // of 200 by 80 puts it at (100, 40).
    setContentSize(picture_->getContentSize());
    return true;
}

void Button::setContentSize(Size size) {
    Node::setContentSize(size);
    if (picture_) picture_->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void Button::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
    if (picture_) picture_->setOpacity(opacity);
}

void Button::onEnter() {
    Widget::onEnter();
    // Registered on entering, so that a button put back after a cleanup listens again.
    if (engineRunning() && !listener_->isRegistered()) director().eventDispatcher().addListener(listener_, this);
}

void Button::onExit() {
    // The end of a held touch will not reach a button outside the running scene.
    if (holding_) {
        // Told before releaseTouch(), which clears both the touch id and the scroll view pointer.
        if (auto scroll = scrollView_.lock()) scroll->childTouchEnded(touchId_);
        releaseTouch();
    }
    Widget::onExit();
}

bool Button::hits(Vec2 worldPoint) const {
    if (!acceptsTouchAt(worldPoint)) return false;
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool Button::onBegan(Touch* touch) {
    // A second finger is refused while one is held, so the stored id and rest scale stay those of
    // the first.
    if (holding_ || !hits(touch->getLocation())) return false;
    holding_ = true;
    touchId_ = touch->getId();
    scrolledAway_ = false;
    // The rest scale is read before setHighlighted() can zoom the button; read later, it would
    // make the zoom permanent.
    restScaleX_ = getScaleX();
    restScaleY_ = getScaleY();
    setHighlighted(true);
    if (ScrollView* scroll = enclosingScrollView()) {
        scrollView_ = std::static_pointer_cast<ScrollView>(scroll->self());
        scroll->childTouchBegan(touch);
    }
    return true;
}

void Button::onMoved(Touch* touch) {
    if (!holding_ || touch->getId() != touchId_) return;
    if (auto scroll = scrollView_.lock()) {
        // Stays set until the touch ends, so a finger that returns to the button neither
        // highlights nor clicks it.
        if (scroll->childTouchMoved(touch)) scrolledAway_ = true;
    }
    setHighlighted(!scrolledAway_ && hits(touch->getLocation()));
}

void Button::onEnded(Touch* touch) {
    if (!holding_ || touch->getId() != touchId_) return;
    // Decided before releaseTouch(), which clears scrolledAway_ and, by restoring the scale,
    // changes the area that hits() tests.
    const bool click = !scrolledAway_ && hits(touch->getLocation());
    if (auto scroll = scrollView_.lock()) scroll->childTouchEnded(touchId_);
    releaseTouch();  // the call-back sees the button at rest
    if (!click || !callback_) return;
    // The call-back may remove the button: keep it and its call-back alive meanwhile.
    NodePtr keep = self();
    // A copy, because the call-back may set another call-back on this button and so replace
    // callback_ while it runs.
    ClickCallback callback = callback_;
    callback(this);
}

void Button::onCancelled(Touch* touch) {
    if (!holding_ || touch->getId() != touchId_) return;
    if (auto scroll = scrollView_.lock()) scroll->childTouchEnded(touchId_);
    releaseTouch();
}

// Scales from the stored rest scale and just when the zoom state changes, so repeated moves don't
// add up: rest scale 0.8 with zoom 0.1 gives 0.88, then 0.8 again.
void Button::setHighlighted(bool on) {
    highlighted_ = on;
    const bool zoom = on && pressZoom_ != 0.0f;
    if (zoom == zoomed_) return;
    zoomed_ = zoom;
    if (zoom) setScale(restScaleX_ * (1.0f + pressZoom_), restScaleY_ * (1.0f + pressZoom_));
    else setScale(restScaleX_, restScaleY_);
}

void Button::releaseTouch() {
    setHighlighted(false);
    holding_ = false;
    touchId_ = -1;
    scrolledAway_ = false;
    scrollView_.reset();
}

}  // namespace engine
