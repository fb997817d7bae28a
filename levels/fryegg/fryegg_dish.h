#pragma once
#include <array>

#include "levels/frame/step_data.h"

// What the steps of the fried-egg dish share: the tick columns of its recipe
// note, in the note's own coordinates.
namespace fryegg_dish {

constexpr std::array<float, kMaxTicks> kEggBaconY{288, 224, 169, 100};
constexpr std::array<float, kMaxTicks> kFryEgg2Y{447, 399, 351, 305, 256, 208, 159, 113};

}  // namespace fryegg_dish
