#pragma once
#include "engine/geometry.h"

// The space a scene lays out in (1024 x 768, landscape), fitted to the visible size: a design
// point (x, y) lands at (x * scaleX, y * scaleY), and buttons and pictures keep their
// proportions at baseScale, the smaller of the two scales. A scene takes it as a base and
// fits it once, from the visible size, while it is set up.
struct DesignSpace {
    static constexpr engine::Size kLandscape{1024.0f, 768.0f};
    static constexpr engine::Size kPortrait{768.0f, 1024.0f};

    DesignSpace() = default;
    explicit DesignSpace(engine::Size visible, engine::Size designSize = kLandscape)
        : scaleX(visible.width / designSize.width),
          scaleY(visible.height / designSize.height),
          baseScale(scaleX > scaleY ? scaleY : scaleX) {}

    engine::Vec2 design(float x, float y) const { return {x * scaleX, y * scaleY}; }
    engine::Vec2 design(engine::Vec2 p) const { return design(p.x, p.y); }

    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float baseScale = 1.0f;
};
