/*
 * Runs the first fried-egg step as a chain of tasks: choose a mould, light the stove, grease the
 * pan, fry and season an egg, spoon it onto a plate, fry two strips and turn the stove off.
 * taskNumber decides which touch counts and heldItem what a drag moves: a touch picks up, a drag
 * acts when the tool meets its target, a release sends the tool home or leaves it lying. Handlers
 * set the next task at once and leave it to the last actions of an animation to switch the input
 * back on. addSprites has to run before startKitchen, which wires up its sprites.
 */
#include "levels/fryegg/fryegg_level1.h"

#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "app/step_registry.h"
#include "app/video_lock.h"
#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "levels/frame/step_rows.h"
#include "levels/fryegg/fryegg_dish.h"
#include "levels/kitchen/carried_tool.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/next_reveal.h"
#include "levels/kitchen/snapshot_erase.h"

namespace {

using namespace step_rows;
using namespace fryegg_dish;
using kitchen::addPicture;
using kitchen::brush;
using kitchen::contentCentre;
using kitchen::playOnce;
using kitchen::renderTexture;
using scene_helpers::numbered;

// The numbers in these lists are the ones passed to the calls further down: DelaySound(3) goes
// with an arrival, 4 and 5 are loops that DelaySound(99) ends, and DelayParticle(4, ...) is steam.
// The loading tag 42 stands for dish 4, step 2 (4 * 10 + 2), so it has to agree with the step name
// beside it.
const StepData kFrame{
    setUp(kPlainBackground, 319, B::Hidden, P::None, false, Off::WithoutNote),
    bar(11, kNext, 585, 580, false),
    {"eggbacon_note.png", 4, xs(270), kEggBaconY, 0, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStepInputOff("FryEgg_Level2", 42), false, none},
    {open1(), close2(), once(3, "whoo_came.mp3"), looped(4, "add_powder.mp3"), looped(5, "crack_egg.mp3"), looped(6, "fry.mp3"), stopAll()},
    soapDrag,
    {success(Burst::Particles, Voice::None), firework, {{4, Burst::Steam}}},
    StartHook::None};

// startKitchen looks the brush and the render texture up by these two names, so renaming one here
// without the other leaves a null pointer there.
const kitchen::StepSetUp kKitchen{0, true, {brush("eraseBrush", "egg_screen2_butter_pan2.png"), renderTexture("snapshotTexture")}, kitchen::PickerSwitch::None, {{31, 33, 1}}};

// The 4 and the 1 are the dish and the step within it, which makes the step's tag 41 (4 * 10 + 1).
const StepRegistration registered{{FryEgg_Level1::kName, "onFryEgg1", 4, 1, &FryEgg_Level1::createScene}};

// Well above the menu bar's 11 in kFrame, so the board is drawn over the buttons while a mould is
// being chosen.
constexpr int kBoardDrawOrder = 50;
constexpr std::uint8_t kBackdropOpacity = 200;
// Indexed by mould - 1, in the panel's own coordinates: three columns 250 apart and two rows 235
// apart. Mould 4 is entry 3, {162, 415}, and starts the second row.
const engine::Vec2 kMouldPlaces[kMouldCount] = {{162, 180}, {412, 180}, {662, 180}, {162, 415}, {412, 415}, {662, 415}};
// A running counter takes these in order, not the mould number, so the list needs one entry for
// each mould that has a video item.
const engine::Vec2 kBadgePlaces[3] = {{110, 40}, {95, 40}, {100, 40}};  // on moulds 2, 4 and 6
constexpr float kMouldRest = 0.95f;
constexpr float kPulseSeconds = 0.25f;
constexpr float kPulseStagger = 0.5f;
constexpr float kPulseCycle = 3.0f;

// The cooked egg's centred place in the pan, by mould.
const engine::Vec2 kMouldEggPlaces[kMouldCount] = {{318, 318}, {318, 328}, {315, 324}, {318, 319}, {318, 321}, {318, 323}};

// Recipe ticks on the dish note.
constexpr std::size_t kButterTick = 3, kEggTick = 0, kSaltTick = 1, kPepperTick = 2;

// The egg with its salt and pepper, as a child of `parent`.
engine::Sprite* seasonedEgg(engine::Node& parent, const char* name, engine::Vec2 at) {
    // Picture 5 of the mould is also the last frame of the frying in crackEgg, so the egg looks
    // the same on the spoon and the plate as it did in the pan. The grains are children of the egg
    // and are moved, hidden and removed with it.
    engine::Sprite* egg = addPicture(parent, mouldPicture("egg_screen2_shape%d_5.png"), name, at);
    addPicture(*egg, "egg_screen2_salt2.png", "saltGrains", contentCentre(egg));
    addPicture(*egg, "egg_screen2_pepper2.png", "pepperGrains", contentCentre(egg));
    return egg;
}

}  // namespace

std::shared_ptr<engine::Scene> FryEgg_Level1::createScene() { return createStepScene<FryEgg_Level1>(); }

FryEgg_Level1::FryEgg_Level1() : KitchenStep(kName, kFrame, kKitchen) {}

FryEgg_Level1::~FryEgg_Level1() = default;

const kitchen::StoveRow FryEgg_Level1::kStove{kitchen::StovePlace::Centred, {319, 197}, kitchen::KnobDrive::TaskNumber, 1, 2, 13, 14, "playSound.mp3", nullptr};

// kTongsHeld is the heldItem value that routes drags to moveTongs. The turns {15, -15} and the
// place {123, 45} are the same numbers that addSprites gives plateSlots, so change them together
// or a strip will land away from its slot.
const kitchen::TongsRow FryEgg_Level1::kTongs{
    kTongsHeld, {75, 70}, 5, "bacon_fry_1.png",
    {"bacon_fry_2.png", "bacon_fry_3.png", "bacon_fry_4.png"}, 6, kitchen::FrySoundAt::FirstPutDownAfterWait,
    {{{-1, 0}, {0, 0}, {1, 0}}, {{1, 0}, {0, 0}, {-1, 0}}},
    "bacon_fry_4.png", 0.5f, 1.5f, nullptr, "bacon_fry_6.png", false,
    kitchen::Landing::TurnOntoPlate, {15, -15}, {123, 45}, 0, false};

// --- the mould board ------------------------------------------------------------------------

void FryEgg_Level1::addBeforeMenuBar() {
    KitchenStep::addBeforeMenuBar();
    hintHand = setUpHand;
    buildMouldBoard();
}

