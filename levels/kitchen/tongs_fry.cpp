/*
 * Drives the tongs through one frying job: grab and follow handle the finger, take or takeFried
 * fills the tongs, and putInPan, flip or land uses what they hold. The tongs' tag is the state
 * holding() reads, and tongsItem is the picture that goes with it. The moves run as timed
 * sequences on the sprites, and flip, land and an unfinished release switch the input off and give
 * it back at the end of such a sequence. build must come first, because the other methods use the
 * step, the row and the sprites it stores.
 */
#include "levels/kitchen/tongs_fry.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "levels/kitchen/kitchen_sprites.h"

namespace kitchen {

namespace {

constexpr float kTipOffset = 130.0f;     // x baseScale, left and down from the finger
constexpr float kHintAbove = 80.0f;      // x baseScale
constexpr float kFryWait = 1.0f;
constexpr float kFryFrameSeconds = 1.0f;
constexpr float kJiggleSeconds = 0.15f;
constexpr float kLift = 0.3f;            // the item seems lifted this long at a flip
constexpr float kHopRise = 200.0f;       // node units
constexpr float kFlipInputOff = 2.0f;
constexpr float kLandSeconds = 0.75f;

// A design point scaled like the other layer points: with shiftX 10 and both scales 0.5 it becomes
// (362.5, 261).
engine::Vec2 restingPoint(const LevelFrame& step) { return {step.shiftX + 705 * step.baseScale, 522 * step.scaleY}; }

}  // namespace

void TongsFry::build(LevelFrame& step, const TongsRow& row, engine::Vec2 at, engine::Sprite* hint,
                     engine::Sprite* detector) {
    // Step and row are kept as pointers and read in later calls, so both must outlive this object.
    step_ = &step;
    row_ = &row;
    hintHand = hint;
    toolTipDetector = detector;
    tongs = addPicture(step, "bacon_chipyo1.png", "tongs", at, step.baseScale, 0);
    // With the anchor in the top right corner, setPosition puts that corner at the finger and the
    // tongs hang left of and below it.
    tongs->setAnchorPoint({1, 1});
    tongs->setVisible(false);
    tongs->setTag(kEmpty);
    // Item and arm are children of the tongs, so they travel along without being moved themselves.
    tongsItem = addPicture(*tongs, row.rawPicture, "tongsItem", row.itemAt, 1, 2);
    tongsItem->setVisible(false);
    const engine::Vec2 middle = contentCentre(tongs);
    tongsArm = addPicture(*tongs, "bacon_chipyo2.png", "tongsArm", {middle.x, middle.y - row.armDrop}, 1, 2);
}

bool TongsFry::grab(engine::Vec2 touchPoint, int& heldItem) {
    if (!tongs || !tongs->getBoundingBox().containsPoint(touchPoint)) return false;
    playOnce(kPickUp);
    heldItem = row_->heldValue;
    return true;
}

void TongsFry::pointAbove(const engine::Node* target) {
    if (!target) return;
    const engine::Vec2 at = target->getPosition();
    step_->ArrowMove(hintHand, {at.x, at.y + kHintAbove * step_->baseScale}, 180, 2);
}

void TongsFry::follow(engine::Vec2 touchPoint) {
    tongs->setPosition(touchPoint);
    // With baseScale 0.5 the offset is 65, so a finger at (400, 300) puts the detector at (335,
    // 235).
    const float tip = kTipOffset * step_->baseScale;
    if (toolTipDetector) toolTipDetector->setPosition(touchPoint.x - tip, touchPoint.y - tip);
}

bool TongsFry::tipsMeet(const engine::Node* target) const {
    return toolTipDetector && target && toolTipDetector->getBoundingBox().intersectsRect(target->getBoundingBox());
}

void TongsFry::take(engine::Sprite* source, const char* picture, const engine::Node* destination) {
    if (row_->movedSounds) playOnce(kPickUp);
    if (source) source->setVisible(false);
    tongsItem->setTexture(picture);
    tongsItem->setVisible(true);
    // From here holding() is true, until emptied() sets the tag back.
    tongs->setTag(kHolding);
    pointAbove(destination);
}

void TongsFry::takeFried(engine::Sprite* slot, const engine::Node* destination) {
    take(slot, row_->carriedPicture, destination);
    if (row_->carriedMirrored) tongsItem->setScaleX(-1);
}

void TongsFry::putInPan(engine::Sprite* slot, int putDown) {
    if (hintHand) hintHand->setVisible(false);
    if (row_->movedSounds) playOnce(kPutDown);
    const FrySoundAt at = row_->frySoundAt;
    // A slot used before may still run its endless jiggle and old frying; both must end before new
    // ones start on the same sprite.
    if (at == FrySoundAt::EachPutDownBeforeWait) slot->stopAllActions();
    slot->setVisible(true);
    LevelFrame* step = step_;
    const int sound = row_->frySound;
    std::vector<engine::ActionPtr> frying;
    // The three modes differ in where the sound enters the sequence. With FirstPutDownBeforeWait,
    // put-down 1 starts it at once and put-down 2 adds no sound call.
    if (at == FrySoundAt::EachPutDownBeforeWait || (at == FrySoundAt::FirstPutDownBeforeWait && putDown == 1))
        frying.push_back(engine::callFunc([step, sound] { step->DelaySound(sound); }));
    frying.push_back(engine::delayTime(kFryWait));
    if (at == FrySoundAt::FirstPutDownAfterWait && putDown == 1)
        frying.push_back(engine::callFunc([step, sound] { step->DelaySound(sound); }));
    frying.push_back(engine::animate(row_->fryFrames, kFryFrameSeconds));
    slot->runAction(engine::sequence(frying));

    // A place used again keeps the place it fried at first (the slot may stand jiggled now).
    const engine::Vec2 place = places_.emplace(slot, slot->getPosition()).first->second;
    const std::vector<std::vector<engine::Vec2>>& jiggles = row_->jiggles;
    if (!jiggles.empty()) {
        // The put-down counts from 1 and the index from 0, held within the list: with two jiggles,
        // put-downs 1, 2 and 3 use entries 0, 1 and 1. The list isn't empty here, so size() - 1
        // can't wrap round.
        const std::size_t index = std::min(static_cast<std::size_t>(putDown > 0 ? putDown - 1 : 0), jiggles.size() - 1);
        // Runs beside the frying sequence: one changes the slot's picture, the other its position.
        slot->runAction(jiggle(place, jiggles[index], kJiggleSeconds));
    }
    emptied();
}

void TongsFry::flip(engine::Sprite* slot, engine::Vec2 above, engine::Vec2 hint) {
    if (hintHand) hintHand->setVisible(false);
    if (row_->movedSounds) playOnce(kPutDown);
    // The tongs' copy shows for the same 0.3 s in which the slot is hidden, so the item is seen
    // once, first in the tongs and then back in the pan.
    tongsItem->runAction(engine::sequence(engine::show(), engine::delayTime(kLift), engine::hide()));
    tongsItem->setTexture(row_->flipPicture);
    slot->runAction(engine::sequence(engine::hide(), engine::delayTime(kLift), engine::show()));
    tongs->runAction(engine::sequence(engine::place(above), engine::delayTime(0.5f),
                                      engine::moveTo(0.25f, restingPoint(*step_))));
    // The input stays off until the 2 s sequence at the end of this method switches it on.
    step_->TouchStatus(false);
    slot->setTag(kFlippedTag);
    // Scaling x to -1 passes through 0, so the item narrows to a line and widens again mirrored,
    // which looks like a turn.
    slot->runAction(engine::sequence(engine::delayTime(row_->flipWait), engine::scaleTo(row_->mirrorSeconds, -1, 1)));
    // The remembered place is used since the jiggle may have shifted the slot's current position.
    const engine::Vec2 place = placeOf(slot);
    // Wait, rise and fall take 0.5 + 0.75 + 0.75 = 2.0 s, equal to kFlipInputOff, so the input
    // returns as the item is down again. Change these times together.
    std::vector<engine::ActionPtr> hop{engine::delayTime(0.5f), engine::moveTo(0.75f, {place.x, place.y + kHopRise}),
                                       engine::moveTo(0.75f, place)};
    // The null test also protects the std::string, which can't be built from a null pointer.
    if (row_->afterHop) hop.push_back(engine::animate(std::vector<std::string>{row_->afterHop}, 0.5f));
    slot->runAction(engine::sequence(hop));
    LevelFrame* step = step_;
    engine::Sprite* hand = hintHand;
    // A second sequence on the tongs, running beside the 0.75 s one that takes them to their
    // resting point.
    tongs->runAction(engine::sequence(engine::delayTime(kFlipInputOff),
                                      engine::callFunc([step, hand, hint] { step->ArrowMove(hand, hint, 180, 2); }),
                                      engine::callFunc([step] { step->TouchStatus(true); })));
}

void TongsFry::land(engine::Sprite* plateSlot, int landing, bool last) {
    if (hintHand) hintHand->setVisible(false);
    if (landing == row_->stopEffectsAtLanding) engine::audio().stopAllEffects();
    if (row_->movedSounds) playOnce(kPutDown);
    step_->TouchStatus(false);
    // The slot must be a child of the plate: the parent's centre serves as the starting point and
    // as the place of the burst.
    engine::Node* plate = plateSlot->getParent();
    std::vector<engine::ActionPtr> moves{engine::show()};
    if (row_->landing == Landing::JumpInPlace) {
        // This is where the slot stands already, so the move below passes 0.75 s without shifting
        // it, and the jump follows.
        const engine::Vec2 place = plateSlot->getPosition();
        moves.push_back(engine::moveTo(kLandSeconds, place));
        moves.push_back(engine::jumpTo(kLandSeconds, place, 15, 2));
    } else {
        const std::vector<float>& angles = row_->landingAngles;
        // The last angle repeats: with two angles, landings 1, 2 and 3 use entries 0, 1 and 1. An
        // empty list means no turn.
        const float angle = angles.empty() ? 0 : angles[std::min(static_cast<std::size_t>(landing - 1), angles.size() - 1)];
        moves.push_back(engine::place(contentCentre(plate)));
        // Clears a rotation left over from before, so that the turn starts upright.
        moves.push_back(engine::callFunc([plateSlot] { plateSlot->setRotation(0); }));
        moves.push_back(engine::spawn(engine::rotateTo(kLandSeconds, angle), engine::moveTo(kLandSeconds, row_->landingPoint)));
    }
    LevelFrame* step = step_;
    // The burst comes 1.5 s after the start with JumpInPlace and 0.75 s after it with
    // TurnOntoPlate; the feedback sound follows 0.25 s later.
    moves.push_back(engine::callFunc([step, plate] { step->DelayParticle(1, plate, contentCentre(plate)); }));
    moves.push_back(engine::delayTime(0.25f));
    moves.push_back(engine::callFunc([step] { step->onFeedBackSound(); }));
    // After the last landing the input stays off here, and giving it back is left to the caller.
    if (!last) {
        engine::Sprite* hand = hintHand;
        const engine::Vec2 hint = besideTongs();
        moves.push_back(engine::callFunc([step, hand, hint] { step->ArrowMove(hand, hint, 180, 2); }));
        moves.push_back(engine::callFunc([step] { step->TouchStatus(true); }));
    }
    plateSlot->runAction(engine::sequence(moves));
    // The tongs count as empty at once, while the item on the plate is still moving.
    emptied();
}

void TongsFry::release(bool unfinished) {
    // Neither the tag nor tongsItem changes on a release, so tongs that hold an item keep it for
    // the next grab.
    playOnce(kPutDown);
    if (hintHand) hintHand->setVisible(false);
    if (!unfinished) return;
    step_->TouchStatus(false);
    LevelFrame* step = step_;
    engine::Sprite* hand = hintHand;
    const engine::Vec2 hint = besideTongs();
    tongs->runAction(engine::sequence(engine::callFunc([step, hand, hint] { step->ArrowMove(hand, hint, 180, 2); }),
                                      engine::callFunc([step] { step->TouchStatus(true); })));
}

engine::Vec2 TongsFry::placeOf(const engine::Sprite* slot) const {
    const auto found = places_.find(slot);
    // A slot not yet put down gives its current position, and a null slot gives a default point.
    return found != places_.end() ? found->second : (slot ? slot->getPosition() : engine::Vec2());
}

engine::ActionPtr TongsFry::jiggle(engine::Vec2 place, const std::vector<engine::Vec2>& offsets, float seconds) {
    std::vector<engine::ActionPtr> moves;
    // Offsets count from the fixed place and don't add up: around (100, 50), offsets (2, 0) and
    // (0, 2) give (102, 50) and (100, 52).
    for (const engine::Vec2& offset : offsets) moves.push_back(engine::moveTo(seconds, place + offset));
    return engine::repeatForever(engine::sequence(moves));
}

engine::Vec2 TongsFry::besideTongs() const {
    const engine::Vec2 at = tongs->getPosition();
    return {at.x - 70 * step_->baseScale, at.y + 50 * step_->baseScale};
}

void TongsFry::emptied() {
    tongsItem->setVisible(false);
    tongs->setTag(kEmpty);
}

}  // namespace kitchen
