/*
 * Builds the hidden helper sprites of the dish's steps and plays the move that ends the plating.
 */
#include "levels/baconham/baconham_dish.h"

#include "engine/action.h"
#include "levels/kitchen/kitchen_sprites.h"

namespace baconham_dish {

engine::Sprite* addDropTarget(LevelFrame& step, const char* name, engine::Vec2 at, float widthScale) {
    engine::Sprite* sprite = kitchen::addPicture(step, "detect_hotizontal.png", name, at, 1, 11);
    // Replaces the scale of 1 passed above, so that width and height follow the screen separately.
    sprite->setScale(widthScale * step.scaleX, step.scaleY);
    sprite->setVisible(false);
    sprite->setOpacity(100);
    return sprite;
}

engine::Sprite* addToolTipDetector(LevelFrame& step) {
    engine::Sprite* detector = kitchen::addPicture(step, "detectSpr_img.png", "toolTipDetector", step.design(502, 394), 1, 11);
    detector->setScale(step.scaleX, step.scaleY);
    detector->setVisible(false);
    return detector;
}

// Both sequences start together: the tongs are hidden after 1.0 s, the plate sets off at 1.5 s and
// settles at 2.5 s, and then the hand and the input follow.
void bringThePlateForward(LevelFrame& step, engine::Sprite* tongs, engine::Sprite* servingPlate, engine::Sprite* hand) {
    tongs->runAction(engine::sequence(engine::delayTime(0.5f),
                                      engine::moveTo(0.5f, {1200 * step.scaleX, tongs->getPositionY()}), engine::hide()));
    // The call-backs run after this function has returned, so they hold this pointer and copied
    // values; the step must outlive the plate's action.
    LevelFrame* frame = &step;
    const engine::Vec2 knob{step.shiftX + 270 * step.baseScale, 200 * step.scaleY};
    servingPlate->runAction(engine::sequence(
        engine::delayTime(1.5f), engine::callFunc([frame] { frame->DelaySound(3); }),
        engine::spawn(engine::scaleTo(1.0f, 1.2f * step.baseScale), engine::moveTo(1.0f, step.design(776, 202))),
        engine::callFunc([frame, hand, knob] { frame->ArrowMove(hand, knob, 180, 2); }),
        engine::callFunc([frame] { frame->onFeedBackSound(); }), engine::callFunc([frame] { frame->TouchStatus(true); })));
}

}  // namespace baconham_dish
