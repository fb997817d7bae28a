/*
 * Walks up the parent chain to decide whether a touch may reach a nested widget and to find the
 * scroll view around it.
 */
#include "engine/ui/widget.h"

#include "engine/ui/scroll_view.h"

namespace engine {

bool Widget::acceptsTouchAt(Vec2 worldPoint) const {
    if (!enabled_ || !touchEnabled_ || !isVisibleInTree()) return false;
    for (const Node* n = getParent(); n; n = n->getParent()) {
        if (const auto* widget = dynamic_cast<const Widget*>(n)) {
            if (!widget->isEnabled() || !widget->isTouchEnabled()) return false;
        }
        Rect clip;
        // The point is converted anew for each ancestor, because its clip rectangle is in its own
        // space.
        if (n->getClippingRect(clip) && !clip.containsPoint(n->convertToNodeSpace(worldPoint))) return false;
    }
    return true;
}

ScrollView* Widget::enclosingScrollView() const {
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* scroll = dynamic_cast<ScrollView*>(n)) return scroll;
    return nullptr;
}

}  // namespace engine
