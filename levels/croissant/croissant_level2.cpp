/*
 * Runs the second croissant step as a chain of seven tasks, where tasks one to six each end by
 * calling ToolEntry to open the next. ToolEntry brings in the tool or pictures of the task, and
 * HandIndication then shows the player what to do. Touches go through handOver, which holds the
 * drag state, while toolPhase decides which task a move or release belongs to. The count of rolls,
 * folds and cuts within a task is handOver.phaseCount. Timed sequences call back into DelayTask
 * and DelaySound by number, so those codes must agree with their callers.
 */
#include "levels/croissant/croissant_level2.h"

#include <string>
#include <vector>

#include "app/step_registry.h"
#include "engine/action.h"
#include "engine/log.h"
#include "levels/croissant/croissant_dish.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/pour_action.h"
#include "levels/kitchen/pulse_hint.h"

namespace {

using kitchen::addPicture;
using kitchen::kReadyTag;
using kitchen::kUsedTag;

using namespace step_rows;
using namespace croissant_dish;

// The number in each sound entry is the code DelaySound is called with below: 3 when the dough or
// the butter falls, 4 for the looping flour sound, 8 for a cut. The loop does not end by itself,
// so the flour sequence closes with DelaySound(99).
const StepData kFrame{
    setUp("crossiant_bg.png", 510, B::Hidden, P::ChartBoost, true, Off::AfterNote, "isCroissantPlayed"),
    bar(10, kNext, 585, 590, false),
    {"crossiant_note.png", 6, xs(238), kSixY, kAllTicks, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStepInputOff("Croissant_Level3", 62), true, none},
    {open1(), close2(), once(3, "whoo_came.mp3"), looped(4, "add_powder.mp3"), once(8, "maker_knife_cut.mp3"), stopAll()},
    {"roll_dough.mp3", 3.16f},
    {success(Burst::Sparkle, Voice::Always, true), revealFirework, {}},
    StartHook::ToolEntry};

const StepRegistration registered{{Croissant_Level2::kName, "onCroissant_Level2", 6, 2, &Croissant_Level2::createScene}};

constexpr int kCuttingTag = 7;  // the cutter's cutting animation, stopped at the end of each cut
// The values are those of toolPhase and stand in playing order, so a task that is added or moved
// changes the numbers of the ones after it. The first roll's StirRow is also given its value from
// here.
enum Task { kDust = 1, kDough, kRoll1, kButter, kFold, kRoll2, kCut };
// The pin's rest and raised points share x = 513, so it comes down and leaves straight along one
// vertical line.
const engine::Vec2 kPinRest{513, 599};
const engine::Vec2 kPinUp{513, 1459};
const engine::Vec2 kToolRest{864, 437};
// The hand while the cutter is held, by the cuts made: the next start mark.
const engine::Vec2 kCutHint[4] = {{336, 543}, {493, 579}, {506, 579}, {693, 543}};
// Where a released cutter goes, by the cuts made (centred points).
const engine::Vec2 kCutterHome[4] = {{864, 437}, {517, 218}, {319, 50}, {693, 240}};
// One row per cut, read at the cut's number less one. A scale of -1 flips the cutter, so cuts 2
// and 4 run with it turned round. Only cuts 1 and 3 move the drop target: cut 1 puts it at (513,
// 505), where cuts 2 and 3 are both started, and cut 3 puts it at (694, 468) for cut 4.
struct Cut {
    engine::Vec2 from;     // centred
    float scale;           // x baseScale
    bool movesTarget;
    engine::Vec2 nextMark;  // centred
    engine::Vec2 to;        // centred
};
const Cut kCuts[4] = {{{444, 571}, 1, true, {513, 505}, {517, 217}},
                      {{406, 411}, -1, false, {}, {319, 50}},
                      {{618, 592}, 1, true, {694, 468}, {693, 240}},
                      {{586, 379}, -1, false, {}, {509, 50}}};

}  // namespace

const kitchen::HandOverRow Croissant_Level2::kHandOver{{0, 0}, {0, 0}, 16, true, false, kitchen::HintStyle::ArrowHand};

