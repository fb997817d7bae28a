#pragma once
#include "engine/geometry.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "levels/frame/level_frame.h"

// Tools the finger carries to a target over the pan (the butter plate, an egg, the shakers):
// what happens when one is let go short of its target, and the butter plate's tip into the pan.
namespace kitchen {

constexpr const char* kToolPickUp = "tool_pick_up.mp3";
constexpr const char* kToolPutDown = "tool_back_to_place.mp3";
constexpr float kToolHomeSeconds = 0.75f;

// Let go short of the target: the put-down sound, the hint hidden and the input off while the
// tool goes back to `home` in 0.75 s; then the input and the hint at `hint`.
void sendToolHome(LevelFrame& step, engine::Sprite* tool, engine::Vec2 home, engine::Sprite* hintHand,
                  engine::Vec2 hint);

// The butter plate over the pan (bacon-and-ham step 2, fried-egg step 1).
struct ButterPlate {
    engine::Sprite* plate = nullptr;
    engine::ProgressTimer* bar = nullptr;  // the butter on the plate
    engine::Sprite* panButter = nullptr;   // the butter in the pan, transparent until it lands
    engine::Sprite* hintHand = nullptr;
    engine::Vec2 home;                     // where the plate was picked up
};
// The plate tips over the pan while its butter slides off and lands in the pan; the plate
// comes back, the success burst and a praise voice, and it leaves to the right; then the hint
// at the butter in the pan and the input. The hint is hidden and the input off until then.
void tipButterIntoPan(LevelFrame& step, const ButterPlate& butter);

}  // namespace kitchen
