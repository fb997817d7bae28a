#pragma once
#include <array>

#include "levels/frame/step_data.h"

// What the steps of the bacon-and-ham dish share: the tick columns of its recipe
// note, in the note's own coordinates.
namespace baconham_dish {

constexpr std::array<float, kMaxTicks> kBaconY{295, 229, 166};
constexpr std::array<float, kMaxTicks> kEggBaconY{288, 224, 169, 100};

}  // namespace baconham_dish
