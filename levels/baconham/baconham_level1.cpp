/*
 * Runs the frying of three bacon strips as a chain of tasks held in taskNumber: stove on, strips
 * in, flipping, plating, stove off. A touch is offered to the stove first and then to the tongs;
 * while the tongs are held, each move checks which target their tips meet and handles at most one
 * strip. Progress is read from the slot sprites themselves, by visibility or by the flipped tag,
 * so there is no separate counter to keep in step. The last strip of a pass sets the next task and
 * lets go of the tongs.
 */
#include "levels/baconham/baconham_level1.h"

#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/baconham/baconham_dish.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/next_reveal.h"

namespace {

using namespace step_rows;
using namespace baconham_dish;
using kitchen::addPicture;

// StartHook::StepsOwn goes with runOwnStartHook() below, which brings the pieces in and turns the
// input on.
const StepData kFrame{
    setUp(kPlainBackground, 319, B::Hidden, P::None, true, Off::Never),
    bar(11, kNext, 585, 580, false),
    {"bacon_note.png", 3, xs(250), kBaconY, 0, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStepInputOff("BaconHam_Level2", 22), true, none},
    {open1(), close2(), once(3, "whoo_came.mp3"), looped(5, "fry.mp3")},
    noDrag,
    {success(Burst::Particles, Voice::None), firework, {{5, Burst::HotOil}}},
    StartHook::StepsOwn};

const kitchen::StepSetUp kKitchen{0, true, {}, kitchen::PickerSwitch::None, {}};

// A namespace-scope object: its constructor hands over the step's name and scene factory at
// start-up, with no call from this code.
const StepRegistration registered{{BaconHam_Level1::kName, "onBaconHam1", 2, 1, &BaconHam_Level1::createScene}};

// The order matters: onTouchesBegan() treats kStripsIn to kToThePlate as one range of tongs tasks,
// and kStove repeats some of these values as plain numbers.
enum Task { kStoveOn = 0, kStripsIn = 1, kFlipping = 2, kToThePlate = 3, kStoveOff = 4, kDone = 5 };
// The value of heldItem while the tongs are held; -1 stands for nothing held.
constexpr int kTongsHeld = 7;
// Indexes into the slot arrays and the tables below. The value 3, one past the last, means that no
// slot was found.
constexpr std::size_t kA = 0, kB = 1, kC = 2;
// The strips go in, are flipped and plated bottom first; the raw plate gives them top first.
constexpr std::array<std::size_t, 3> kPanOrder{kC, kB, kA};
// Taking from the top while the pan fills from the bottom means that raw strip a ends up in pan
// slot c.
constexpr std::array<std::size_t, 3> kRawOrder{kA, kB, kC};
// Node places of a, b, c.
constexpr engine::Vec2 kPanPlaces[] = {{460, 185}, {460, 135}, {460, 85}};
// Shared by the raw plate and the serving plate, whose strips lie in the same places.
constexpr engine::Vec2 kPlatePlaces[] = {{163, 155}, {163, 110}, {163, 65}};
// Centred design points by slot a, b, c.
constexpr engine::Vec2 kFlipTargets[] = {{312, 380}, {312, 320}, {312, 280}};
// Where panTarget goes when a fried strip is to be picked up; the heights differ a little from
// those for flipping.
constexpr engine::Vec2 kFriedTargets[] = {{312, 375}, {312, 325}, {312, 275}};
constexpr engine::Vec2 kPlateTargets[] = {{689, 295}, {689, 250}, {689, 200}};
// Where the tongs are sent for the flip of each slot.
constexpr engine::Vec2 kTongsAbove[] = {{468, 500}, {475, 445}, {475, 400}};

// The first slot in `order` that `wanted` picks, or 3.
template <class Pick>
std::size_t firstOf(const std::array<engine::Sprite*, 3>& slots, const std::array<std::size_t, 3>& order, Pick wanted) {
    // Empty pointers are skipped. With strip c already in the pan, asking kPanOrder for a hidden
    // slot gives kB, the next one to fill.
    for (std::size_t slot : order)
        if (slots[slot] && wanted(slots[slot])) return slot;
    return 3;
}
bool hidden(const engine::Sprite* s) { return !s->isVisible(); }
bool shown(const engine::Sprite* s) { return s->isVisible(); }
// The tag, not the picture, tells whether a strip has been turned.
bool unflipped(const engine::Sprite* s) { return s->getTag() != kitchen::TongsFry::kFlippedTag; }

int countOf(const std::array<engine::Sprite*, 3>& slots, bool (*pick)(const engine::Sprite*)) {
    int n = 0;
    // An empty pointer adds 0 and is not passed to pick.
    for (const engine::Sprite* s : slots) n += s && pick(s);
    return n;
}

}  // namespace

