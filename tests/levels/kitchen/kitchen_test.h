#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/event_dispatcher.h"
#include "engine/node.h"
#include "levels/frame/frame_test.h"
#include "levels/frame/level_frame.h"
#include "tools/driver/finger.h"

// Helpers for driving kitchen steps through the real touch dispatch with points taken from
// the nodes' actual boxes.

// A node's content rectangle in world coordinates (the hull after every transform).
inline engine::Rect worldBox(const engine::Node* node) {
    if (!node) return {};
    const engine::Size size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
}
inline engine::Vec2 worldCentre(const engine::Node* node) { return worldBox(node).center(); }

inline bool inputOn(const LevelFrame* step) {
    return step->touchListener->isEnabled() && step->menuBar->isEnabled();
}

// A point of `box` that lies in none of `others` (its middle, else points 1 unit inside its
// corners and edges), or its middle when there is none.
inline engine::Vec2 pointOnlyIn(const engine::Rect& box, const std::vector<engine::Rect>& others) {
    const float l = box.minX() + 1, r = box.maxX() - 1, b = box.minY() + 1, t = box.maxY() - 1;
    const engine::Vec2 candidates[] = {box.center(), {l, b}, {r, b}, {l, t}, {r, t},
                                       {box.midX(), b}, {box.midX(), t}, {l, box.midY()}, {r, box.midY()}};
    for (const engine::Vec2& p : candidates) {
        bool free = true;
        for (const engine::Rect& other : others) free = free && !other.containsPoint(p);
        if (free) return p;
    }
    return box.center();
}

using driver::Finger;

// Sessions at the design size and on a wide screen (scaleX 1.25, scaleY = baseScale 0.9375).
class KitchenScreenTest : public FrameTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.visibleSize = GetParam();
        return options;
    }
    float scaleX() const { return GetParam().width / 1024; }
    float scaleY() const { return GetParam().height / 768; }
    float baseScale() const { return std::min(scaleX(), scaleY()); }
    engine::Vec2 design(float x, float y) const { return DesignSpace(GetParam()).design(x, y); }
    engine::Vec2 centred(float x, float y, float c) const {
        return {(scaleX() - baseScale()) * c + x * baseScale(), y * scaleY()};
    }
};

inline std::string screenName(const ::testing::TestParamInfo<engine::Size>& each) {
    return std::to_string(static_cast<int>(each.param.width)) + "x" + std::to_string(static_cast<int>(each.param.height));
}
inline auto kitchenScreens() { return ::testing::Values(engine::Size(1024, 768), engine::Size(1280, 720)); }
