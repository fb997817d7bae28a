#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/progress_timer.h"
#include "levels/frame/level_frame.h"
#include "levels/frame/step_data.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/next_reveal.h"

// What the steps of the juice dish share: the tick columns of its recipe note (in the note's
// own coordinates), the fruits, and the Next button's entrance.
namespace juice_dish {

constexpr std::array<float, kMaxTicks> kJuiceY{277, 193};

// SelecetedFruitIndex: 1 mango, 2 strawberry, 3 watermelon, 4 apple, 5 orange, 6 banana,
// 7 tomato, 8 kiwi.
constexpr int kFruitCount = 8;
constexpr int kMaxPieces = 6;
constexpr int kBanana = 6;

// The pieces a fruit is cut into: 3, 4 or 6.
inline int pieceCount(int fruit) { return fruit == 1 ? 3 : fruit <= 3 ? 4 : 6; }
// The picture of piece `piece` of the fruit ("juice_mango_1.png", ...).
inline const char* piecePicture(int fruit) {
    static const char* const pictures[kFruitCount] = {
        "juice_mango_%d.png",  "juice_strawberry_%d.png", "juice_watermelon_%d.png", "juice_apple_%d.png",
        "juice_orange_%d.png", "juice_banana_%d.png",     "juice_tomato_%d.png",     "juice_kiwi_%d.png"};
    return pictures[(fruit >= 1 && fruit <= kFruitCount ? fruit : 1) - 1];
}
// The fruit whose pictures a step shows: the choice of step 1, kept in range.
inline int shownFruit(int selected) { return selected >= 1 && selected <= kFruitCount ? selected : 1; }

// A bar that shows its picture from the bottom up (here always whole: the bars are moved,
// not filled, except the jug's water), named, added to `parent`.
inline engine::ProgressTimer* addBar(engine::Node& parent, const std::string& picture, const std::string& name,
                                     engine::Vec2 position, int z, float percent) {
    std::shared_ptr<engine::ProgressTimer> bar = engine::ProgressTimer::create(kitchen::picture(picture));
    if (!bar) return nullptr;
    bar->setName(name);
    bar->setMidpoint({1, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPercentage(percent);
    bar->setPosition(position);
    parent.addChild(bar, z);
    return bar.get();
}

// The Next button comes in at once: shown with a firework, the step's input on, a praise
// voice. `touchesOn` is the step's way of turning its input on.
inline void showNext(LevelFrame& step, const std::function<void()>& touchesOn) {
    showNextButton(step, touchesOn, true);
}

}  // namespace juice_dish