// Builds the board hidden and one screen height up; startKitchen shows it and brings it down to 0.
// The scene owns the board through addChild, and mouldBoard is a plain pointer that is good as
// long as the board stays a child.
void FryEgg_Level1::buildMouldBoard() {
    std::shared_ptr<engine::Layer> board = engine::Layer::create();
    board->setName("mouldBoard");
    board->setPosition(0, 768 * scaleY);
    board->setVisible(false);
    addChild(board, kBoardDrawOrder);
    mouldBoard = board.get();

    engine::Sprite* backdrop = addPicture(*board, "black_screen.png", "mouldBackdrop", design(512, 384));
    backdrop->setScale(scaleX, 1.25f * scaleY);
    backdrop->setOpacity(kBackdropOpacity);
    // The choices are children of this scaled panel and keep their unscaled places. That is why
    // chooseMould has to convert the touch into the panel's space before comparing it with their
    // boxes.
    mouldPanel = addPicture(*board, "alertboard.png", "mouldPanel", design(512, 384), baseScale);
    addPicture(*mouldPanel, "level_alert1.png", "mouldCaption", {412, 565});

    std::size_t badge = 0;
    for (int mould = 1; mould <= kMouldCount; ++mould) {
        engine::Sprite* choice = addPicture(*mouldPanel, numbered("egg_screen1_shape%d.png", mould),
                                            numbered("mouldChoices%d", mould), kMouldPlaces[mould - 1]);
        mouldChoices[static_cast<std::size_t>(mould - 1)] = choice;
        // The moulds pop one after the other, 0.5 s apart, and rest at 0.95 in between.
        const float before = kPulseStagger * static_cast<float>(mould - 1);
        // Pads each mould's loop to the same 3 s, so the stagger never drifts. Mould 1 waits 0,
        // pulses for 0.5 and rests 2.5; mould 6 waits 2.5, pulses for 0.5 and rests 0. Zero waits
        // are left out of the sequence. A longer stagger or a seventh mould would need a longer
        // cycle, because the rest would turn negative.
        const float after = kPulseCycle - 2 * kPulseSeconds - before;
        std::vector<engine::ActionPtr> pulse;
        if (before > 0) pulse.push_back(engine::delayTime(before));
        pulse.push_back(engine::scaleTo(kPulseSeconds, 1.0f));
        pulse.push_back(engine::scaleTo(kPulseSeconds, kMouldRest));
        if (after > 0) pulse.push_back(engine::delayTime(after));
        choice->runAction(engine::repeatForever(engine::sequence(pulse)));

        // Zero means that the mould has no video item. It gets no badge and, because of the
        // continue, uses up no badge place.
        const int videoItem = video_lock::videoItemNumber(video_lock::LockedList::EggMoulds, mould);
        if (videoItem == 0) continue;
        // A plain picture catches no touch: a tap on it falls through to the mould.
        engine::Sprite* lock = addPicture(*choice, video_lock::kItemBadgePicture, numbered("videoBadges%d", videoItem),
                                          kBadgePlaces[badge++], 1, 10);
        // The badge is built for an unlocked item too, just hidden, and is kept in videoBadges
        // under its item number, not its mould number.
        lock->setVisible(!video_lock::isUnlocked(videoItem));
        videoBadges[videoItem] = lock;
    }
}

// The board drops from above the screen with a small bounce; the input comes on when it has
// landed.
void FryEgg_Level1::startKitchen() {
    // Both nodes come from the kKitchen row. The cast gives null when the name is not found or the
    // node is of another type.
    eraseBrush = dynamic_cast<engine::Sprite*>(getChildByName("eraseBrush"));
    snapshotTexture = dynamic_cast<engine::RenderTexture*>(getChildByName("snapshotTexture"));
    // The parts are borrowed pointers to sprites made in addSprites and to the two nodes found
    // above, so this has to come after both. greasing works on the same pan, butter and probe that
    // the other tasks use later.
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

    // The input stays off for the whole drop: 0.5 + 0.2 + 0.2 + 0.2 = 1.1 s. The board overshoots
    // to -25, swings up to -15, dips again and settles at 0, and the last action lets the player
    // choose.
    TouchStatus(false);
    const float sy = scaleY;
    mouldBoard->runAction(engine::sequence(engine::show(), engine::moveTo(0.5f, {0, -25 * sy}),
                                           engine::moveTo(0.2f, {0, -15 * sy}), engine::moveTo(0.2f, {0, -25 * sy}),
                                           engine::moveTo(0.2f, {0, 0}), engine::callFunc([this] { TouchStatus(true); })));
}

// Finds the mould under the finger, sets it as the dish's shape and starts the kitchen. A tap
// between the moulds, or on one that is still locked, returns before selectedShape and taskNumber
// change, so the board stays up and the player can tap again.
void FryEgg_Level1::chooseMould() {
    const engine::Vec2 onPanel = mouldPanel->convertToNodeSpace(convertToWorldSpace(touchPoint));
    int mould = 0;
    // The loop ends at the first hit, so where two boxes overlap the lower mould number wins.
    for (int k = 1; k <= kMouldCount && mould == 0; ++k)
        if (mouldChoices[static_cast<std::size_t>(k - 1)]->getBoundingBox().containsPoint(onPanel)) mould = k;
    if (mould == 0) return;
    const int videoItem = video_lock::videoItemNumber(video_lock::LockedList::EggMoulds, mould);
    if (video_lock::offerVideoIfLocked(this, videoItem, mould, [this](bool on) { TouchStatus(on); },
                                       video_lock::TagLog::Skip))
        return;

    engine::Sprite* chosen = mouldChoices[static_cast<std::size_t>(mould - 1)];
    DelayParticle(1, chosen, contentCentre(chosen));
    onFeedBackSound();
    TouchStatus(false);
    // The board waits 1 s for the burst and takes 1 s to slide off to the left. The pan's 2 s
    // delay below is matched to that sum, so the pan comes in once the board has gone; change both
    // together.
    mouldBoard->runAction(
        engine::sequence(engine::delayTime(1.0f), engine::moveTo(1.0f, {-1024 * scaleX, 0}), engine::hide()));
    // The shape has to be stored before buildChosenMould runs, because mouldPicture reads it from
    // gameState to form the file names.
    gameState.selectedShape = mould;
    taskNumber = kStoveOn;
    buildChosenMould();

    // The step's kitchen may be replaced (a test bench): then nothing comes in.
    if (!panBack || !butterPlate) return;
    engine::Sprite* hand = hintHand;
    const engine::Vec2 knobHint = shifted(270, 200);
    // The input, off since the choice, comes back after 2.0 + 0.7 = 2.7 s, when the pan is in
    // place and the hand points at the knob. The hand and the hint point are captured by value, so
    // they are fixed when the mould is chosen.
    panBack->runAction(engine::sequence(engine::delayTime(2.0f), engine::moveTo(0.7f, shifted(173, 321)),
                                        engine::callFunc([this, hand, knobHint] { ArrowMove(hand, knobHint, 180, 2); }),
                                        engine::callFunc([this] { TouchStatus(true); })));
    // The plate starts at once and is in place after 0.7 s, while the board still covers the
    // kitchen.
    butterPlate->runAction(engine::moveTo(0.7f, {shiftX + 770 * baseScale, butterPlate->getPositionY()}));
}

