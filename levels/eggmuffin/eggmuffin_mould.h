#pragma once
#include <array>
#include <string>

#include "engine/sprite.h"

// The six-cup muffin mould of egg-muffin steps 3 and 4: cups 1 to 3 (the back row), the middle
// piece, cups 4 to 6 (the front row) and the front rim, in that drawing order inside the
// mould "EM_screen3_mold_back.png"; cup k shows "EM_screen3_mold_<k>.png".
namespace eggmuffin_dish {

struct MouldParts {
    std::array<engine::Sprite*, 6> cups{};  // cup 1 first, named <cupsName>1 ..
    engine::Sprite* centre = nullptr;
    engine::Sprite* front = nullptr;
};

MouldParts addMouldParts(engine::Sprite& mould, const std::string& cupsName, const char* centreName,
                         const char* frontName);

}  // namespace eggmuffin_dish