std::shared_ptr<engine::Scene> BaconHam_Level1::createScene() { return createStepScene<BaconHam_Level1>(); }

BaconHam_Level1::BaconHam_Level1() : KitchenStep(kName, kFrame, kKitchen) {}

BaconHam_Level1::~BaconHam_Level1() = default;

void BaconHam_Level1::addSprites() {
    const float b = baseScale;
    hintHand = setUpHand;
    plateTarget = addDropTarget(*this, "plateTarget", shifted(700, 295), 1);
    panTarget = addDropTarget(*this, "panTarget", shifted(312, 325), 1);
    // Made before the tongs, whose build() below takes this detector and the hint hand.
    toolTipDetector = addToolTipDetector(*this);

    stove.build(*this, kStove);

    panBack = addPicture(*this, "omalte_pan_back.png", "panBack", {-500 * scaleX, 321 * scaleY}, b);
    for (std::size_t i = 0; i < 3; ++i)
        panSlots[i] = addPicture(*panBack, "new_bacon_fry_1.png", "panSlots" + std::to_string(i), kPanPlaces[i], 1,
                                 i == kA ? 1 : 2);
    // A hidden pan slot means a free place, so all three start hidden; putStripIn() fills them
    // from c to a.
    for (engine::Sprite* slot : panSlots) slot->setVisible(false);
    panFront = addPicture(*panBack, "omalte_pan_front.png", "panFront", kitchen::contentCentre(panBack));

    // Waits hidden beyond the right side until the third strip is in the pan and the raw plate
    // leaves.
    servingPlate = addPicture(*this, "bacon_plate.png", "servingPlate", {1300 * scaleX, 230 * scaleY}, b);
    servingPlate->setVisible(false);
    for (std::size_t i = 0; i < 3; ++i) {
        plateSlots[i] = addPicture(*servingPlate, "new_bacon_fry_7.png", "plateSlots" + std::to_string(i), kPlatePlaces[i], 1, 1);
        plateSlots[i]->setVisible(false);
    }
    rawPlate = addPicture(*this, "bacon_plate.png", "rawPlate", {1500 * scaleX, 230 * scaleY}, b);
    rawPlate->setVisible(false);
    // These stay visible within their plate: a raw strip that is shown is one still to be taken.
    for (std::size_t i = 0; i < 3; ++i)
        rawItems[i] = addPicture(*rawPlate, "new_bacon_fry_1.png", "rawItems" + std::to_string(i), kPlatePlaces[i]);

    tongsFry.build(*this, kTongs, {1500 * scaleX, 250 * scaleY}, hintHand, toolTipDetector);
    tongs = tongsFry.tongs;
}

// The pan, the raw plate and the tongs slide in one after the other; then the hint at the
// knob and the input.
void BaconHam_Level1::runOwnStartHook() {
    engine::Sprite* hand = hintHand;
    const engine::Vec2 point = shifted(270, 200);
    // The pan moves from 0 to 0.7 s, the raw plate from 1.0 to 1.7 s and the tongs from 1.7 to 2.4
    // s. The hint and the input hang on the tongs' sequence because it ends last.
    if (panBack) panBack->runAction(engine::moveTo(0.7f, shifted(173, 321)));
    if (rawPlate)
        rawPlate->runAction(engine::sequence(engine::delayTime(1.0f), engine::show(),
                                             engine::moveTo(0.7f, {shiftX + 700 * baseScale, rawPlate->getPositionY()})));
    if (tongs)
        tongs->runAction(engine::sequence(engine::delayTime(1.7f), engine::show(),
                                          engine::moveTo(0.7f, {shiftX + 975 * baseScale, tongs->getPositionY()}),
                                          engine::callFunc([this, hand, point] { ArrowMove(hand, point, 180, 2); }),
                                          engine::callFunc([this] { TouchStatus(true); })));
}

