#pragma once
#include <array>

#include "engine/geometry.h"
#include "engine/sprite.h"
#include "levels/frame/step_data.h"
#include "levels/kitchen/tool_handover.h"

// What the steps of the croissant dish share: the tick columns of its recipe note, in the
// note's own coordinates; the dough's four tap points (the folds of step 2, the rolls of step
// 3); the cutter's hint.
namespace croissant_dish {

constexpr std::array<float, kMaxTicks> kSixY{313, 266, 215, 168, 121, 73};

// Points 1 to 4 (slot 0 unused), tapped one at a time.
using TapPoints = std::array<engine::Sprite*, 5>;
// The input comes back; the point after `index` (which advances) takes taps, its hint
// showing and pulsing. Nothing past the fourth.
void showNextTapPoint(kitchen::ToolHandOver& handOver, const TapPoints& points, const TapPoints& hints, int& index);
// The point under `touch` that takes taps, 1 to 4; 0 when none.
int tappedPoint(const TapPoints& points, engine::Vec2 touch);

// The cutter's hint hand: 30 left of and 150 above where the cutter stands.
void indicateCutter(kitchen::ToolHandOver& handOver, const LevelFrame& step, engine::Sprite* cutter);

}  // namespace croissant_dish
