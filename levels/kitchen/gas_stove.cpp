/*
 * Builds the stove's sprites and turns taps on the knob into flame, sound and rotation. build()
 * has to come first: both tap methods do nothing until it has stored the step and made the knob. A
 * step then drives the knob through tapOwnState(), which needs arm() before a tap counts, or
 * through tapByTask(), which goes by a task number the caller owns. Both expect the touch already
 * converted to the stove's space.
 */
#include "levels/kitchen/gas_stove.h"

#include <string>

#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "levels/kitchen/kitchen_sprites.h"

namespace kitchen {

namespace {

constexpr float kFlameFrameSeconds = 0.1f;
constexpr float kNextWaitSeconds = 1.0f;

}  // namespace

// Keeps the addresses of the step and the row, so both must outlive the stove. Flame, front and
// knob are children of the body, placed in its coordinates, and so move and scale with it.
void GasStove::build(LevelFrame& step, const StoveRow& row) {
    step_ = &step;
    row_ = &row;
    engine::Vec2 at;
    if (row_) {
        at = row_->place == StovePlace::Plain ? step.design(row_->at)
                                              : engine::Vec2(step.shiftX + row_->at.x * step.baseScale, row_->at.y * step.scaleY);
    }
    stoveBody = addPicture(step, "egg_screen2__stove_1.png", "stoveBody", at, step.baseScale, 0);
    stoveFlame = addPicture(*stoveBody, "egg_screen2__stove_2.png", "stoveFlame", {191, 119});
    stoveFlame->setVisible(false);
    stoveFlame->runAction(engine::repeatForever(
        engine::animate(std::vector<std::string>{"egg_screen2__stove_2.png", "egg_screen2__stove_3.png"}, kFlameFrameSeconds)));
    stoveFront = addPicture(*stoveBody, "egg_screen2__stove_4.png", "stoveFront", {191, 119});
    knob = addPicture(*stoveBody, "egg_screen2__stove_off.png", "knob", {189, 58});
    // Starting as used makes tapOwnState() refuse the knob until arm() is called.
    knob->setTag(kUsedTag);
    knob->setRotation(kOffAngle);
}

bool GasStove::isLit() const { return knob && knob->getOpacity() == kFlagOn; }

bool GasStove::knobContains(engine::Vec2 stoveTouch) const {
    return knob && knob->getBoundingBox().containsPoint(stoveTouch);
}

void GasStove::arm() {
    if (knob) knob->setTag(kReadyTag);
}

// The order of the tests matters: knobContains() is false for a null knob, so the tag is read only
// from a real one. The tag is spent at once, so a second tap returns false until the next arm().
bool GasStove::tapOwnState(engine::Vec2 stoveTouch, engine::Sprite* hintHand, std::function<void()> toolEntry) {
    if (!step_ || !knobContains(stoveTouch) || knob->getTag() != kReadyTag) return false;
    playOnce(row_ ? row_->knobSound : "handle_chair.mp3");
    knob->setTag(kUsedTag);
    if (knob->getOpacity() == kFlagOff) {
        knob->setOpacity(kFlagOn);
        stoveFlame->setVisible(true);
        if (hintHand) {
            hintHand->stopAllActions();
            hintHand->setVisible(false);
        }
        if (row_ && row_->burningSound) engine::audio().playEffect(row_->burningSound, true, 1.0f, 0.0f, 1.0f);
        knob->runAction(engine::rotateTo(kTurnSeconds, kOnAngle));
    } else {
        // The hand stays where it is, visible, until the next hint moves it.
        if (hintHand) hintHand->stopAllActions();
        stoveFlame->setVisible(false);
        knob->runAction(engine::rotateTo(kTurnSeconds, kOffAngle));
    }
    // The next task's tools start coming while the knob still turns.
    if (toolEntry) step_->runAction(engine::sequence(engine::callFunc(std::move(toolEntry))));
    return true;
}

// Advances the caller's taskNumber itself. With onTask 3 and taskAfterOn 4, a tap at 3 lights the
// flame and leaves 4; a tap at 4 then gives Off if offTask is 4, otherwise Ignored.
GasStove::Tap GasStove::tapByTask(engine::Vec2 stoveTouch, int& taskNumber, engine::Sprite* hintHand,
                                  engine::Vec2 nextHint, std::function<void(int)> delayTask) {
    if (!step_ || !row_ || !knobContains(stoveTouch)) return Tap::Missed;
    if (taskNumber == row_->onTask) {
        playOnce(row_->knobSound);
        knob->runAction(engine::rotateTo(kTurnSeconds, kOnAngle));
        stoveFlame->setVisible(true);
        step_->ArrowMove(hintHand, nextHint, 180, 2);
        taskNumber = row_->taskAfterOn;
        return Tap::On;
    }
    if (taskNumber == row_->offTask) {
        if (hintHand) hintHand->setVisible(false);
        // Stopping the effects comes before the knob sound, which would otherwise be cut off with
        // them.
        engine::audio().stopAllEffects();
        playOnce(row_->knobSound);
        knob->runAction(engine::rotateTo(kTurnSeconds, kOffAngle));
        stoveFlame->setVisible(false);
        // The callback is copied into the action because it runs after this call has returned.
        if (step_->nextButton && delayTask)
            step_->nextButton->runAction(engine::sequence(engine::delayTime(kNextWaitSeconds),
                                                          engine::callFunc([delayTask] { delayTask(1); })));
        taskNumber = row_->taskAfterOff;
        return Tap::Off;
    }
    return Tap::Ignored;
}

}  // namespace kitchen