// The chosen mould's pictures: the mould that goes onto the pan, and the egg cooked in it.
void FryEgg_Level1::buildChosenMould() {
    // An earlier mould is removed first, so a repeated call leaves a single panMould. The top part
    // is its child and goes with it.
    if (panMould) panMould->removeFromParent();
    panMould = addPicture(*this, mouldPicture("egg_screen2_shape%d.png"), "panMould", design(818, 348), baseScale);
    panMould->setVisible(false);
    panMouldTop = addPicture(*panMould, mouldPicture("egg_screen2_shape%d_1.png"), "panMouldTop", contentCentre(panMould));
    // addSprites made this egg with whatever shape was stored at that time, so its picture has to
    // be changed to the mould chosen now.
    if (mouldEgg) mouldEgg->setTexture(mouldPicture("egg_screen2_shape%d_2.png"));
}

// --- the kitchen ----------------------------------------------------------------------------

void FryEgg_Level1::addSprites() {
    const float b = baseScale;
    // Makes the invisible target areas. They are used for their bounding boxes alone, which drags
    // are tested against, and the tasks move them about: the same panTarget serves the butter, the
    // egg, the shakers and later the strips.
    auto target = [this](const char* picture, const char* name, engine::Vec2 at) {
        engine::Sprite* sprite = addPicture(*this, picture, name, at, 1, 11);
        sprite->setScale(scaleX, scaleY);
        sprite->setVisible(false);
        sprite->setOpacity(100);
        return sprite;
    };
    plateTarget = target("detectSpr_img.png", "plateTarget", design(899, 118));
    panTarget = target("detect_hotizontal.png", "panTarget", shifted(315, 450));
    toolTipDetector = target("detectSpr_img.png", "toolTipDetector", design(502, 394));
    toolTipDetector->setOpacity(255);
    greasing.build(*this);

    stove.build(*this, kStove);

    // The pan waits off the left edge. Its slots, butter, oil and front are its children, so the
    // one move in chooseMould brings them in together, and their places are in the pan's own
    // coordinates.
    panBack = addPicture(*this, "omalte_pan_back.png", "panBack", design(-500, 321), b);
    oilLayer = addPicture(*panBack, "egg_screen2_oil_pan.png", "oilLayer", {465, 120});
    oilLayer->setVisible(false);
    const engine::Vec2 slotPlaces[2] = {{460, 98}, {460, 153}};
    for (std::size_t i = 0; i < 2; ++i) {
        // Slot 1 lies lower in the picture (98 against 153) and gets draw order 2 against 1, so it
        // overlaps slot 2 from the front. A hidden slot means that no strip lies there, which the
        // strip tasks read as their state; the tag is compared with kFlippedTag later.
        panSlots[i] = addPicture(*panBack, "bacon_fry_1.png", "panSlots" + std::to_string(i + 1), slotPlaces[i], 1,
                                 i == 0 ? 2 : 1);
        panSlots[i]->setVisible(false);
        panSlots[i]->setTag(0);
    }
    panButter = addPicture(*panBack, "egg_screen2_butter_pan2.png", "panButter", {365, 120});
    // With the anchor on the left edge, x = 365 is where the butter's left side lies, and a change
    // of width leaves that side in place.
    panButter->setAnchorPoint({0, 0.5f});
    panButter->setOpacity(0);
    butterBlock = addPicture(*this, "omlate_butter.png", "butterBlock", design(-500, 321), 0.8f * b, 12);
    panFront = addPicture(*panBack, "omalte_pan_front.png", "panFront", contentCentre(panBack));

    butterPlate = addPicture(*this, "egg_screen2_eggplate.png", "butterPlate", design(1270, 220), b);
    // butterBar is set only if the picture could be created. The bar starts full, and the change
    // rate {1, 0} lets its width change but not its height.
    if (engine::SpritePtr butter = engine::Sprite::create("egg_screen2_butter_plate1.png")) {
        std::shared_ptr<engine::ProgressTimer> timer = engine::ProgressTimer::create(butter);
        timer->setName("butterBar");
        timer->setPosition(contentCentre(butterPlate));
        timer->setBarChangeRate({1, 0});
        timer->setMidpoint({1, 0});
        timer->setPercentage(100);
        butterPlate->addChild(timer);
        butterBar = timer.get();
    }

    servingPlate = addPicture(*this, "egg_screen2_plate.png", "servingPlate", design(730, 270), b);
    servingPlate->setVisible(false);
    const float plateTurns[2] = {15, -15};
    for (std::size_t i = 0; i < 2; ++i) {
        // The two plated strips cross at 15 and -15 degrees. They stay hidden until one is laid
        // down, and plateStrip and passUnfinished read their visibility to count the strips on the
        // plate.
        plateSlots[i] = addPicture(*servingPlate, "bacon_fry_6.png", "plateSlots" + std::to_string(i + 1), {123, 45}, 0.45f, 1);
        plateSlots[i]->setRotation(plateTurns[i]);
        plateSlots[i]->setVisible(false);
    }
    spoon = addPicture(*this, "chocolate_screen1_spoon.png", "spoon", design(1585, 390), b);
    spoon->setVisible(false);
    rawPlate = addPicture(*this, "egg_screen2_bacon_plate.png", "rawPlate", design(1500, 134), b);
    rawPlate->setVisible(false);
    const engine::Vec2 rawPlaces[2] = {{135, 105}, {135, 65}};
    for (std::size_t i = 0; i < 2; ++i)
        rawItems[i] = addPicture(*rawPlate, "bacon_fry_1.png", "rawItems" + std::to_string(i + 1), rawPlaces[i]);
    // The tongs are handed the hint hand and the probe, so the probe has to exist by now. The
    // tongs pointer is a second name for the sprite this build makes and must be taken after it.
    tongsFry.build(*this, kTongs, design(1500, 231), hintHand, toolTipDetector);
    tongs = tongsFry.tongs;

    mouldEgg = addPicture(*this, mouldPicture("egg_screen2_shape%d_2.png"), "mouldEgg", shifted(318, 328), b);
    // The egg is made transparent, not hidden. Its visible flag has a job of its own: moveSpoon
    // and the spoon pick-up take a hidden mouldEgg to mean that the egg is already on the spoon.
    mouldEgg->setOpacity(0);

    eggPlate = addPicture(*this, "egg_screen2_eggplate.png", "eggPlate", design(1270, 220), b, 1);
    const engine::Vec2 plateMiddle = contentCentre(eggPlate);
    // The egg is a child of its plate and travels with it, so its position, its home and the touch
    // test are all in the plate's coordinates, not the scene's.
    wholeEgg = addPicture(*eggPlate, "egg_screen2_egg1.png", "wholeEgg", {plateMiddle.x, plateMiddle.y + 16});
    saltShaker = addPicture(*this, "omalte_salt.png", "saltShaker", design(1593, 250), b, 4);
    saltParticle = kitchen::addParticles(*saltShaker, "sw_salt_d1.plist", "saltParticle", {60, 165}, -180);
    pepperShaker = addPicture(*this, "omalte_pepper.png", "pepperShaker", design(1593, 250), b, 4);
    pepperParticle = kitchen::addParticles(*pepperShaker, "pepper.plist", "pepperParticle", {60, 165}, -180);
    if (pepperParticle) pepperParticle->setScale(0.9f);
}

