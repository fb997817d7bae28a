/*
 * Runs a frying step as a chain of tasks kept in taskNumber: knob, butter plate, greasing, then
 * in, flip and plate for three slices, and the knob again. Touch begin decides what is picked up
 * and notes it in heldItem, touch move carries it and triggers the task's effect once it meets its
 * target, and touch end deals with whatever was let go too early. The effects advance the task,
 * and timed sequences open the input again after the longer moves. addSprites has to come first,
 * since startKitchen hands its nodes to the greasing and runOwnStartHook slides them in.
 */
#include "levels/baconham/baconham_level2.h"

#include <string>

#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/baconham/baconham_dish.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/carried_tool.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/next_reveal.h"
#include "levels/kitchen/snapshot_erase.h"

namespace {

using namespace step_rows;
using namespace baconham_dish;
using kitchen::addPicture;
using kitchen::brush;
using kitchen::renderTexture;

// The number in front of a sound or burst is the one passed further down: DelaySound(3) picks
// whoo_came.mp3 and DelayParticle(5) the hot-oil burst. Renumbering a row here means changing
// those calls too.
const StepData kFrame{
    setUp("breakfast_ham_bg.png", 319, B::Hidden, P::ChartBoost, true, Off::Never),
    bar(11, kNext, 585, 580, false),
    {"bacon_note.png", 3, xs(250), kBaconY, ticks({0}), kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStep("BaconHam_Level3"), true, none},
    {open1(), close2(), once(3, "whoo_came.mp3"), looped(5, "fry.mp3")},
    soapDrag,
    {success(Burst::Particles, Voice::None, true), firework, {{5, Burst::HotOil}}},
    StartHook::StepsOwn};

// startKitchen looks both nodes up by these names, so the strings must stay the same in both
// places.
const kitchen::StepSetUp kKitchen{0, true, {brush("eraseBrush", "egg_screen2_butter_pan2.png"), renderTexture("snapshotTexture")}, kitchen::PickerSwitch::None, {}};

const StepRegistration registered{{BaconHam_Level2::kName, "onBaconHam2", 2, 2, &BaconHam_Level2::createScene}};

// The order counts: onTouchesBegan tests the range from kSliceIn to kToThePlate for the tongs, so
// the three frying tasks must stay next to each other. kStove repeats the two stove values as
// plain numbers.
enum Task { kStoveOn = 0, kButterPlate = 1, kGreasing = 2, kSliceIn = 3, kFlip = 4, kToThePlate = 5, kStoveOff = 6 };
// Values of heldItem; the butter has its own in PanGreasing::kButterHeld, and -1 means nothing is
// held. They have to differ, because move and end choose their branch by them.
constexpr int kPlateHeld = 1;
constexpr int kTongsHeld = 3;
// Node places on the raw plate and on the serving plate; the raw plate gives its last first,
// the serving plate takes its first first.
constexpr engine::Vec2 kSlicePlaces[] = {{163, 145}, {153, 120}, {173, 95}};

}  // namespace

std::shared_ptr<engine::Scene> BaconHam_Level2::createScene() { return createStepScene<BaconHam_Level2>(); }

BaconHam_Level2::BaconHam_Level2() : KitchenStep(kName, kFrame, kKitchen) {}

BaconHam_Level2::~BaconHam_Level2() = default;