// --- touches ------------------------------------------------------------------------------

void BaconHam_Level1::onTouchesBegan(const engine::Touches& touches) {
    if (touches.empty()) return;
    touchPoint = kitchen::firstTouchIn(this, touches);
    // While the recipe note is open, touches reach neither the stove nor the tongs.
    if (notesLayer && notesLayer->isVisible()) return;
    const engine::Vec2 stoveTouch = kitchen::firstTouchIn(stove.stoveBody, touches);
    const engine::Vec2 tongsHint{shiftX + 915 * baseScale, tongs->getPositionY() + 50 * baseScale};
    // The knob's box swallows every touch, whatever the task.
    if (stove.tapByTask(stoveTouch, taskNumber, hintHand, tongsHint, [this](int n) { DelayTask(n); }) !=
        kitchen::GasStove::Tap::Missed)
        return;
    // Before the stove is on and after the last strip is plated, the tongs can't be picked up.
    if (taskNumber < kStripsIn || taskNumber > kToThePlate) return;
    if (tongsFry.grab(touchPoint, heldItem)) grabTongs();
}

// Where the tongs are needed next, with the target first moved to that item's place.
void BaconHam_Level1::grabTongs() {
    switch (taskNumber) {
        case kStripsIn:
            // Empty tongs are needed at the raw plate, loaded ones at the pan.
            tongsFry.pointAbove(tongsFry.holding() ? panTarget : plateTarget);
            break;
        case kFlipping: {
            // Picks the same strip that onTouchesMoved() will flip. After c has been turned this
            // gives b, so the target goes to (312, 320).
            const std::size_t slot = firstOf(panSlots, kPanOrder, unflipped);
            if (slot < 3) panTarget->setPosition(shifted(kFlipTargets[slot].x, kFlipTargets[slot].y));
            tongsFry.pointAbove(panTarget);
            break;
        }
        case kToThePlate:
            if (!tongsFry.holding()) {
                // In this pass a strip still visible in the pan is one not yet taken to the plate.
                const std::size_t slot = firstOf(panSlots, kPanOrder, shown);
                if (slot < 3) panTarget->setPosition(shifted(kFriedTargets[slot].x, kFriedTargets[slot].y));
                tongsFry.pointAbove(panTarget);
            } else {
                // The plate fills in pan order, c first, so the lowest free place is the next
                // target.
                const std::size_t slot = firstOf(plateSlots, kPanOrder, hidden);
                if (slot < 3) plateTarget->setPosition(shifted(kPlateTargets[slot].x, kPlateTargets[slot].y));
                tongsFry.pointAbove(plateTarget);
            }
            break;
        default:
            break;
    }
}

void BaconHam_Level1::onTouchesMoved(const engine::Touches& touches) {
    if (touches.empty()) return;
    touchPoint = kitchen::firstTouchIn(this, touches);
    if (heldItem != kTongsHeld) return;
    // The tongs move first, so the tests below see the tips where the finger is now.
    tongsFry.follow(touchPoint);
    switch (taskNumber) {
        case kStripsIn:
            // Taking needs empty tongs and putting down needs loaded ones. The else keeps one move
            // event from doing both, even where the two targets overlap.
            if (tongsFry.tipsMeet(plateTarget) && !tongsFry.holding()) {
                const std::size_t raw = firstOf(rawItems, kRawOrder, shown);
                if (raw < 3) tongsFry.take(rawItems[raw], kTongs.rawPicture, panTarget);
            } else if (tongsFry.tipsMeet(panTarget) && tongsFry.holding()) {
                const std::size_t slot = firstOf(panSlots, kPanOrder, hidden);
                if (slot < 3) putStripIn(slot);
            }
            break;
        case kFlipping:
            if (tongsFry.tipsMeet(panTarget)) {
                // One strip is turned per move event; a strip already tagged as flipped is passed
                // over, so staying on the target does not turn it back.
                const std::size_t slot = firstOf(panSlots, kPanOrder, unflipped);
                if (slot < 3) flipStrip(slot);
            }
            break;
        case kToThePlate:
            if (tongsFry.tipsMeet(panTarget) && !tongsFry.holding()) {
                const std::size_t slot = firstOf(panSlots, kPanOrder, shown);
                if (slot < 3) tongsFry.takeFried(panSlots[slot], plateTarget);
            } else if (tongsFry.tipsMeet(plateTarget) && tongsFry.holding()) {
                const std::size_t slot = firstOf(plateSlots, kPanOrder, hidden);
                if (slot < 3) plateStrip(slot);
            }
            break;
        default:
            break;
    }
}

