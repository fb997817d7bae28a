#pragma once
#include <array>

#include "engine/geometry.h"
#include "engine/sprite.h"
#include "levels/frame/level_frame.h"
#include "levels/frame/step_data.h"

// What the steps of the bacon-and-ham dish share: the tick columns of its recipe note, in the
// note's own coordinates; the hidden drop targets and the tongs' tip detector; the way the
// plate comes forward once the last piece is on it.
namespace baconham_dish {

constexpr std::array<float, kMaxTicks> kBaconY{295, 229, 166};
constexpr std::array<float, kMaxTicks> kEggBaconY{288, 224, 169, 100};

// A hidden drop target ("detect_hotizontal.png", at 100 opacity, z 11), `widthScale` of the
// visible width's scale wide.
engine::Sprite* addDropTarget(LevelFrame& step, const char* name, engine::Vec2 at, float widthScale);
// The hidden "toolTipDetector" that follows the tongs' tip.
engine::Sprite* addToolTipDetector(LevelFrame& step);
// The last piece is on the plate: the tongs leave to the right, the plate comes forward and
// grows, then the hand points at the stove's knob and the input comes back.
void bringThePlateForward(LevelFrame& step, engine::Sprite* tongs, engine::Sprite* servingPlate, engine::Sprite* hand);

}  // namespace baconham_dish