// No clamp (the pin follows the finger anywhere); the roll sound is the frame's drag sound.
const kitchen::StirRow Croissant_Level2::kFirstRoll{
    "crossiant_roller.png", "crossiant_roller.png", -1e6f, 1e6f, -1e6f, 1e6f, {507, 340}, 1.0f, kRoll1,
    engine::GridSize(50, 30), 60.0f, 100, 50.0f, 0, false, 0,
    {{3, "crossiant_dough2.png"}, {6, "crossiant_dough3.png"}, {9, "crossiant_dough4.png"}},
    12, true, {513, 599}, 0, {513, 599}};

std::shared_ptr<engine::Scene> Croissant_Level2::createScene() { return createStepScene<Croissant_Level2>(); }

Croissant_Level2::Croissant_Level2() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

Croissant_Level2::~Croissant_Level2() = default;

void Croissant_Level2::addBeforeMenuBar() {
    KitchenStep::addBeforeMenuBar();
    // The table is stretched by the two screen scales separately, unlike the other pictures, which
    // keep their proportions through baseScale.
    tableTop = addPicture(*this, "crossiant_table1.png", "tableTop", design(512, 275));
    tableTop->setScale(scaleX, scaleY);
}

void Croissant_Level2::addSprites() {
    // Everything the seven tasks need is created here once, either hidden, transparent or parked
    // away from the table. The tasks then only move, reveal or retexture it.
    const float b = baseScale;
    const engine::Vec2 table = design(510, 310);
    flourDust = addPicture(*this, "crossiant_table_floor.png", "flourDust", table, 0.8f * b);
    flourDust->setOpacity(0);
    flourSpoon = addPicture(*this, "crossiant_spoon.png", "flourSpoon", design(1492, 448), b);
    spoonFlour = addPicture(*flourSpoon, "crossiant_spoon_flour.png", "spoonFlour", kitchen::contentCentre(flourSpoon));
    // The stream may fail to load. flourStream then stays null, which is why ToolEntry tests it
    // before use, and the dusting goes on without the particles.
    if (engine::ParticleSystemPtr stream = engine::ParticleSystem::create("pourFlour.plist")) {
        stream->setName("flourStream");
        stream->setPosition(13, 27);
        stream->setScale(0.5f);
        stream->setVisible(false);
        flourSpoon->addChild(stream);
        flourStream = stream.get();
    }
    // The ball hangs under a grid node of its own because the first roll is handed both: the grid
    // to work on and the ball as the picture inside it.
    std::shared_ptr<engine::GridNode> grid = engine::GridNode::create();
    grid->setName("doughGrid");
    addChild(grid);
    doughGrid = grid.get();
    doughBall = addPicture(*doughGrid, "crossiant_dough1.png", "doughBall", table, b);
    doughBall->setVisible(false);
    cuttingUnderlay = addPicture(*this, "crossiant_dough11.png", "cuttingUnderlay", table, b);
    cuttingUnderlay->setVisible(false);
    finalSheet = addPicture(*this, "crossiant_dough13.png", "finalSheet", table, b);
    finalSheet->setVisible(false);
    doughSheet = addPicture(*this, "crossiant_dough5.png", "doughSheet", table, b);
    doughSheet->setVisible(false);
    doughBowl = addPicture(*this, "crossiant_bowl1.png", "doughBowl", design(-277, 471), 0.8f * b);
    bowlDough = addPicture(*doughBowl, "crossiant_bowl_ani5.png", "bowlDough", {192, 168});
    addPicture(*doughBowl, "crossiant_bowl2.png", "bowlFront", kitchen::contentCentre(doughBowl));
    rollingPin = addPicture(*this, "crossiant_roller.png", "rollingPin", design(513, 1267), b);
    butterPlate = addPicture(*this, "omlate_plate.png", "butterPlate", design(1568, 176), 0.95f * b, 7);
    butterPat = addPicture(*butterPlate, "crossiant_butter.png", "butterPat", kitchen::contentCentre(butterPlate));
    // The corner, hint and strip arrays are used from index 1, so a corner's number is also its
    // index and 0 can mean that no corner was tapped. Only this local table counts from 0, hence
    // corners[k - 1].
    const engine::Vec2 corners[4] = {shifted(386, 405), shifted(646, 415), shifted(408, 197), shifted(607, 204)};
    for (int k = 1; k <= 4; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const std::string n = std::to_string(k);
        foldCorners[i] = addPicture(*this, "crossiant_dough7_" + n + ".png", "foldCorners" + n, corners[k - 1], b);
        foldCorners[i]->setOpacity(0);
        cornerHints[i] = addPicture(*foldCorners[i], "Indication_Hand.png", "cornerHints" + n,
                                    kitchen::contentCentre(foldCorners[i]));
        cornerHints[i]->setOpacity(0);
        stripOverlays[i] = addPicture(*this, "crossiant_dough14_" + n + "_1.png", "stripOverlays" + n, table, b);
        stripOverlays[i]->setVisible(false);
    }
    doughCutter = addPicture(*this, "crossiant_cutter1.png", "doughCutter", design(1568, 176), b, 7);

    // The hand-over must be built before its drop target is placed and before firstRoll is
    // attached, since the roll works through it.
    handOver.build(*this, kHandOver);
    handOver.placeDropTarget(shifted(507, 340));
    firstRoll.attach(*this, kFirstRoll, handOver, {rollingPin, background, {doughGrid, nullptr, nullptr}, {doughBall, nullptr, nullptr}},
                     [this] {
                         // The pin's way out after the first roll: the burst at 0.2 s, down to its
                         // rest by 1.2 s, then up and away by 2.4 s. ToolEntry stands last, so the
                         // butter comes in only when the pin has left.
                         return std::vector<engine::ActionPtr>{
                             engine::delayTime(0.2f), engine::callFunc([this] { burstOnTable(); }),
                             engine::moveTo(1.0f, design(kPinRest.x, kPinRest.y)), engine::delayTime(0.2f),
                             engine::moveTo(1.0f, design(kPinUp.x, kPinUp.y)), engine::callFunc([this] { ToolEntry(); })};
                     });
}