// The rise is given in design units and scaled here: aboveTarget(panTarget, 100) with a baseScale
// of 0.5 points 50 above the target's position.
engine::Vec2 FryEgg_Level1::aboveTarget(const engine::Node* target, float rise) const {
    return {target->getPositionX(), target->getPositionY() + rise * baseScale};
}

// The point is in panFront's own coordinates, so it has to be passed to DelayParticle together
// with panFront as the node.
engine::Vec2 FryEgg_Level1::panBurstPoint() const {
    const engine::Vec2 centre = contentCentre(panFront);
    return {centre.x + 95, centre.y};
}

// The stove calls this through the function that tapKnob hands it. Stage 1 brings up the Next
// button; other stages are ignored.
void FryEgg_Level1::DelayTask(int stage) {
    if (stage == 1) revealNextButtonWithInput(*this);
}

// --- touches --------------------------------------------------------------------------------

bool FryEgg_Level1::tapKnob(const engine::Touches& touches) {
    // Returns true for every result but Missed, so a touch on the knob ends the touch handling
    // even in a task where the knob does not turn. Without a knob the touch goes on to the tools.
    if (!stove.knob) return false;
    const engine::Vec2 stoveTouch = kitchen::firstTouchIn(stove.stoveBody, touches);
    const engine::Vec2 plateHint = aboveTarget(butterPlate, 120);
    // At the two stove tasks the knob turns; at any other task a touch on it does nothing.
    return stove.tapByTask(stoveTouch, taskNumber, hintHand, plateHint, [this](int n) { DelayTask(n); }) !=
           kitchen::GasStove::Tap::Missed;
}

// The order of the tests matters. The board takes all touches while a mould is being chosen, then
// an open note or a covering board blocks the kitchen, then the knob is tried, and only after that
// the tool of the current task. A tool touched out of turn does nothing.
void FryEgg_Level1::onTouchesBegan(const engine::Touches& touches) {
    if (touches.empty()) return;
    touchPoint = kitchen::firstTouchIn(this, touches);
    if (taskNumber == kChooseMould) {
        chooseMould();
        return;
    }
    if ((notesLayer && notesLayer->isVisible()) || boardCoversButtons()) return;
    if (tapKnob(touches)) return;
    auto holds = [this](const engine::Node* node) { return node && node->getBoundingBox().containsPoint(touchPoint); };
    // The home position has to be read before the first drag moves the tool. One homePos is enough
    // because one tool is held at a time; it is in the coordinates of the tool's parent, which for
    // the egg is its plate.
    auto pickUp = [this](int held, engine::Sprite* tool) {
        playOnce(kitchen::kToolPickUp);
        heldItem = held;
        homePos = tool->getPosition();
    };

    if (taskNumber == kBringButter && holds(butterPlate)) {
        pickUp(kButterPlateHeld, butterPlate);
        ArrowMove(hintHand, aboveTarget(panTarget, 100), 180, 2);
        return;
    }
    // The butter does not go through pickUp: greasing tests the touch itself and is handed
    // heldItem and homePos.
    if (taskNumber == kGrease && greasing.start(touchPoint, heldItem, homePos)) return;
    if (taskNumber == kCrackEgg && wholeEgg->getBoundingBox().containsPoint(eggPlate->convertToNodeSpace(touchPoint))) {
        pickUp(kEggHeld, wholeEgg);
        wholeEgg->setTexture("egg_screen2_egg.png");
        ArrowMove(hintHand, aboveTarget(panTarget, 80), 180, 2);
        return;
    }
    if (taskNumber == kSalt && holds(saltShaker)) {
        pickUp(kSaltHeld, saltShaker);
        saltShaker->setTexture("omalte_salt1.png");
        ArrowMove(hintHand, aboveTarget(panTarget, 80), 180, 2);
        return;
    }
    if (taskNumber == kPepper && holds(pepperShaker)) {
        pickUp(kPepperHeld, pepperShaker);
        pepperShaker->setTexture("omalte_pepper1.png");
        ArrowMove(hintHand, aboveTarget(panTarget, 80), 180, 2);
        return;
    }
    if (taskNumber == kLiftMould && holds(panMould)) {
        liftMould();
        return;
    }
    if (taskNumber == kSpoonEgg && holds(spoon)) {
        pickUp(kSpoonHeld, spoon);
        // A released spoon stays where it lies, so it can be picked up in two states. With the egg
        // still in the pan, the target and the hint go to the egg. If the spoon already carries
        // it, mouldEgg is hidden and both go to the serving plate instead.
        plateTarget->setPosition(mouldEgg->getPosition());
        if (mouldEgg->isVisible()) {
            ArrowMove(hintHand, {mouldEgg->getPositionX() - 30 * baseScale, mouldEgg->getPositionY() + 110 * baseScale}, 180, 2);
        } else {
            plateTarget->setPosition(servingPlate->getPosition());
            ArrowMove(hintHand, {servingPlate->getPositionX() - 30 * baseScale, servingPlate->getPositionY() + 100 * scaleY},
                      180, 2);
        }
        return;
    }
    // The comparison relies on the three strip tasks being neighbours in the enumeration, in the
    // order in, flip, to plate.
    if (taskNumber >= kStripsIn && taskNumber <= kStripsToPlate && tongsFry.grab(touchPoint, heldItem)) grabTongs();
}

