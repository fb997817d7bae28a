#pragma once
#include <array>
#include <string>

#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "levels/frame/step_data.h"

// What the steps of the fried-egg dish share: the tick columns of its recipe note, in the
// note's own coordinates, and the egg mould chosen in step 1 with the pictures named after it.
namespace fryegg_dish {

constexpr std::array<float, kMaxTicks> kEggBaconY{288, 224, 169, 100};
constexpr std::array<float, kMaxTicks> kFryEgg2Y{447, 399, 351, 305, 256, 208, 159, 113};

constexpr int kMouldCount = 6;

// The chosen mould. selectedShape may hold anything a caller or a store left there; a value
// outside 1..6 names no picture, so it counts as mould 1.
inline int chosenMould() {
    const int shape = gameState.selectedShape;
    return shape >= 1 && shape <= kMouldCount ? shape : 1;
}

// A picture of the chosen mould: mouldPicture("egg_screen2_shape%d_5.png").
inline std::string mouldPicture(const char* format) { return scene_helpers::numbered(format, chosenMould()); }

// How far the fried egg sits above the middle of a plate: each mould's egg has its own height.
inline float eggLiftOnPlate(int mould) {
    switch (mould) {
        case 4: return 0;
        case 6: return -5;
        default: return 10;
    }
}

}  // namespace fryegg_dish