// The success burst over the table, at the unscaled layer point (510, 310).
void Croissant_Level2::burstOnTable() { DelayParticle(1, this, {510, 310}); }

// --- the hand-over ------------------------------------------------------------------------

void Croissant_Level2::ToolEntry() {
    // beginTask comes first because the switch below reads toolPhase for the task now starting.
    // foldIndex is cleared with it so that the corner hints start from the beginning.
    handOver.beginTask();
    foldIndex = 0;
    auto hint = [this] { return engine::callFunc([this] { HandIndication(); }); };
    switch (toolPhase) {
        case kDust: {
            const engine::Vec2 over = design(592, 448);
            // The spoon arrives after 1 s, hops twice on the spot and leaves, 2.5 s in all. The
            // flour effects below wait 1.2 s, so they start during the first hop.
            flourSpoon->runAction(engine::sequence(engine::moveTo(1.0f, over), engine::jumpTo(0.5f, over, 20, 1),
                                                   engine::jumpTo(0.5f, over, 20, 1), engine::moveTo(0.5f, design(1492, 448))));
            if (flourStream)
                flourStream->runAction(engine::sequence(engine::delayTime(1.2f), engine::show(),
                                                        engine::callFunc([this] { DelaySound(4); }), engine::delayTime(0.5f),
                                                        engine::hide(), engine::callFunc([this] { DelaySound(99); })));
            spoonFlour->runAction(engine::sequence(engine::delayTime(1.2f), engine::fadeTo(1.0f, 0)));
            // The dust is fully visible at 2.2 s and opens the next task then, while the spoon is
            // still on its way out.
            flourDust->runAction(engine::sequence(engine::delayTime(1.2f), engine::fadeTo(1.0f, 255),
                                                  engine::callFunc([this] { ToolEntry(); })));
            break;
        }
        case kDough:
            doughBowl->runAction(engine::sequence(engine::moveTo(0.7f, shifted(277, 471)), engine::rotateTo(0.5f, 50),
                                                  engine::delayTime(0.9f), engine::rotateTo(0.5f, 0),
                                                  engine::moveTo(0.5f, design(-277, 471))));
            // The bowl has arrived and tilted after 1.2 s, so the dough starts to slide at 1.3 s.
            // It is hidden at 1.8 s, the moment at which doughBall appears on the table in its
            // place.
            bowlDough->runAction(engine::sequence(engine::delayTime(1.3f), engine::callFunc([this] { DelaySound(3); }),
                                                  engine::callFunc([this] { DelayTask(1); }),
                                                  engine::moveTo(0.5f, {502, 240}), engine::hide()));
            doughBall->runAction(engine::sequence(
                engine::delayTime(1.8f), engine::show(),
                engine::callFunc([this] { DelayParticle(1, doughBall, kitchen::contentCentre(doughBall)); }),
                engine::delayTime(0.5f), engine::callFunc([this] { ToolEntry(); })));
            break;
        case kRoll1:
        case kRoll2:
            // Clears the busy mark so that roll() can start the rolling sound at the first move
            // over the dough.
            soundBusy = 0;
            rollingPin->runAction(engine::sequence(engine::moveTo(1.0f, design(kPinRest.x, kPinRest.y)), hint()));
            break;
        case kButter:
            butterPlate->runAction(engine::sequence(engine::moveTo(0.7f, design(kToolRest.x, kToolRest.y)), hint()));
            break;
        case kFold:
            // No tool comes in for the folding, so the hint is given at once.
            runAction(engine::sequence(hint()));
            break;
        case kCut:
            // Prepares the layers for cutting: the sheet gets its cutting picture, and the four
            // strips appear, each to be changed when its own cut ends. finalSheet becomes visible
            // already now, as it is what remains when doughSheet slides away.
            cuttingUnderlay->setVisible(true);
            finalSheet->setVisible(true);
            doughSheet->setTexture("crossiant_dough12.png");
            for (int k = 1; k <= 4; ++k) stripOverlays[static_cast<std::size_t>(k)]->setVisible(true);
            handOver.placeDropTarget(shifted(342, 472));
            doughCutter->runAction(engine::sequence(engine::moveTo(0.7f, design(kToolRest.x, kToolRest.y)), hint()));
            break;
        default:
            break;
    }
}