// Moves the held tool and starts the task when it meets its target. dropButter, crackEgg and shake
// set heldItem to kNothing, so the rest of the same drag falls into the default case and the task
// cannot start twice.
void FryEgg_Level1::onTouchesMoved(const engine::Touches& touches) {
    if (touches.empty()) return;
    touchPoint = kitchen::firstTouchIn(this, touches);
    auto probeMeets = [this](const engine::Node* target) {
        return toolTipDetector->getBoundingBox().intersectsRect(target->getBoundingBox());
    };
    switch (heldItem) {
        case kButterPlateHeld:
            butterPlate->setPosition(touchPoint);
            toolTipDetector->setPosition(touchPoint);
            if (probeMeets(panTarget)) dropButter();
            break;
        case kButterHeld:
            greasing.rub(touchPoint);
            break;
        case kEggHeld:
            wholeEgg->setPosition(eggPlate->convertToNodeSpace(touchPoint));
            toolTipDetector->setPosition(touchPoint);
            if (probeMeets(panTarget)) crackEgg();
            break;
        case kSaltHeld:
            saltShaker->setPosition(touchPoint);
            // The shakers are tested with their own box; the butter plate and the egg use the
            // small probe, which is kept under the finger.
            if (saltShaker->getBoundingBox().intersectsRect(panTarget->getBoundingBox()))
                shake(saltShaker, saltParticle, "egg_screen2_salt2.png", false);
            break;
        case kPepperHeld:
            pepperShaker->setPosition(touchPoint);
            if (pepperShaker->getBoundingBox().intersectsRect(panTarget->getBoundingBox()))
                shake(pepperShaker, pepperParticle, "egg_screen2_pepper2.png", true);
            break;
        case kSpoonHeld:
            moveSpoon();
            break;
        case kTongsHeld:
            moveTongs();
            break;
        default:
            break;
    }
}

void FryEgg_Level1::onTouchesEnded(const engine::Touches& touches) {
    if (touches.empty()) return;
    touchPoint = kitchen::firstTouchIn(this, touches);
    kitchen::logPoint("Move", touchPoint);
    switch (heldItem) {
        // This case is reached only if the plate missed the pan, because dropButter would have
        // cleared heldItem. The same holds for the egg and the two shakers, which also get back
        // the picture they had before the pick-up.
        case kButterPlateHeld:
            sendHome(butterPlate, {homePos.x, homePos.y + 120 * baseScale});
            break;
        case kButterHeld:
            // release() returning true is what ends the greasing and moves the step on; otherwise
            // the task stays at kGrease for another try.
            if (greasing.release()) greased();
            break;
        case kEggHeld:
            sendHome(wholeEgg, shifted(750, 355));
            wholeEgg->setTexture("egg_screen2_egg1.png");
            break;
        case kSaltHeld:
            sendHome(saltShaker, shifted(760, 355));
            saltShaker->setTexture("omalte_salt.png");
            break;
        case kPepperHeld:
            sendHome(pepperShaker, shifted(760, 355));
            pepperShaker->setTexture("omalte_pepper.png");
            break;
        case kSpoonHeld:
            // kLetGoSpoon is set by moveSpoon during the drag, once the egg is on the plate. Until
            // then a release just puts the spoon down and points the hint at it.
            if (taskNumber == kLetGoSpoon) {
                letGoSpoon();
            } else {
                // The spoon stays where it was let go, with the egg if it carries one.
                playOnce(kitchen::kToolPutDown);
                hintHand->setVisible(false);
                TouchStatus(false);
                engine::Sprite* hand = hintHand;
                const engine::Vec2 hint{spoon->getPositionX() - 15 * baseScale, spoon->getPositionY() + 70 * baseScale};
                spoon->runAction(engine::sequence(engine::callFunc([this, hand, hint] { ArrowMove(hand, hint, 180, 2); }),
                                                  engine::callFunc([this] { TouchStatus(true); })));
            }
            break;
        case kTongsHeld:
            tongsFry.release(passUnfinished());
            break;
        default:
            break;
    }
    // Cleared for every tool here, so letGoSpoon and the put-down branch above do not need to do
    // it themselves.
    heldItem = kNothing;
}

void FryEgg_Level1::sendHome(engine::Sprite* tool, engine::Vec2 hint) {
    kitchen::sendToolHome(*this, tool, homePos, hintHand, hint);
}

// --- tasks 2 to 9 ---------------------------------------------------------------------------

void FryEgg_Level1::dropButter() {
    // The plate's home goes along because this ends the drag: with heldItem cleared below, the
    // release will no longer send the plate back.
    kitchen::tipButterIntoPan(*this, {butterPlate, butterBar, panButter, hintHand, homePos});
    ticks[kButterTick]->setVisible(true);
    taskNumber = kGrease;
    heldItem = kNothing;
}

// The whole pan shows greased; the mould goes onto it and the egg comes.
void FryEgg_Level1::greased() {
    // Reached from the release of the butter alone. The mould takes 1 s to slide onto the pan, and
    // the egg plate waits for it before its own 0.5 s, so the player can take the egg after 1.5 s.
    taskNumber = kCrackEgg;
    greasing.finish();
    panMould->runAction(engine::sequence(engine::show(), engine::moveTo(1.0f, {shiftX + 318 * baseScale, panMould->getPositionY()})));
    engine::Sprite* hand = hintHand;
    const engine::Vec2 hint = shifted(750, 355);
    eggPlate->runAction(engine::sequence(engine::delayTime(1.0f), engine::callFunc([this] { DelaySound(3); }),
                                         engine::moveTo(0.5f, {shiftX + 770 * baseScale, eggPlate->getPositionY()}),
                                         engine::callFunc([this, hand, hint] { ArrowMove(hand, hint, 180, 2); }),
                                         engine::callFunc([this] { TouchStatus(true); })));
}