void BaconHam_Level1::onTouchesEnded(const engine::Touches& touches) {
    if (touches.empty()) return;
    touchPoint = kitchen::firstTouchIn(this, touches);
    kitchen::logPoint("Move", touchPoint);
    // Runs before heldItem is cleared. When the last strip of a pass has already set heldItem to
    // -1, lifting the finger skips this release.
    if (heldItem == kTongsHeld) tongsFry.release(passUnfinished());
    heldItem = -1;
}

// Tells release() whether the current pass has strips left. With two strips in the pan one slot is
// still hidden, so the answer is true.
bool BaconHam_Level1::passUnfinished() const {
    switch (taskNumber) {
        case kStripsIn: return countOf(panSlots, hidden) > 0;
        case kFlipping: return countOf(panSlots, unflipped) > 0;
        case kToThePlate: return countOf(plateSlots, hidden) > 0;
        default: return false;
    }
}

// --- the passes ---------------------------------------------------------------------------

engine::Vec2 BaconHam_Level1::panBurstPoint(float offsetX) const {
    // The point is in the pan front's own coordinates, since the burst is attached to that sprite
    // and goes where the pan goes.
    const engine::Vec2 centre = kitchen::contentCentre(panFront);
    return {centre.x + offsetX, centre.y};
}

void BaconHam_Level1::putStripIn(std::size_t slot) {
    // The number of this strip, from 1 to 3. It is counted before the slot is filled: three hidden
    // slots give 1, two give 2, one gives 3.
    const int putDown = 4 - countOf(panSlots, hidden);
    tongsFry.putInPan(panSlots[slot], putDown);
    if (slot == kC || slot == kB) {
        tongsFry.pointAbove(plateTarget);
        // Moves the target to the next raw strip: it starts at 295 for a, then goes to 250 for b
        // and 200 for c.
        plateTarget->setPosition(shifted(700, slot == kC ? 250 : 200));
        return;  // the same drag goes on to the next strip
    }
    // The third strip: the plates swap, the tongs are parked, the oil splashes.
    DelayParticle(1, panFront, panBurstPoint(95));
    // The input stays off while the plates swap and comes back at the end of the tongs' sequence
    // below.
    TouchStatus(false);
    rawPlate->runAction(engine::moveTo(0.5f, {1500 * scaleX, rawPlate->getPositionY()}));
    // The wait leaves the raw plate, gone after 0.5 s, time to clear the place; this plate arrives
    // at 3.5 s.
    servingPlate->runAction(engine::sequence(engine::delayTime(3.0f), engine::show(),
                                             engine::moveTo(0.5f, {shiftX + 700 * baseScale, servingPlate->getPositionY()})));
    engine::Sprite* hand = hintHand;
    const engine::Vec2 hint = shifted(915, 300);
    // The tongs are parked at 0.7 s and the call-backs follow at 3.7 s, so the input returns after
    // the serving plate has arrived.
    tongs->runAction(engine::sequence(engine::moveTo(0.7f, shifted(975, 250)), engine::delayTime(3.0f),
                                      engine::callFunc([this] { DelayParticle(1, panFront, panBurstPoint(95)); }),
                                      engine::callFunc([this] { onFeedBackSound(); }),
                                      engine::callFunc([this, hand, hint] { ArrowMove(hand, hint, 180, 2); }),
                                      engine::callFunc([this] { TouchStatus(true); })));
    DelayParticle(5, panFront, panBurstPoint(105));
    // Set at once, not after the animation: until then the input is off, and the next grab already
    // finds the flipping task.
    taskNumber = kFlipping;
    // Ends the drag in code, so the finger still on the screen does not pull the tongs away from
    // their parking move.
    heldItem = -1;
}