// Called when a tool has arrived, when a released one is back home, and after each fold or cut
// that is not the last. Tasks without a hand of their own only rearm the hand-over.
void Croissant_Level2::HandIndication() {
    switch (toolPhase) {
        case kRoll1:
        case kRoll2: handOver.indicate(rollingPin, design(503, 712)); break;
        case kButter: handOver.indicate(butterPlate, design(864, 612)); break;
        case kFold: showNextTapPoint(handOver, foldCorners, cornerHints, foldIndex); break;
        case kCut: indicateCutter(handOver, *this, doughCutter); break;
        default: handOver.rearm(); break;
    }
}

void Croissant_Level2::TapCommonAction() {
    handOver.pickUp(false);
    if (toolPhase == kButter) handOver.pointAt(design(512, 504));
    // The range test protects the four-entry table. With one cut made, for instance, the hand
    // points at entry 1, (493, 579), the start of the second cut.
    if (toolPhase == kCut && handOver.phaseCount >= 0 && handOver.phaseCount < 4) {
        const engine::Vec2 p = kCutHint[handOver.phaseCount];
        handOver.pointAt(design(p.x, p.y));
    }
}

// Follow-up steps that the timed sequences reach by number. An unknown number does nothing.
void Croissant_Level2::DelayTask(int kind) {
    switch (kind) {
        // Lifts the dough above the bowl's front picture, which was added after it, so that it is
        // seen to fall out over the rim.
        case 1: bowlDough->setGlobalZOrder(1.0f); break;
        case 2: doughSheet->setTexture("crossiant_dough6.png"); break;
        case 3: {
            const int k = handOver.phaseCount;
            if (k < 1 || k > 4) return;
            stripOverlays[static_cast<std::size_t>(k)]->setTexture("crossiant_dough14_" + std::to_string(k) + "_2.png");
            // Stops only the turning blades. This runs inside the cutter's own move sequence, and
            // stopping all its actions would also end that sequence before its last step, the hint
            // for the next cut.
            doughCutter->stopActionByTag(kCuttingTag);
            if (k < 4) return;
            // After the fourth cut the strips and the underlay must go before the sheet slides, or
            // they would stay lying over finalSheet.
            for (int i = 1; i <= 4; ++i) stripOverlays[static_cast<std::size_t>(i)]->setVisible(false);
            cuttingUnderlay->setVisible(false);
            doughCutter->runAction(engine::sequence(engine::callFunc([this] { burstOnTable(); }),
                                                    engine::moveTo(0.5f, design(1309, 50))));
            const engine::Vec2 at = doughSheet->getPosition();
            // The sheet waits 0.5 s and takes 1 s to slide down by 900 design units. Only then
            // does the Next button get its burst and TouchStatus its true.
            doughSheet->runAction(engine::sequence(
                engine::delayTime(0.5f), engine::moveTo(1.0f, {at.x, at.y - 900 * scaleY}),
                engine::callFunc([this] { DelayParticle(2, nextButton, kitchen::contentCentre(nextButton)); }),
                engine::callFunc([this] { TouchStatus(true); })));
            break;
        }
        case 4:
            DelaySound(99);
            // Dropping the hold makes later move events return early, so the finger no longer
            // pulls on the pin while it travels out.
            handOver.isToolHeld = 0;
            doughSheet->stopAllActions();
            // The squash may be stopped halfway, at 0.95 of the width for example, so the scale is
            // put back by hand.
            doughSheet->setScale(baseScale);
            break;
        default: break;
    }
}

