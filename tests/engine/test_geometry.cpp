/*
 * Checks affine transforms and the conversion from double to int at the values where they could
 * break down. Ordinary transforms must be undone by their inverse, singular ones must give an
 * inverse that maps points far away and never to NaN, and numbers outside the range of int must
 * stop at its ends.
 */
#include "engine/geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

namespace {

// Scales first, then rotates, then moves. For 30 degrees and sx = 2, a is about 1.73 and b is 1,
// the image of the unit x vector.
AffineTransform rotateScaleMove(float degrees, float sx, float sy, float x, float y) {
    const float r = degrees * 3.14159265f / 180.0f;
    AffineTransform t;
    t.a = std::cos(r) * sx;
    t.b = std::sin(r) * sx;
    t.c = -std::sin(r) * sy;
    t.d = std::cos(r) * sy;
    t.tx = x;
    t.ty = y;
    return t;
}

TEST(AffineTransformTest, InverseUndoesTheTransform) {
    const AffineTransform transforms[] = {
        AffineTransform::identity(),
        rotateScaleMove(0, 1, 1, 512, 384),
        rotateScaleMove(30, 2, 0.5f, -10, 20),
        rotateScaleMove(-90, 1.75f, 1.75f, 68, 695),
        rotateScaleMove(180, -1, 1, 0, 0),  // mirrored
    };
    for (const AffineTransform& t : transforms) {
        const AffineTransform inverse = t.inverse();
        for (Vec2 p : {Vec2(0, 0), Vec2(68, 695), Vec2(-300.5f, 12.25f)}) {
            const Vec2 back = inverse.apply(t.apply(p));
            // The tolerance is wider than for the matrix entries because coordinates in the
            // hundreds lose more to float rounding.
            EXPECT_NEAR(back.x, p.x, 1e-3f);
            EXPECT_NEAR(back.y, p.y, 1e-3f);
        }
        const AffineTransform both = t * inverse;
        EXPECT_NEAR(both.a, 1, 1e-5f);
        EXPECT_NEAR(both.c, 0, 1e-5f);
        EXPECT_NEAR(both.tx, 0, 1e-3f);
    }
}

// A node scaled to zero must never be hit, and nothing may turn into NaN.
TEST(AffineTransformTest, ASingularTransformInvertsToOneThatMissesEveryBox) {
    // The second case flattens only one axis, which is enough to lose the inverse. In the third
    // the determinant is about 1e-40, and its reciprocal would overflow a float.
    const AffineTransform singular[] = {
        rotateScaleMove(0, 0, 0, 100, 100),
        rotateScaleMove(45, 0, 1, 100, 100),
        rotateScaleMove(0, 1e-20f, 1e-20f, 0, 0),
    };
    // Spans -4096 to 4096 on both axes.
    const Rect screen(-4096, -4096, 8192, 8192);
    for (const AffineTransform& t : singular) {
        EXPECT_FALSE(t.invertible());
        const AffineTransform inverse = t.inverse();
        for (Vec2 p : {Vec2(0, 0), Vec2(100, 100), Vec2(1e6f, -1e6f)}) {
            const Vec2 q = inverse.apply(p);
            EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.y));
            EXPECT_FALSE(screen.containsPoint(q));
        }
    }
}

TEST(ClampedIntTest, DropsTheFractionAndHoldsWhatIntCannot) {
    // Converting a double that int cannot hold, or a NaN, is undefined in C++, so those cases need
    // fixed answers. 2147483647.5 lies just above INT_MAX and still gives INT_MAX, while -0.9 goes
    // towards zero and gives 0.
    const struct {
        double value;
        int expected;
    } cases[] = {
        {0.0, 0},
        {8191.9, 8191},
        {-0.9, 0},
        {-7.5, -7},
        {2147483647.0, INT_MAX},
        {2147483647.5, INT_MAX},
        {3e9, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-1e20, INT_MIN},
        {HUGE_VAL, INT_MAX},
        {-HUGE_VAL, INT_MIN},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::clampedInt(c.value), c.expected) << c.value;
}

}  // namespace
