#include "engine/geometry.h"

namespace engine {

AffineTransform AffineTransform::inverse() const {
    if (!invertible()) {
        // No linear part and a far translation: every point lands where no box reaches,
        // so a node scaled to zero is never hit, and nothing turns into NaN.
        AffineTransform far;
        far.a = far.b = far.c = far.d = 0.0f;
        far.tx = far.ty = -1e9f;
        return far;
    }
    const double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
    AffineTransform inv;
    inv.a = static_cast<float>(d / det);
    inv.b = static_cast<float>(-b / det);
    inv.c = static_cast<float>(-c / det);
    inv.d = static_cast<float>(a / det);
    inv.tx = static_cast<float>((static_cast<double>(c) * ty - static_cast<double>(d) * tx) / det);
    inv.ty = static_cast<float>((static_cast<double>(b) * tx - static_cast<double>(a) * ty) / det);
    return inv;
}

}  // namespace engine