// --- touches ------------------------------------------------------------------------------

void Croissant_Level2::onTouchesBegan(const engine::Touches& touches) {
    handOver.follow(touches);
    plateTouchPoint = kitchen::firstTouchIn(butterPlate, touches);
    // The touch point is updated even while the notes are open, but nothing can be picked up or
    // folded behind them.
    if (notesLayer && notesLayer->isVisible()) return;
    for (engine::Sprite* tool : {rollingPin, butterPlate, doughCutter}) {
        if (!handOver.canPick(tool)) continue;
        TapCommonAction();
        return;
    }
    if (toolPhase != kFold) return;
    // A result of 0 means the touch hit no corner that can be folded.
    if (const int k = tappedPoint(foldCorners, handOver.touchPoint)) fold(k);
}

void Croissant_Level2::onTouchesMoved(const engine::Touches& touches) {
    handOver.follow(touches);
    plateTouchPoint = kitchen::firstTouchIn(butterPlate, touches);
    // Moves count only while a tool is held, so a finger sliding over the table does nothing.
    if (handOver.isToolHeld != 1) return;
    switch (toolPhase) {
        case kRoll1:
        case kRoll2: roll(); break;
        case kButter:
            if (handOver.carry(butterPlate)) dropButter();
            break;
        case kCut:
            // A true result from carry ends the drag at once, without waiting for the finger to
            // lift. The tool is marked used and let go before the cut starts, so that further
            // moves cannot disturb its run.
            if (handOver.carry(doughCutter)) {
                doughCutter->setTag(kUsedTag);
                handOver.letGo();
                CutterAction();
            }
            break;
        default: break;
    }
}

