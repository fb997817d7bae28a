#pragma once
#include <array>

#include "levels/frame/step_data.h"

// What the steps of the juice dish share: the tick columns of its recipe
// note, in the note's own coordinates.
namespace juice_dish {

constexpr std::array<float, kMaxTicks> kJuiceY{277, 193};

}  // namespace juice_dish