void BaconHam_Level1::flipStrip(std::size_t slot) {
    const engine::Vec2 above = shifted(kTongsAbove[slot].x, kTongsAbove[slot].y);
    // After the last flip the hint's y follows scaleY, after the others baseScale.
    const float hintY = 572 * (slot == kA ? scaleY : baseScale);
    tongsFry.flip(panSlots[slot], above, {shiftX + 635 * baseScale, hintY});
    // Goes on to the next strip within the same drag, using the heights of kFlipTargets: 320 for
    // b, then 380 for a.
    if (slot == kC) panTarget->setPosition(shifted(312, 320));
    if (slot == kB) panTarget->setPosition(shifted(312, 380));
    if (slot != kA) return;
    engine::Sprite* first = panSlots[kC];
    // Ends whatever still moves the strip, so that two actions don't set its position at once and
    // the jiggle below starts from a settled place.
    first->stopAllActions();
    first->runAction(kitchen::TongsFry::jiggle(first->getPosition(), {{-1.5f, 0}, {0, 0}, {1.5f, 0}}, 0.1f));
    // Slot a is last in kPanOrder, so reaching it means that all three are turned.
    taskNumber = kToThePlate;
    heldItem = -1;
}

void BaconHam_Level1::plateStrip(std::size_t slot) {
    const bool last = slot == kA;
    // Counted before the strip lands, as in putStripIn(): the three strips get the numbers 1, 2
    // and 3.
    tongsFry.land(plateSlots[slot], 4 - countOf(plateSlots, hidden), last);
    // The next free place on the plate, with the same heights as kPlateTargets: 250 for b, then
    // 295 for a.
    if (slot == kC) plateTarget->setPosition(shifted(689, 250));
    if (slot == kB) plateTarget->setPosition(shifted(689, 295));
    if (!last) return;
    // Its plate sequence turns the input on again once the plate is in front, 2.5 s later.
    bringThePlateForward(*this, tongs, servingPlate, hintHand);
    panFront->removeChildByTag(kBurstTag);
    // The recipe note may have no ticks; otherwise its first line is marked as done.
    if (!ticks.empty()) ticks[0]->setVisible(true);
    // Takes the task out of the tongs' range, so from here on a touch can work just the stove.
    taskNumber = kStoveOff;
    heldItem = -1;
}

// The stove gets this as its call-back in onTouchesBegan(). Stage 1 shows the next button and
// gives the input back; other stages do nothing.
void BaconHam_Level1::DelayTask(int stage) {
    if (stage == 1) revealNextButtonWithInput(*this);
}

// The numbers 0, 1, 4 and 5 equal kStoveOn, kStripsIn, kStoveOff and kDone, so a change to the
// enum has to be made here too.
const kitchen::StoveRow BaconHam_Level1::kStove{kitchen::StovePlace::Centred, {319, 197}, kitchen::KnobDrive::TaskNumber, 0, 1, 4, 5, "handle_chair.mp3", nullptr};

// The first field is the number that the touch handlers compare heldItem with, so both use
// kTongsHeld.
const kitchen::TongsRow BaconHam_Level1::kTongs{
    kTongsHeld, {75, 70}, 9, "new_bacon_fry_1.png",
    {"new_bacon_fry_2.png", "new_bacon_fry_3.png", "new_bacon_fry_4.png", "new_bacon_fry_5.png"},
    5, kitchen::FrySoundAt::FirstPutDownBeforeWait,
    {{{-1, 0}, {0, 0}, {1, 0}}, {{-1, 0}, {0, 0}, {1, 0}}, {{1, 0}, {0, 0}, {-1, 0}}},
    "new_bacon_fry_5.png", 0.75f, 0.5f, "new_bacon_fry_6.png", "new_bacon_fry_7.png", false,
    kitchen::Landing::JumpInPlace, {}, {}, 3, true};