void Croissant_Level2::onTouchesEnded(const engine::Touches& touches) {
    handOver.follow(touches);
    plateTouchPoint = kitchen::firstTouchIn(butterPlate, touches);
    kitchen::logPoint("Move", handOver.touchPoint);
    kitchen::logPoint("temploc loc", plateTouchPoint);
    // A tool that has already reached its target was let go in the move handler, so lifting the
    // finger afterwards does not send it home.
    if (handOver.isToolHeld != 1) return;
    auto hint = [this] { HandIndication(); };
    switch (toolPhase) {
        case kRoll1: firstRoll.release(hint); break;
        case kRoll2:
            DelaySound(99);
            doughGrid->stopAllActions();
            handOver.sendHome(rollingPin, design(kPinRest.x, kPinRest.y), nullptr, hint);
            break;
        case kButter:
            DelaySound(99);
            handOver.sendHome(butterPlate, design(kToolRest.x, kToolRest.y), nullptr, hint);
            break;
        case kCut: {
            DelaySound(99);
            const int made = handOver.phaseCount;
            // The cutter goes back to a place that depends on the cuts made: after one cut to
            // (517, 218), close to where that cut ended. A count outside 0 to 3 falls back on the
            // first home.
            const engine::Vec2 home = made >= 0 && made < 4 ? kCutterHome[made] : kCutterHome[0];
            handOver.sendHome(doughCutter, shifted(home.x, home.y), nullptr, hint);
            break;
        }
        default: break;
    }
}

// --- the tasks ----------------------------------------------------------------------------

// A move of the pin: it follows the finger and runs its two frames when idle; over the dough
// it sounds (and in the second roll squashes the sheet), and the roll counts.
void Croissant_Level2::roll() {
    rollingPin->setPosition(handOver.touchPoint);
    // Move events come much faster than the 0.2 s frames, so the animation is started only when
    // the pin has no action running. Otherwise every move would add another copy.
    if (rollingPin->getNumberOfRunningActions() == 0)
        rollingPin->runAction(engine::animate(std::vector<std::string>{"crossiant_roller.png", "crossiant_roller1.png"}, 0.2f));
    const bool over = handOver.meetsTarget(rollingPin);
    // One squash takes 2 s: narrower, back, flatter, back. It starts again only when the last one
    // is over, so the scales do not work against each other.
    if (over && toolPhase == kRoll2 && doughSheet->getNumberOfRunningActions() == 0) {
        const float b = baseScale;
        doughSheet->runAction(engine::sequence(engine::scaleTo(0.5f, 0.95f * b, b), engine::scaleTo(0.5f, b, b),
                                               engine::scaleTo(0.5f, b, 0.95f * b), engine::scaleTo(0.5f, b, b)));
    }
    if (over && soundBusy == 0) soapSound(1);
    if (toolPhase == kRoll1) {
        const kitchen::StirCounter::Stroke stroke = firstRoll.move();
        if (stroke == kitchen::StirCounter::Stroke::None) return;
        handOver.hideHint();
        engine::log("count is %d", handOver.phaseCount);
        // The last stroke swaps the ball for the flat sheet and clears the dust. The return after
        // it keeps the first roll out of the second roll's counting below.
        if (stroke != kitchen::StirCounter::Stroke::Finished) return;
        flourDust->setOpacity(0);
        doughBall->setVisible(false);
        doughSheet->setVisible(true);
        return;
    }
    // The second roll counts every move event over the sheet, with no gate.
    if (!over || background->getNumberOfRunningActions() != 0) return;
    handOver.hideHint();
    // The test is for equality because the pin can still be rolled after the sixtieth event.
    // Counts of 61 and more pass by, and the ending is started only once.
    if (++handOver.phaseCount == kSecondRollCount) endSecondRoll();
}

// The sheet is done; for 3 s more the pin still rolls, then it leaves.
void Croissant_Level2::endSecondRoll() {
    doughSheet->setTexture("crossiant_dough11.png");
    // The hold is dropped after the 3 s and before the first move, since roll() would otherwise
    // keep setting the pin to the finger. Counted from the sixtieth event, the butterfly of steps
    // ends with ToolEntry after 5.2 s.
    rollingPin->runAction(engine::sequence(
        engine::delayTime(3.0f), engine::callFunc([this] { DelayTask(4); }), engine::callFunc([this] { burstOnTable(); }),
        engine::moveTo(1.0f, design(kPinRest.x, kPinRest.y)), engine::delayTime(0.2f),
        engine::moveTo(1.0f, design(kPinUp.x, kPinUp.y)), engine::callFunc([this] { ToolEntry(); })));
}

