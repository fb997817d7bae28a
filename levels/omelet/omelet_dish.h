#pragma once
#include <array>

#include "levels/frame/step_data.h"

// What the steps of the omelet dish share: the tick columns of its recipe
// note, in the note's own coordinates.
namespace omelet_dish {

constexpr std::array<float, kMaxTicks> kOmeletY{310, 258, 198, 132, 75};

// The decorated omelet that step 3 leaves for steps 4 and 5.
constexpr const char* kDecoratedOmeletFile = "GeneratedRenderTexture1.png";

}  // namespace omelet_dish
