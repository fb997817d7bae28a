#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/event_dispatcher.h"
#include "engine/sprite.h"
#include "engine/ui/widget.h"

namespace engine {

// A push button shown by one picture (there is no pressed or disabled picture).
//
// Touch rules:
// - Hit area: the content rectangle (0, 0, width, height) in the button's own space. It starts
//   as the picture's size; setContentSize() widens or narrows it, and the picture stays at its
//   own size, centred in the content rectangle (so a row-wide content size makes the whole row
//   tappable without moving the picture).
// - A touch that begins on the button is claimed and swallowed when the button is enabled,
//   touch-enabled, visible with all its ancestors, not inside a switched-off widget and, inside
//   a scroll view, within the view rectangle. Otherwise it goes on to whatever lies below (a
//   touch-disabled badge passes its taps to the button under it).
// - The click fires on release inside the button while those conditions still hold, unless the
//   touch turned into a scroll of the enclosing scroll view.
// - Press zoom z: while pressed and the finger is over it, the button is scaled by (1 + z)
//   from its scale at the press; the scale comes back when the finger leaves, lifts or scrolls.
class Button : public Widget {
public:
    using ClickCallback = std::function<void(Node* sender)>;

    // A packaged picture by name, or a file by absolute path. Null (logged) when unreadable.
    static std::shared_ptr<Button> create(const std::string& normalPicture);
    static std::shared_ptr<Button> createWithTexture(const TexturePtr& texture);
    bool init() override;

    void setClickCallback(ClickCallback callback) { callback_ = std::move(callback); }
    void setPressZoom(float zoom) { pressZoom_ = zoom; }
    float getPressZoom() const { return pressZoom_; }
    // Pressed: a touch is held on the button and the finger is over it.
    bool isPressed() const { return highlighted_; }
    Sprite* getPicture() const { return picture_.get(); }

    void setContentSize(Size size) override;
    // The picture follows the button's opacity (opacity does not cascade by itself).
    void setOpacity(std::uint8_t opacity) override;
    void onEnter() override;
    void onExit() override;  // a press held while the button leaves the scene is dropped

private:
    bool setPicture(const SpritePtr& picture);
    bool hits(Vec2 worldPoint) const;
    bool onBegan(Touch* touch);
    void onMoved(Touch* touch);
    void onEnded(Touch* touch);
    void onCancelled(Touch* touch);
    void setHighlighted(bool on);
    void releaseTouch();

    SpritePtr picture_;
    ClickCallback callback_;
    float pressZoom_ = 0.0f;
    std::shared_ptr<TouchOneByOneListener> listener_;

    // The touch held on the button.
    int touchId_ = -1;
    bool holding_ = false;
    bool scrolledAway_ = false;  // the enclosing scroll view took the touch over
    std::weak_ptr<ScrollView> scrollView_;  // the scroll view told about the touch
    bool highlighted_ = false;
    bool zoomed_ = false;
    float restScaleX_ = 1.0f;
    float restScaleY_ = 1.0f;
};
using ButtonPtr = std::shared_ptr<Button>;

}  // namespace engine