// The plate tips the butter onto the sheet and leaves (3.2 s).
void Croissant_Level2::dropButter() {
    butterPlate->setTag(kUsedTag);
    handOver.letGo();
    // No stream and no layer of the generic kind.
    static const kitchen::PourRow tip = kitchen::leavingPour({741, 578}, -50, 1.0f, kToolRest, {1764, 437}, 0, 0, 0, 0, 0);
    // Only the tool and two callbacks are filled in. The butter has its own sequence below, and
    // afterLeaving opens the folding once the plate is gone.
    kitchen::PourParts parts;
    parts.tool = butterPlate;
    parts.atRest = [this] { DelayTask(2); };
    parts.afterLeaving = [this] { ToolEntry(); };
    kitchen::pour(*this, tip, parts);
    // The pat is a child of the plate, so these points are in the plate's space and move and tilt
    // with it. It lands and vanishes at 1.0 s, when the sheet takes over the picture with butter.
    // atRest asks for the same picture, which makes the order of the two calls unimportant.
    butterPat->runAction(engine::sequence(
        engine::delayTime(0.5f), engine::callFunc([this] { DelaySound(3); }), engine::moveTo(0.3f, {-102, 130}),
        engine::spawn(engine::moveTo(0.2f, {-197, 110}), engine::rotateTo(0.1f, 0)),
        engine::spawn(engine::hide(), engine::callFunc([this] { DelayTask(2); })),
        engine::callFunc([this] { burstOnTable(); })));
}

void Croissant_Level2::fold(int corner) {
    const auto k = static_cast<std::size_t>(corner);
    TouchStatus(false);
    // Marks the corner as used so that it is not offered or counted again.
    foldCorners[k]->setTag(kUsedTag);
    cornerHints[k]->setOpacity(0);
    kitchen::playOnce("playSound.mp3");
    const int n = ++handOver.phaseCount;
    // The picture follows the number of folds and not the corner: the first fold shows dough7, the
    // fourth dough10.
    doughSheet->setTexture("crossiant_dough" + std::to_string(n + 6) + ".png");
    if (n < 4) {
        runAction(engine::sequence(engine::delayTime(0.2f), engine::callFunc([this] { HandIndication(); })));
        return;
    }
    runAction(engine::sequence(engine::callFunc([this] { burstOnTable(); }), engine::callFunc([this] { ToolEntry(); })));
}

void Croissant_Level2::CutterAction() {
    // The count is raised first, so k is the cut now starting, and DelayTask(3) reads the same
    // number at its end to find the strip.
    const int k = ++handOver.phaseCount;
    if (k < 1 || k > 4) return;
    DelaySound(8);
    engine::ActionPtr cutting = engine::repeatForever(
        engine::animate(std::vector<std::string>{"crossiant_cutter1.png", "crossiant_cutter2.png"}, 0.1f));
    cutting->setTag(kCuttingTag);
    doughCutter->runAction(cutting);
    const Cut& cut = kCuts[k - 1];
    // The cutter is set to the exact start of the cut, wherever on the target it was dropped.
    doughCutter->setPosition(shifted(cut.from.x, cut.from.y));
    doughCutter->setScale(cut.scale * baseScale);
    if (cut.movesTarget) handOver.placeDropTarget(shifted(cut.nextMark.x, cut.nextMark.y));
    std::vector<engine::ActionPtr> run{engine::moveTo(1.0f, shifted(cut.to.x, cut.to.y)),
                                       engine::callFunc([this] { DelayTask(3); })};
    // Cuts 1 to 3 end with the hint for the next one. The fourth has none, as DelayTask(3) then
    // clears up and leads to the Next button.
    if (k < 4) run.push_back(engine::callFunc([this] { HandIndication(); }));
    doughCutter->runAction(engine::sequence(run));
}