void BaconHam_Level2::addSprites() {
    const float b = baseScale;
    hintHand = setUpHand;
    // One target serves two plates. It starts near the raw plate's stop, (700, 260) against (700,
    // 230); flipSlice shifts it to the serving plate and plateSlice brings it back for the next
    // slice.
    plateTarget = addDropTarget(*this, "plateTarget", shifted(700, 260), 0.8f);
    panTarget = addDropTarget(*this, "panTarget", shifted(312, 320), 0.8f);
    toolTipDetector = addToolTipDetector(*this);
    greasing.build(*this);

    stove.build(*this, kStove);

    // The pan's contents are added from back to front: oil, slice, butter, then the front of the
    // pan over them. As children of panBack they ride along when it slides in from x = -500.
    panBack = addPicture(*this, "omalte_pan_back.png", "panBack", design(-500, 321), b);
    oilLayer = addPicture(*panBack, "egg_screen2_oil_pan.png", "oilLayer", {465, 120});
    oilLayer->setVisible(false);
    panSlot = addPicture(*panBack, "bacon_ham_fry1.png", "panSlots0", {460, 120});
    panSlot->setVisible(false);
    // Tag 0 stands for a slice not yet flipped; the flip branch in onTouchesMoved answers until
    // the tag is kFlippedTag.
    panSlot->setTag(0);
    panButter = addPicture(*panBack, "egg_screen2_butter_pan2.png", "panButter", {365, 120});
    // Anchored at the middle of its left edge, so x = 365 is where the butter begins, not its
    // centre.
    panButter->setAnchorPoint({0, 0.5f});
    panButter->setOpacity(0);
    butterBlock = addPicture(*this, "omlate_butter.png", "butterBlock", design(-500, 321), 0.8f * b, 12);
    panFront = addPicture(*panBack, "omalte_pan_front.png", "panFront", kitchen::contentCentre(panBack));

    butterPlate = addPicture(*this, "omalte_butter_plate.png", "butterPlate", design(1270, 220), 0.85f * b);
    if (engine::SpritePtr bar = engine::Sprite::create("egg_screen2_butter_plate1.png")) {
        std::shared_ptr<engine::ProgressTimer> timer = engine::ProgressTimer::create(bar);
        timer->setName("butterBar");
        timer->setPosition(kitchen::contentCentre(butterPlate));
        timer->setScale(1.15f);
        timer->setPercentage(100);
        timer->setBarChangeRate({1, 0});
        timer->setMidpoint({1, 0});
        butterPlate->addChild(timer);
        // A plain pointer beside the plate's child, usable as long as the plate keeps that child.
        // It stays null if the bar picture could not be made.
        butterBar = timer.get();
    }

    servingPlate = addPicture(*this, "bacon_plate.png", "servingPlate", design(1300, 460), b);
    servingPlate->setVisible(false);
    for (std::size_t i = 0; i < 3; ++i) {
        plateSlots[i] = addPicture(*servingPlate, "bacon_ham_fry5.png", "plateSlots" + std::to_string(i), kSlicePlaces[i], 1, 1);
        plateSlots[i]->setScaleX(-1);
        plateSlots[i]->setVisible(false);
    }
    rawPlate = addPicture(*this, "ready_plate.png", "rawPlate", design(1500, 230), b);
    for (std::size_t i = 0; i < 3; ++i)
        rawItems[i] = addPicture(*rawPlate, "bacon_ham_fry1.png", "rawItems" + std::to_string(i), kSlicePlaces[i]);

    tongsFry.build(*this, kTongs, design(1500, 250), hintHand, toolTipDetector);
    tongs = tongsFry.tongs;
}

// The set-up has made the brush and the snapshot texture; the greasing works with them.
void BaconHam_Level2::startKitchen() {
    // The cast gives null if the name is not found or the node is of another type, so both members
    // depend on the names in kKitchen.
    eraseBrush = dynamic_cast<engine::Sprite*>(getChildByName("eraseBrush"));
    snapshotTexture = dynamic_cast<engine::RenderTexture*>(getChildByName("snapshotTexture"));
    kitchen::PanGreasing::Parts parts;
    parts.panBack = panBack;
    parts.panButter = panButter;
    parts.butterBlock = butterBlock;
    parts.oilLayer = oilLayer;
    parts.probe = toolTipDetector;
    parts.brush = eraseBrush;
    parts.snapshot = snapshotTexture;
    parts.hintHand = hintHand;
    parts.drawn = {background, stove.stoveBody, panBack};
    greasing.attach(parts);
}

// The pan and the butter plate slide in; then the hint at the knob and the input.
void BaconHam_Level2::runOwnStartHook() {
    engine::Sprite* hand = hintHand;
    const engine::Vec2 point = shifted(270, 200);
    if (panBack) {
        // Both actions start together. The first brings the pan in within 0.7 s; the sequence
        // waits that long, then moves to the same point for another 0.7 s, which works as a pause.
        // Hint and input therefore come at 1.4 s.
        panBack->runAction(engine::moveTo(0.7f, shifted(173, 321)));
        panBack->runAction(engine::sequence(engine::delayTime(0.7f), engine::moveTo(0.7f, shifted(173, 321)),
                                            engine::callFunc([this, hand, point] { ArrowMove(hand, point, 180, 2); }),
                                            engine::callFunc([this] { TouchStatus(true); })));
    }
    if (butterPlate)
        butterPlate->runAction(engine::moveTo(0.7f, {shiftX + 770 * baseScale, butterPlate->getPositionY()}));
}