// Two sprites share the timing. The cracking egg goes to the rim (0.75 s), bounces (1.0), moves
// over the pan (0.75) and opens in three frames of 0.15, about 2.95 s together. At 3.0 it fades
// out while the egg in the mould fades in, so changing a time in one sequence means changing the
// other.
void FryEgg_Level1::crackEgg() {
    hintHand->setVisible(false);
    TouchStatus(false);
    wholeEgg->setVisible(false);
    const float b = baseScale;
    const std::vector<std::string> crack{"egg_screen2_ani2.png", "egg_screen2_ani3.png", "egg_screen2_ani4.png"};
    const std::vector<std::string> frying{mouldPicture("egg_screen2_shape%d_3.png"), mouldPicture("egg_screen2_shape%d_4.png"),
                                          mouldPicture("egg_screen2_shape%d_5.png")};

    // A separate sprite plays the cracking, starting under the finger, because the real egg
    // belongs to the plate, which slides away at the same time.
    engine::Sprite* cracking = addPicture(*this, "egg_screen2_ani1.png", "crackingEgg", touchPoint, b, 1);
    const engine::Vec2 rim = shifted(454, 370);
    engine::Sprite* egg = mouldEgg;
    // Sound 5 loops, so it is started at the rim and ended with 99 as soon as the two bounces are
    // over.
    cracking->runAction(engine::sequence(
        engine::moveTo(0.75f, rim), engine::callFunc([this] { DelaySound(5); }), engine::jumpTo(1.0f, rim, 20, 2),
        engine::callFunc([this] { DelaySound(99); }), engine::moveTo(0.75f, shifted(295, 390)), engine::animate(crack, 0.15f),
        engine::callFunc([this] { DelayParticle(1, panFront, panBurstPoint()); }),
        engine::callFunc([this] { onFeedBackSound(); }),
        engine::callFunc([this, egg] { DelayParticle(4, egg, contentCentre(egg)); })));
    cracking->runAction(engine::sequence(engine::delayTime(3.0f), engine::fadeTo(0.45f, 0)));

    // chosenMould() gives 1..6 whatever selectedShape holds, so the index stays within 0..5. Mould
    // 3, for example, takes entry 2, {315, 324}.
    const engine::Vec2 place = kMouldEggPlaces[chosenMould() - 1];
    mouldEgg->setPosition(shifted(place.x, place.y));
    mouldEgg->runAction(engine::sequence(engine::delayTime(3.0f), engine::fadeTo(0.45f, 255), engine::animate(frying, 0.2f)));
    eggPlate->runAction(engine::moveTo(1.0f, design(1500, 169)));

    engine::Sprite* hand = hintHand;
    const engine::Vec2 hint = shifted(760, 355);
    // The 7 s leave room for the cracking and frying. The input returns at 7.75 s; taskNumber is
    // already kSalt by then, but nothing can be touched before the shaker has arrived.
    saltShaker->runAction(engine::sequence(
        engine::delayTime(7.0f), engine::callFunc([this] { DelaySound(3); }),
        engine::moveTo(0.75f, {shiftX + 793 * b, saltShaker->getPositionY()}),
        engine::callFunc([this, hand, hint] { ArrowMove(hand, hint, 180, 2); }), engine::callFunc([this] { TouchStatus(true); })));
    ticks[kEggTick]->setVisible(true);
    taskNumber = kSalt;
    heldItem = kNothing;
}

// The shaker turns over the pan, shakes its grains onto the egg and leaves to the right.
void FryEgg_Level1::shake(engine::Sprite* shaker, engine::ParticleSystem* grains, const char* grainsPicture, bool pepper) {
    hintHand->setVisible(false);
    TouchStatus(false);
    engine::Sprite* hand = hintHand;
    // The shaker is first put at a fixed point, so the motion is the same wherever the drag met
    // the pan. It turns, shakes from 0.6 to 1.6 s, and the spawn lasts as long as its longer part,
    // 1 s. It is gone after 4 s.
    std::vector<engine::ActionPtr> moves{
        engine::place(design(490, 515)), engine::rotateTo(0.5f, -120), engine::delayTime(0.1f),
        engine::jumpTo(1.0f, design(460, 455), 15, 2), engine::delayTime(0.4f),
        engine::spawn(engine::moveTo(1.0f, design(793, pepper ? 169 : 250)), engine::rotateTo(0.5f, 0)),
        engine::callFunc([this] { DelayParticle(1, panFront, panBurstPoint()); }), engine::delayTime(0.5f),
        engine::moveTo(0.5f, design(1293, 250))};
    // Exactly one sequence switches the input back on. After the pepper no other tool comes in, so
    // the shaker's own sequence does it; after the salt it is left to the pepper shaker's sequence
    // further down.
    if (pepper) {
        // The hint goes to the mould, where it stood when the pepper was dropped.
        const engine::Vec2 mouldHint{panMould->getPositionX() - 40 * baseScale, panMould->getPositionY() + 100 * baseScale};
        moves.push_back(engine::callFunc([this, hand, mouldHint] { ArrowMove(hand, mouldHint, 180, 2); }));
        moves.push_back(engine::callFunc([this] { TouchStatus(true); }));
    }
    shaker->runAction(engine::sequence(moves));
    // The grains are timed to the shaking: shown at 1.5 s and hidden at 1.8, with the looped sound
    // 4 ended by 99. If the particle file gave nothing, this part is skipped and the task still
    // goes on.
    if (grains)
        grains->runAction(engine::sequence(engine::delayTime(1.5f), engine::show(), engine::callFunc([this] { DelaySound(4); }),
                                           engine::delayTime(0.3f), engine::hide(), engine::callFunc([this] { DelaySound(99); })));
    // The grains are children of the egg in the pan and vanish with it when it is scooped up.
    // seasonedEgg adds its own pair to the copies on the spoon and the plate.
    engine::Sprite* onEgg = addPicture(*mouldEgg, grainsPicture, pepper ? "pepperGrains" : "saltGrains", contentCentre(mouldEgg));
    onEgg->setOpacity(0);
    onEgg->runAction(engine::sequence(engine::delayTime(1.5f), engine::fadeTo(0.5f, 255)));

    if (!pepper) {
        const engine::Vec2 hint = shifted(760, 355);
        // The 4.9 s let the salt shaker leave first, which takes 4 s. The input is back at 4.9 +
        // 0.7 = 5.6 s.
        pepperShaker->runAction(engine::sequence(
            engine::delayTime(4.9f), engine::callFunc([this] { DelaySound(3); }),
            engine::moveTo(0.7f, {shiftX + 793 * baseScale, pepperShaker->getPositionY()}),
            engine::callFunc([this, hand, hint] { ArrowMove(hand, hint, 180, 2); }), engine::callFunc([this] { TouchStatus(true); })));
    }
    ticks[pepper ? kPepperTick : kSaltTick]->setVisible(true);
    taskNumber = pepper ? kLiftMould : kPepper;
    heldItem = kNothing;
}

