/*
 * Moves a croissant step through its four tap points, one made ready at a time, and finds which
 * ready point was touched; the ready tag links the two.
 */
#include "levels/croissant/croissant_dish.h"

#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/pulse_hint.h"

namespace croissant_dish {

void showNextTapPoint(kitchen::ToolHandOver& handOver, const TapPoints& points, const TapPoints& hints, int& index) {
    handOver.rearm();
    const auto k = static_cast<std::size_t>(++index);
    // index has already advanced here, so a call with 4 leaves it at 5 and readies no point,
    // though rearm() has run.
    if (k < 1 || k > 4) return;
    hints[k]->setOpacity(255);
    points[k]->setTag(kitchen::kReadyTag);
    hints[k]->runAction(kitchen::pulseHint());
}

int tappedPoint(const TapPoints& points, engine::Vec2 touch) {
    for (int k = 1; k <= 4; ++k) {
        const engine::Sprite* point = points[static_cast<std::size_t>(k)];
        if (point->getTag() == kitchen::kReadyTag && point->getBoundingBox().containsPoint(touch)) return k;
    }
    return 0;
}

void indicateCutter(kitchen::ToolHandOver& handOver, const LevelFrame& step, engine::Sprite* cutter) {
    const engine::Vec2 at = cutter->getPosition();
    handOver.indicate(cutter, {at.x - 30 * step.scaleX, at.y + 150 * step.scaleY});
}

}  // namespace croissant_dish
