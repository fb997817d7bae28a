#pragma once
#include <array>

#include "levels/frame/step_data.h"

// What the steps of the corn-flakes dish share: the tick columns of its recipe
// note, in the note's own coordinates.
namespace cornflakes_dish {

constexpr std::array<float, kMaxTicks> kCornX{277, 276, 276, 279};
constexpr std::array<float, kMaxTicks> kCornY{308, 240, 166, 91};

}  // namespace cornflakes_dish