// A tap is enough here: heldItem stays untouched, so a drag that follows moves nothing. The mould
// is gone after 1.1 s, the plate slides in from 1.5 to 2.5, and the spoon then takes 0.75, so the
// input returns at 3.25 s.
void FryEgg_Level1::liftMould() {
    hintHand->setVisible(false);
    playOnce(kitchen::kToolPickUp);
    onFeedBackSound();
    TouchStatus(false);
    panMould->runAction(engine::sequence(engine::delayTime(0.1f), engine::moveTo(1.0f, {panMould->getPositionX(), 1200 * scaleY}),
                                         engine::hide()));
    const float middle = shiftX + 690 * baseScale;
    servingPlate->runAction(engine::sequence(engine::delayTime(1.5f), engine::show(), engine::callFunc([this] { DelaySound(3); }),
                                             engine::moveTo(1.0f, {middle, servingPlate->getPositionY()})));
    engine::Sprite* hand = hintHand;
    const engine::Vec2 hint{middle, spoon->getPositionY() + 70 * baseScale};
    spoon->runAction(engine::sequence(engine::delayTime(2.5f), engine::show(), engine::moveTo(0.75f, {middle, spoon->getPositionY()}),
                                      engine::callFunc([this, hand, hint] { ArrowMove(hand, hint, 180, 2); }),
                                      engine::callFunc([this] { TouchStatus(true); })));
    taskNumber = kSpoonEgg;
}

// Handles two meetings of one drag, or of two drags if the spoon is put down between them: first
// with the egg, then with the serving plate. plateTarget marks whichever comes next.
void FryEgg_Level1::moveSpoon() {
    spoon->setPosition(touchPoint);
    // The probe runs below and to the left of the finger, so the spoon's lower end has to reach
    // the target, not the finger.
    toolTipDetector->setPosition({touchPoint.x - 70 * baseScale, touchPoint.y - 120 * baseScale});
    if (!toolTipDetector->getBoundingBox().intersectsRect(plateTarget->getBoundingBox())) return;
    constexpr int kSpoonfulTag = 1;
    if (mouldEgg->isVisible()) {
        // The scoop.
        mouldEgg->setVisible(false);
        engine::Sprite* spoonful = seasonedEgg(*spoon, "spoonEgg", {61, 64});
        spoonful->setTag(kSpoonfulTag);
        DelayParticle(4, spoonful, contentCentre(spoonful));
        // Without this move the target would stay over the pan, and the next drag event could lay
        // the egg down right after the scoop.
        plateTarget->setPosition(servingPlate->getPosition());
        ArrowMove(hintHand, {servingPlate->getPositionX() - 30 * baseScale, servingPlate->getPositionY() + 100 * scaleY}, 180, 2);
        return;
    }
    // Once the egg is laid the task is kLetGoSpoon, so the rest of the drag stops here and no
    // second egg is put on the plate.
    if (taskNumber != kSpoonEgg) return;
    // The lay: the spoon stays in the finger until the release.
    hintHand->setVisible(false);
    spoon->removeChildByTag(kSpoonfulTag);
    const engine::Vec2 middle = contentCentre(servingPlate);
    // The lift depends on the mould: 0 for mould 4, -5 for mould 6 and 10 for the others.
    engine::Sprite* onPlate = seasonedEgg(*servingPlate, "plateEgg", {middle.x, middle.y + eggLiftOnPlate(chosenMould())});
    DelayParticle(4, onPlate, contentCentre(onPlate));
    DelayParticle(1, servingPlate, contentCentre(servingPlate));
    onFeedBackSound();
    taskNumber = kLetGoSpoon;
}

// The spoon leaves; the raw bacon and the tongs come in.
void FryEgg_Level1::letGoSpoon() {
    // The plate comes in over 1 s; the tongs start at 0.75 and need 1 s, so the input returns at
    // 1.75 s with both in place. taskNumber is already kStripsIn, which lets the next touch grab
    // the tongs.
    playOnce(kitchen::kToolPutDown);
    hintHand->setVisible(false);
    TouchStatus(false);
    taskNumber = kStripsIn;
    spoon->runAction(engine::moveTo(0.5f, {1500 * scaleX, spoon->getPositionY()}));
    rawPlate->runAction(engine::sequence(engine::show(), engine::callFunc([this] { DelaySound(3); }),
                                         engine::moveTo(1.0f, {shiftX + 695 * baseScale, rawPlate->getPositionY()})));
    engine::Sprite* hand = hintHand;
    const engine::Vec2 hint{shiftX + 931 * baseScale, tongs->getPositionY() + 50 * baseScale};
    tongs->runAction(engine::sequence(engine::delayTime(0.75f), engine::show(), engine::callFunc([this] { DelaySound(3); }),
                                      engine::moveTo(1.0f, {shiftX + 1001 * baseScale, tongs->getPositionY()}),
                                      engine::callFunc([this] { TouchStatus(true); }),
                                      engine::callFunc([this, hand, hint] { ArrowMove(hand, hint, 180, 2); })));
}

// --- tasks 10 to 12: the bacon with the tongs -------------------------------------------------

// A grab places the targets of the pass and points the hint at the one the tongs need next.
void FryEgg_Level1::grabTongs() {
    // The targets are set only for empty tongs. If they were let go with a strip and are grabbed
    // again, the targets stay where they are and the hint points to the strip's destination.
    // Source and destination swap between the passes: plate to pan first, pan to plate last.
    const bool holding = tongsFry.holding();
    switch (taskNumber) {
        case kStripsIn:
            if (!holding) {
                panTarget->setPosition(shifted(312, 320));
                plateTarget->setPosition(shifted(692, 165));
            }
            tongsFry.pointAbove(holding ? panTarget : plateTarget);
            break;
        case kFlipStrips:
            tongsFry.pointAbove(panTarget);
            break;
        case kStripsToPlate:
            if (!holding) {
                panTarget->setPosition(shifted(312, 320));
                plateTarget->setPosition(shifted(689, 281));
            }
            tongsFry.pointAbove(holding ? plateTarget : panTarget);
            break;
        default:
            break;
    }
}