void BaconHam_Level2::GeneratingRenderTexture() { greasing.takeSnapshot(); }

// Works on the two nodes that startKitchen looked up, so that call must have run before.
void BaconHam_Level2::drawTextureRendering() { snapshot_erase::erase(snapshotTexture, eraseBrush); }

// --- touches ------------------------------------------------------------------------------

void BaconHam_Level2::onTouchesBegan(const engine::Touches& touches) {
    if (touches.empty()) return;
    touchPoint = kitchen::firstTouchIn(this, touches);
    // While the notes are open, a touch must not reach the kitchen behind them; only touchPoint is
    // updated.
    if (notesLayer && notesLayer->isVisible()) return;
    const engine::Vec2 stoveTouch = kitchen::firstTouchIn(stove.stoveBody, touches);
    const engine::Vec2 plateHint{butterPlate->getPositionX(), butterPlate->getPositionY() + 120 * baseScale};
    // The knob's box swallows every touch, whatever the task.
    if (stove.tapByTask(stoveTouch, taskNumber, hintHand, plateHint, [this](int n) { DelayTask(n); }) !=
        kitchen::GasStove::Tap::Missed)
        return;
    if (taskNumber == kButterPlate && butterPlate->getBoundingBox().containsPoint(touchPoint)) {
        kitchen::playOnce(kitchen::TongsFry::kPickUp);
        heldItem = kPlateHeld;
        // Saved before the plate starts to follow the finger; onTouchesEnded sends it back to this
        // point if it was not tipped.
        homePos = butterPlate->getPosition();
        ArrowMove(hintHand, {panTarget->getPositionX(), panTarget->getPositionY() + 100 * baseScale}, 180, 2);
        return;
    }
    if (taskNumber == kGreasing) {
        // heldItem goes along because move and end pass a touch to the greasing only while it
        // equals kButterHeld.
        greasing.start(touchPoint, heldItem, homePos);
        return;
    }
    if (taskNumber >= kSliceIn && taskNumber <= kToThePlate && tongsFry.grab(touchPoint, heldItem)) {
        homePos = tongs->getPosition();
        grabTongs();
    }
}

// The tongs can be picked up again in the middle of a pass, so the hint depends on whether they
// carry a slice. For kSliceIn, empty tongs are sent to the raw plate and loaded ones to the pan;
// for kToThePlate, empty ones go to the pan and loaded ones to the serving plate.
void BaconHam_Level2::grabTongs() {
    const bool holding = tongsFry.holding();
    if (taskNumber == kSliceIn) tongsFry.pointAbove(holding ? panTarget : plateTarget);
    if (taskNumber == kFlip) tongsFry.pointAbove(panTarget);
    if (taskNumber == kToThePlate) tongsFry.pointAbove(holding ? plateTarget : panTarget);
}

void BaconHam_Level2::onTouchesMoved(const engine::Touches& touches) {
    if (touches.empty()) return;
    touchPoint = kitchen::firstTouchIn(this, touches);
    if (heldItem == kPlateHeld) {
        butterPlate->setPosition(touchPoint);
        toolTipDetector->setPosition(touchPoint);
        // The detector's box decides the hit, not the plate's picture. dropButter clears heldItem,
        // so the rest of this drag moves nothing.
        if (toolTipDetector->getBoundingBox().intersectsRect(panTarget->getBoundingBox())) dropButter();
        return;
    }
    if (heldItem == kitchen::PanGreasing::kButterHeld) {
        greasing.rub(touchPoint);
        return;
    }
    if (heldItem != kTongsHeld) return;
    tongsFry.follow(touchPoint);
    switch (taskNumber) {
        case kSliceIn:
            if (tongsFry.tipsMeet(plateTarget) && !tongsFry.holding()) {
                // The last one still on the raw plate; the plate fades once it is empty.
                for (std::size_t i = 3; i-- > 0;) {
                    // Visibility records what is left. With items 0 and 1 remaining, index 2 is
                    // skipped and 1 is taken; the break keeps one meeting of tongs and plate from
                    // taking more.
                    if (!rawItems[i]->isVisible()) continue;
                    tongsFry.take(rawItems[i], kTongs.rawPicture, panTarget);
                    if (i == 0) rawPlate->runAction(engine::fadeTo(1.5f, 0));
                    break;
                }
            } else if (tongsFry.tipsMeet(panTarget) && tongsFry.holding()) {
                putSliceIn();
            }
            break;
        case kFlip:
            if (tongsFry.tipsMeet(panTarget) && panSlot->getTag() != kitchen::TongsFry::kFlippedTag) flipSlice();
            break;
        case kToThePlate:
            // holding() splits the trip in two: empty tongs over the pan pick the slice up, loaded
            // ones over the plate put it down.
            if (tongsFry.tipsMeet(panTarget) && !tongsFry.holding()) {
                tongsFry.takeFried(panSlot, plateTarget);
            } else if (tongsFry.tipsMeet(plateTarget) && tongsFry.holding()) {
                for (std::size_t i = 0; i < 3; ++i) {
                    // The first hidden place gets the slice: with place 0 filled, plateSlice(1)
                    // runs.
                    if (plateSlots[i]->isVisible()) continue;
                    plateSlice(i);
                    break;
                }
            }
            break;
        default:
            break;
    }
}

