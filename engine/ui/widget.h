#pragma once
#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {

class ScrollView;

// The common part of buttons and scroll views: two input switches and the touch rules that
// nested widgets share.
class Widget : public Node {
public:
    // A disabled widget takes no touch and does nothing; it also blocks the widgets inside it.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // A touch-disabled widget lets touches through to what lies below it, and blocks the
    // widgets inside it.
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }

protected:
    // True when a touch at this world point may reach this widget: both switches on, this node
    // and every ancestor visible, no ancestor widget switched off, and the point inside every
    // clipping ancestor (a scroll view's view rectangle). The widget's own area is not tested.
    bool acceptsTouchAt(Vec2 worldPoint) const;
    // The nearest scroll view above this node, if any.
    ScrollView* enclosingScrollView() const;

private:
    bool enabled_ = true;
    bool touchEnabled_ = true;
};

}  // namespace engine