void FryEgg_Level1::moveTongs() {
    tongsFry.follow(touchPoint);
    switch (taskNumber) {
        case kStripsIn:
            // holding() keeps the two halves of a pass apart: empty tongs can only take and full
            // ones can only put down, so one drag can carry both strips one after the other.
            if (tongsFry.tipsMeet(plateTarget) && !tongsFry.holding()) {
                // Strip 1 first; the same drag finds strip 2 a little lower.
                const bool first = rawItems[0]->isVisible();
                tongsFry.take(first ? rawItems[0] : rawItems[1], kTongs.rawPicture, panTarget);
                // The target drops by 40, from 165 to 125, the same distance that separates the
                // two raw strips on their plate.
                if (first) plateTarget->setPosition(shifted(692, 125));
            } else if (tongsFry.tipsMeet(panTarget) && tongsFry.holding()) {
                putStripIn();
            }
            break;
        case kFlipStrips:
            if (tongsFry.tipsMeet(panTarget)) flipStrip();
            break;
        case kStripsToPlate:
            if (tongsFry.tipsMeet(panTarget) && !tongsFry.holding()) {
                engine::Sprite* slot = panSlots[0]->isVisible() ? panSlots[0] : panSlots[1];
                // The slot is tested again because slot 2 may be empty as well; then there is
                // nothing to take.
                if (slot->isVisible()) tongsFry.takeFried(slot, plateTarget);
            } else if (tongsFry.tipsMeet(plateTarget) && tongsFry.holding()) {
                plateStrip();
            }
            break;
        default:
            break;
    }
}

void FryEgg_Level1::putStripIn() {
    // The visibility of slot 1 tells the first strip from the second. After the first, heldItem is
    // kept, so the drag can go straight back for the other one.
    if (!panSlots[0]->isVisible()) {
        tongsFry.putInPan(panSlots[0], 1);
        tongsFry.pointAbove(plateTarget);
        DelayParticle(4, oilLayer, contentCentre(oilLayer));  // steam over the pan
        return;
    }
    tongsFry.putInPan(panSlots[1], 2);
    DelayParticle(1, panFront, panBurstPoint());
    TouchStatus(false);
    rawPlate->runAction(engine::moveTo(0.5f, {1500 * scaleX, rawPlate->getPositionY()}));
    engine::Sprite* hand = hintHand;
    const engine::Vec2 hint = shifted(830, 281);
    // The strips fry for 3 s after the tongs have moved aside in 1 s. The input stays off for
    // those 4 s, so no strip can be flipped early.
    tongs->runAction(engine::sequence(engine::moveTo(1.0f, shifted(900, 231)), engine::delayTime(3.0f),
                                      engine::callFunc([this] { DelayParticle(1, panFront, panBurstPoint()); }),
                                      engine::callFunc([this] { onFeedBackSound(); }),
                                      engine::callFunc([this] { TouchStatus(true); }),
                                      engine::callFunc([this, hand, hint] { ArrowMove(hand, hint, 180, 2); })));
    taskNumber = kFlipStrips;
    heldItem = kNothing;
}

// Strip 2 is flipped first, then strip 1.
void FryEgg_Level1::flipStrip() {
    const float hintX = shiftX + 635 * baseScale;
    // The tag is the only record of which strip has been turned. After strip 2 the target is
    // lowered from 320 to 280 and the task stays the same, so the drag can go on to strip 1.
    if (panSlots[1]->getTag() != kitchen::TongsFry::kFlippedTag) {
        tongsFry.flip(panSlots[1], shifted(475, 500), {hintX, 572 * baseScale});
        panTarget->setPosition(shifted(312, 280));  // over strip 1
        return;
    }
    if (panSlots[0]->getTag() == kitchen::TongsFry::kFlippedTag) return;
    tongsFry.flip(panSlots[0], shifted(468, 423), {hintX, 572 * scaleY});
    // Clearing heldItem ends the drag, so the tongs must be grabbed again. grabTongs needs that
    // new grab to set the targets for the way to the plate.
    taskNumber = kStripsToPlate;
    heldItem = kNothing;
}

void FryEgg_Level1::plateStrip() {
    // The first strip leaves the task and the grip as they are; the second one ends the pass.
    if (!plateSlots[0]->isVisible()) {
        tongsFry.land(plateSlots[0], 1, false);
        return;
    }
    // This steam was started on oilLayer by putStripIn when the first strip went in, and it is
    // found again by the burst tag.
    oilLayer->removeChildByTag(kBurstTag);  // the steam
    tongsFry.land(plateSlots[1], 2, true);
    tongs->runAction(engine::sequence(engine::delayTime(0.5f), engine::moveTo(0.5f, {1200 * scaleX, tongs->getPositionY()}),
                                      engine::hide()));
    engine::Sprite* hand = hintHand;
    const engine::Vec2 knobHint = shifted(270, 200);
    // 99 has to come before 3, since it stops the sounds that are playing and would cut the
    // arrival sound off. The plate moves and grows from 1.5 to 2.5 s, and then the hint points at
    // the knob for the last task.
    servingPlate->runAction(engine::sequence(
        engine::delayTime(1.5f), engine::callFunc([this] { DelaySound(99); }), engine::callFunc([this] { DelaySound(3); }),
        engine::spawn(engine::scaleTo(1.0f, 1.2f * baseScale), engine::moveTo(1.0f, design(776, 202))),
        engine::callFunc([this, hand, knobHint] { ArrowMove(hand, knobHint, 180, 2); }),
        engine::callFunc([this] { onFeedBackSound(); }), engine::callFunc([this] { TouchStatus(true); })));
    taskNumber = kStoveOff;
    heldItem = kNothing;
}

// A release leaves the tongs where they are; while the pass still lacks a strip the hint
// comes back beside them.
bool FryEgg_Level1::passUnfinished() const {
    // Called at the release and judged by the same flags that the handlers use: visible slots for
    // the strips put in or plated, tags for the flipped ones. One strip in the pan and one still
    // outside, for example, gives true.
    switch (taskNumber) {
        case kStripsIn: return !panSlots[0]->isVisible() || !panSlots[1]->isVisible();
        case kFlipStrips:
            return panSlots[0]->getTag() != kitchen::TongsFry::kFlippedTag ||
                   panSlots[1]->getTag() != kitchen::TongsFry::kFlippedTag;
        case kStripsToPlate: return !plateSlots[0]->isVisible() || !plateSlots[1]->isVisible();
        default: return false;
    }
}