void BaconHam_Level2::onTouchesEnded(const engine::Touches& touches) {
    if (touches.empty()) return;
    touchPoint = kitchen::firstTouchIn(this, touches);
    kitchen::logPoint("Move", touchPoint);
    if (heldItem == kPlateHeld) {
        // Not over the pan: the plate goes back, the hint with it.
        kitchen::sendToolHome(*this, butterPlate, homePos, hintHand, {homePos.x, homePos.y + 120 * baseScale});
    } else if (heldItem == kitchen::PanGreasing::kButterHeld) {
        // The result of release decides whether the pan is done; until it is, the task stays at
        // kGreasing and the butter can be picked up again.
        if (greasing.release()) greased();
    } else if (heldItem == kTongsHeld) {
        tongsFry.release(passUnfinished());
    }
    // This clears what the finger holds, not what the tongs carry; that is asked separately
    // through holding() at the next grab.
    heldItem = -1;
}

// Tells TongsFry::release whether the current task still has work left. Putting in is done once
// the pan slot shows, flipping once it has the flipped tag, plating once three places show: with
// two, 2 < 3 still counts as unfinished. Tasks outside the frying give false.
bool BaconHam_Level2::passUnfinished() const {
    switch (taskNumber) {
        case kSliceIn: return !panSlot->isVisible();
        case kFlip: return panSlot->getTag() != kitchen::TongsFry::kFlippedTag;
        case kToThePlate: {
            int shown = 0;
            for (const engine::Sprite* slot : plateSlots) shown += slot->isVisible();
            return shown < 3;
        }
        default: return false;
    }
}

// --- the butter ---------------------------------------------------------------------------

// The plate tips over the pan; its butter melts away into the pan; the plate leaves.
void BaconHam_Level2::dropButter() {
    kitchen::tipButterIntoPan(*this, {butterPlate, butterBar, panButter, hintHand, homePos});
    if (ticks.size() > 2) ticks[2]->setVisible(true);
    taskNumber = kGreasing;
    heldItem = -1;
}

// The pan is greased: the frying oil, then the raw plate and the tongs come in.
void BaconHam_Level2::greased() {
    if (ticks.size() > 2) ticks[2]->setVisible(true);
    taskNumber = kSliceIn;
    greasing.finish();
    DelayParticle(5, panFront, panBurstPoint(105));
    // The raw plate sets off at 1.0 s and stands at 1.5 s, just as the tongs start; they arrive at
    // 2.5 s, and the hint and the input follow.
    rawPlate->runAction(engine::sequence(engine::delayTime(1.0f), engine::callFunc([this] { DelaySound(3); }),
                                         engine::moveTo(0.5f, shifted(700, 230))));
    engine::Sprite* hand = hintHand;
    const engine::Vec2 hint{shiftX + 931 * baseScale, 250 * scaleY + 50 * baseScale};
    tongs->runAction(engine::sequence(engine::delayTime(1.5f), engine::show(), engine::moveTo(1.0f, shifted(1001, 250)),
                                      engine::callFunc([this, hand, hint] { ArrowMove(hand, hint, 180, 2); }),
                                      engine::callFunc([this] { TouchStatus(true); })));
}

// --- the slices ---------------------------------------------------------------------------

engine::Vec2 BaconHam_Level2::panBurstPoint(float offsetX) const {
    // Measured in panFront's own coordinates, because the bursts are given that node: an offset of
    // 105 means 105 units right of the picture's middle, whatever the screen scale.
    const engine::Vec2 centre = kitchen::contentCentre(panFront);
    return {centre.x + offsetX, centre.y};
}

