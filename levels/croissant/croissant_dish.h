#pragma once
#include <array>

#include "levels/frame/step_data.h"

// What the steps of the croissant dish share: the tick columns of its recipe
// note, in the note's own coordinates.
namespace croissant_dish {

constexpr std::array<float, kMaxTicks> kSixY{313, 266, 215, 168, 121, 73};

}  // namespace croissant_dish