void BaconHam_Level2::putSliceIn() {
    tongsFry.putInPan(panSlot, 1);
    DelayParticle(1, panFront, panBurstPoint(95));
    // The input stays shut for 4 s: 1.0 s while the tongs move aside and 3.0 s of frying.
    // taskNumber already changes at once, so the first touch afterwards finds kFlip.
    TouchStatus(false);
    engine::Sprite* hand = hintHand;
    const engine::Vec2 hint{shiftX + 615 * baseScale, 572 * baseScale};
    tongs->runAction(engine::sequence(engine::moveTo(1.0f, shifted(685, 522)), engine::delayTime(3.0f),
                                      engine::callFunc([this] { DelayParticle(1, panFront, panBurstPoint(95)); }),
                                      engine::callFunc([this] { onFeedBackSound(); }),
                                      engine::callFunc([this, hand, hint] { ArrowMove(hand, hint, 180, 2); }),
                                      engine::callFunc([this] { TouchStatus(true); })));
    taskNumber = kFlip;  // the tongs stay held
}

void BaconHam_Level2::flipSlice() {
    tongsFry.flip(panSlot, shifted(485, 440), {shiftX + 635 * baseScale, 572 * baseScale});
    // From here on plateTarget stands for the serving plate, which stops at x = 800, so
    // kToThePlate needs no target of its own.
    plateTarget->setPosition(shifted(800, 490));
    // From the second slice on the plate is already there: only its sound is noticed.
    servingPlate->runAction(engine::sequence(engine::callFunc([this] { DelaySound(3); }), engine::show(),
                                             engine::moveTo(0.5f, {shiftX + 800 * baseScale, 460 * scaleY})));
    taskNumber = kToThePlate;
}

void BaconHam_Level2::plateSlice(std::size_t plateSlot) {
    // Places 0 and 1 go to land as numbers 1 and 2 and lead back to kSliceIn; place 2 goes as
    // number 3, ends the frying and leads to kStoveOff.
    const bool last = plateSlot == 2;
    tongsFry.land(plateSlots[plateSlot], static_cast<int>(plateSlot) + 1, last);
    heldItem = -1;
    if (!last) {
        plateTarget->setPosition(shifted(700, 260));
        // Makes the one frying place ready for a raw slice. If the tag stayed at kFlippedTag, the
        // test in onTouchesMoved would refuse the next flip and the step would stall there.
        panSlot->setScaleX(1);
        panSlot->setTag(0);
        tongsFry.tongsItem->setTexture(kTongs.rawPicture);  // still mirrored: the next raw slice hangs so
        taskNumber = kSliceIn;
        return;
    }
    bringThePlateForward(*this, tongs, servingPlate, hintHand);
    panFront->removeChildByTag(kBurstTag);
    if (ticks.size() > 1) ticks[1]->setVisible(true);
    taskNumber = kStoveOff;
}

// Reached through the callback given to tapByTask in onTouchesBegan; other stages do nothing in
// this step.
void BaconHam_Level2::DelayTask(int stage) {
    if (stage == 1) revealNextButtonWithInput(*this);
}

// The numbers 0, 1, 6 and 7 are values of taskNumber: lighting leads from 0 to 1, putting out from
// 6 to 7, which lies past the end of Task. They must change together with that enum.
const kitchen::StoveRow BaconHam_Level2::kStove{kitchen::StovePlace::Centred, {319, 197}, kitchen::KnobDrive::TaskNumber, 0, 1, 6, 7, "handle_chair.mp3", nullptr};

// The first entry must stay kTongsHeld, since move and end know the tongs by that number.
// bacon_ham_fry1.png is also the picture the raw plate and the pan slot start with, and
// bacon_ham_fry5.png the one on the serving plate.
const kitchen::TongsRow BaconHam_Level2::kTongs{
    kTongsHeld, {75, 20}, 9, "bacon_ham_fry1.png",
    {"bacon_ham_fry2.png", "bacon_ham_fry3.png", "bacon_ham_fry4.png"},
    5, kitchen::FrySoundAt::EachPutDownBeforeWait,
    {{{-2, 0}, {0, 0}, {2, 0}, {0, -1}, {0, 0}, {0, 1}}},
    "bacon_ham_fry4.png", 0.75f, 0.5f, "bacon_ham_fry5.png", "bacon_ham_fry5.png", true,
    kitchen::Landing::JumpInPlace, {}, {}, 1, true};
