/*
 * Runs one cooking step as a chain of six tasks keyed by toolPhase. ToolEntry() opens a task by
 * sliding its tool in and then calling HandIndication(), and the touch handlers move the held tool
 * until it meets the drop target. The pours, the stirring and the cooking are handed to shared
 * kitchen helpers along with rows of settings from the end of the file and a callback that leads
 * back to ToolEntry(), which closes the loop. Spreading is the exception: moveSpoon() drives it
 * through handOver.phaseCount, and finishSpreading() ends the chain by bringing in the Next
 * button.
 */
#include "levels/cornflakes/cornflakes_level1.h"

#include <string>
#include <vector>

#include "app/step_registry.h"
#include "engine/action.h"
#include "engine/engine.h"
#include "engine/texture.h"
#include "levels/cornflakes/cornflakes_dish.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/snapshot_erase.h"

namespace {

using kitchen::addPicture;
using kitchen::kUsedTag;

// The values are compared with toolPhase, so they must stay in the order in which the tasks are
// played.
enum Task { kLighting = 1, kWater = 2, kFlakeTask = 3, kSugar = 4, kStirring = 5, kSpreading = 6 };
// What the spoon holds during spreading, kept in handOver.phaseCount. The stirring task uses the
// same counter for its strokes, so it has to be back at 0 (kEmpty) when spreading begins, or
// moveSpoon() would never scoop.
enum Load { kEmpty = 0, kCarrying = 1, kLaid = 2 };
constexpr float kSlideIn = 0.7f;
constexpr float kSlideOut = 0.5f;
// How far right of the pan's centre the bursts appear; shared by the three pours and the end of
// stirring so that they all match.
constexpr float kPanBurstOffsetX = 120.0f;

// The check points, centred design points (shiftX + x * baseScale, y * scaleY).
constexpr double kCheckPointX[] = {0, 368.237396, 364.243927, 280.381653, 243.442337, 317.320984,
                                   272.394775, 319.317719, 283.37674, 367.239014, 324.309509};
// Runs parallel to kCheckPointX: entry i of both makes one point. Entry 0 is a filler, because the
// points are numbered from 1.
constexpr double kCheckPointY[] = {0, 374.01767, 303.134064, 288.158661, 335.081604, 337.078308,
                                   389.991425, 388.993042, 351.055359, 341.071777, 288};

using namespace step_rows;
using namespace cornflakes_dish;
using kitchen::brush;
using kitchen::renderTexture;

// The tick columns come from cornflakes_dish, and BoardAction() picks ticks by their index, so
// reordering those columns would light the wrong lines of the recipe. The sound numbered 7 is the
// one scoop() and lay() ask for with DelaySound(7).
const StepData kFrame{
    setUp(kPlainBackground, 319, B::Hidden, P::None, true, Off::AfterNote),
    bar(12, kNext, 585, 590, true),
    {"corn_flakes_note.png", 4, kCornX, kCornY, 0, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStepInputOff("CornFlakes_Level2", 32), true, none},
    {open1(), close2(), looped(3, "pour1.mp3"), looped(4, "put_sugar.mp3"), looped(5, "take_sugar.mp3"), looped(6, "rubbing_soap.mp3"), once(7, "whoo_came.mp3"), once(9, "rubbing_soap.mp3"), stopAll()},
    noDrag,
    {ticking(TickGate::AtMost, 4), revealFirework, {}},
    StartHook::ToolEntry};

// The two names are looked up again in startKitchen() with getChildByName, so a change here must
// be made there too, or the lookup yields null.
const kitchen::StepSetUp kKitchen{669, false, {brush("eraseBrush", "web_close.png"), renderTexture("snapshotTexture")}, kitchen::PickerSwitch::None, {}};

// Nothing refers to this object by name; constructing it at program start is what registers the
// step with its createScene function.
const StepRegistration registered{{CornFlakes_Level1::kName, "onCornFlaksLevel1", 3, 1, &CornFlakes_Level1::createScene}};

// A bar over a tool's level picture that runs down from the top (change rate (0, 1), midpoint
// (1, 0)), full.
engine::ProgressTimer* addLevelBar(engine::Node& tool, const char* picture, const char* name) {
    // The local shared pointer ends with this function, so the raw pointer it returns is good only
    // as long as the tool keeps the bar as its child.
    std::shared_ptr<engine::ProgressTimer> bar = engine::ProgressTimer::create(kitchen::picture(picture));
    bar->setName(name);
    // Only the height changes with the percentage, measured from the bottom edge: at 40 the lower
    // 40 per cent of the picture is still showing.
    bar->setBarChangeRate({0, 1});
    bar->setMidpoint({1, 0});
    bar->setPercentage(100);
    bar->setPosition(kitchen::contentCentre(&tool));
    tool.addChild(bar);
    return bar.get();
}

}  // namespace

std::shared_ptr<engine::Scene> CornFlakes_Level1::createScene() { return createStepScene<CornFlakes_Level1>(); }

CornFlakes_Level1::CornFlakes_Level1() : KitchenStep(kName, kFrame, kKitchen) {}

CornFlakes_Level1::~CornFlakes_Level1() = default;

// Parents are made before the children that hang on them. Pictures placed directly in the step get
// the scale b; nested ones inherit it from their parent, so passing b again would shrink or
// enlarge them twice.
void CornFlakes_Level1::addSprites() {
    const float b = baseScale;
    stove.build(*this, kStove);

    panBack = addPicture(*this, "omalte_pan_back.png", "panBack", design(-500, 326), b);
    // addGrid also sets the sprite pointer passed to it (panContent here), which the scaling loop
    // below dereferences, so the three calls must come before that loop.
    waterGrid = kitchen::StirCounter::addGrid(*panBack, "waterGrid", panContent, "chocolate_screen1_water.png", "panContent", {465, 114});
    chocolateGrid = kitchen::StirCounter::addGrid(*panBack, "chocolateGrid", chocolateLayer, "chocolate_screen1_ani1.png",
                                                  "chocolateLayer", {465, 114});
    sugarGrid = kitchen::StirCounter::addGrid(*panBack, "sugarGrid", sugarLayer, "chocolate_screen1_sugar.png", "sugarLayer", {464, 119});
    // At scale 0 the pan looks empty; pourInto() later hands each layer to the pour that fills it.
    for (engine::Sprite* layer : {panContent, chocolateLayer, sugarLayer}) layer->setScale(0);
    panFront = addPicture(*panBack, "omalte_pan_front.png", "panFront", kitchen::contentCentre(panBack));

    waterJug = addPicture(*this, "cornmeal_screen1_water1.png", "waterJug", design(1857, 166), b);
    // onTouchesMoved() pours only from a tool tagged kReadyTag, so the jug starts out unable to
    // pour.
    waterJug->setTag(kUsedTag);
    // Two water pictures share the jug's centre: jugWater shows while the jug stands, and
    // jugWaterPour stays hidden until pourInto() passes both on to the pour.
    jugWater = addLevelBar(*waterJug, "cornmeal_screen1_water3.png", "jugWater");
    jugWaterPour = addLevelBar(*waterJug, "cornmeal_screen1_water4.png", "jugWaterPour");
    jugWaterPour->setVisible(false);
    jugStream = kitchen::addParticles(*waterJug, "waterjug-1.plist", "jugStream", {0, 174}, 50);
    jugFront = addPicture(*waterJug, "cornmeal_screen1_water2.png", "jugFront", kitchen::contentCentre(waterJug));

    flakesBox = addPicture(*this, "chocolate_screen1_corn_close.png", "flakesBox", design(1825, 214), b);
    flakesStream = kitchen::addParticles(*flakesBox, "corn_dot.plist", "flakesStream", {48, 212}, 30);

    sugarJar = addPicture(*this, "chocolate_screen1_sugar1.png", "sugarJar", design(1824, 180), b);
    jarSugar = addLevelBar(*sugarJar, "chocolate_screen1_sugar3.png", "jarSugar");
    sugarStream = kitchen::addParticles(*sugarJar, "pour_sugar.plist", "sugarStream", {14, 112}, 50);
    jarFront = addPicture(*sugarJar, "chocolate_screen1_sugar2.png", "jarFront", kitchen::contentCentre(sugarJar));
    jarLid = addPicture(*jarFront, "chocolate_screen1_sugar4.png", "jarLid", kitchen::contentCentre(jarFront));

    // The draw levels stack the spreading scene: colander at 8, the laid mixture at 9, spoon at
    // 12. Changing one alone could put the mixture over the spoon or under the colander.
    spoon = addPicture(*this, "chocolate_screen1_spoon.png", "spoon", design(1414, 392), b, 12);
    spoonLoad = addPicture(*spoon, "chocolate_screen1_ani7.png", "spoonLoad", {69, 80});
    spoonLoad->setVisible(false);

    colander = addPicture(*this, "chocolate_screen1_colander.png", "colander", design(1787, 254), b, 8);
    colanderFull = addPicture(*colander, "chocolate_screen1_colander2.png", "colanderFull", {117, 119});
    colanderFull->setVisible(false);
    colanderInner = addPicture(*colander, "chocolate_screen1_colander1.png", "colanderInner", kitchen::contentCentre(colander));
    // Uses the same picture as the spoon's load and the last cooking picture in kCookTimer, so the
    // mixture looks alike in the pan, on the spoon and on the colander.
    spreadLayer = addPicture(*this, "chocolate_screen1_ani7.png", "spreadLayer", design(669, 293), b, 9);
    spreadLayer->setVisible(false);
    // Numbering starts at 1 to match Cornflake_Pos and the groups in kSpread; slot 0 of cornFlakes
    // stays null.
    for (int i = 1; i <= kFlakes; ++i) {
        engine::Sprite* flake = addPicture(*colanderInner, "cornflake2.png", "cornFlakes" + std::to_string(i),
                                           Cornflake_Pos[static_cast<std::size_t>(i)]);
        flake->setVisible(false);
        // Flakes 1 to 24 lie straight, 25 to 30 turn by -15 and 31 to 34 by 20, so number 30 gets
        // -15 and number 31 gets 20.
        if (i >= 25 && i <= 30) flake->setRotation(-15);
        if (i >= 31) flake->setRotation(20);
        cornFlakes[static_cast<std::size_t>(i)] = flake;
    }
    for (int i = 1; i <= kCheckPoints; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Worked out in double and narrowed once at the end. With shiftX 100 and both scales 0.5,
        // point 1 lands at 100 + 368.24 * 0.5 = 284.12 across and 374.02 * 0.5 = 187.01 up.
        const engine::Vec2 place(static_cast<float>(static_cast<double>(shiftX) + kCheckPointX[at] * static_cast<double>(b)),
                                 static_cast<float>(kCheckPointY[at] * static_cast<double>(scaleY)));
        engine::Sprite* point = addPicture(*this, "detectSpr_img.png", "spreadCheckPoints" + std::to_string(i), place, b, 15);
        // moveSpoon() also calls rub() while the spoon is still empty, so the points start out as
        // done and cannot count before lay() arms the spread.
        point->setTag(kitchen::SpreadReveal::kDoneTag);
        point->setVisible(false);
        spreadCheckPoints[at] = point;
    }

    handOver.build(*this, kHandOver);
}

// The set-up has made the brush and the snapshot texture; here the brush takes its place.
void CornFlakes_Level1::startKitchen() {
    // The cast gives null when the child is absent or of another type, which is why the brush is
    // tested before it is placed.
    eraseBrush = dynamic_cast<engine::Sprite*>(getChildByName("eraseBrush"));
    snapshotTexture = dynamic_cast<engine::RenderTexture*>(getChildByName("snapshotTexture"));
    if (eraseBrush) {
        eraseBrush->setScale(baseScale);
        eraseBrush->setPosition(design(512, 209));
    }
    // Both arrays go over whole, with their null slot 0, so that a point's or flake's number is
    // also its position in the list.
    spread.attach(*this, kSpread, snapshotTexture, eraseBrush,
                  {spreadCheckPoints.begin(), spreadCheckPoints.end()}, {cornFlakes.begin(), cornFlakes.end()}, background);

    // The lambda supplies what follows the last stroke: 0.5 s of rest, a burst on the pan, then
    // 1.5 s more before StartAction() begins the cooking, 2 s in all.
    stirCounter.attach(*this, kStir, handOver,
                       {spoon, background, {waterGrid, chocolateGrid, sugarGrid}, {panContent, chocolateLayer, sugarLayer}, sugarLayer, nullptr},
                       [this] {
                           return std::vector<engine::ActionPtr>{
                               engine::delayTime(0.5f), engine::callFunc([this] {
                                   const engine::Vec2 centre = kitchen::contentCentre(panBack);
                                   DelayParticle(1, panBack, {centre.x + kPanBurstOffsetX, centre.y});
                               }),
                               engine::delayTime(1.5f), engine::callFunc([this] { StartAction(); })};
                       });
}

// --- the hand-over ------------------------------------------------------------------------

void CornFlakes_Level1::ToolEntry() {
    // Nothing in this class assigns toolPhase, and the switch reads it only after this call, so
    // keep beginTask() first.
    handOver.beginTask();
    // Both counts start from zero with each task, so cooking reaches its picture changes on the
    // right ticks and spreading needs its full number of points.
    cookTimer.ticks = 0;
    spread.count = 0;
    // Builds a new action for each use and goes last in a slide-in sequence, so the hand points at
    // a tool only when it has arrived.
    auto hint = [this] { return engine::callFunc([this] { HandIndication(); }); };
    switch (toolPhase) {
        case kLighting:
            panBack->runAction(engine::sequence(engine::moveTo(kSlideIn, shifted(173, 326)), hint()));
            break;
        case kWater:
            waterJug->runAction(engine::sequence(engine::moveTo(kSlideIn, design(833, 185)), hint()));
            break;
        case kFlakeTask:
            // The used tool leaves in 0.5 s while the next one takes 0.7 s to arrive, so the two
            // changes overlap without a pause.
            waterJug->runAction(engine::moveTo(kSlideOut, design(1857, 166)));
            flakesBox->runAction(engine::sequence(engine::moveTo(kSlideIn, design(801, 214)), hint()));
            break;
        case kSugar:
            flakesBox->runAction(engine::moveTo(kSlideOut, design(1825, 214)));
            sugarJar->runAction(engine::sequence(engine::moveTo(kSlideIn, design(800, 180)), hint()));
            break;
        case kStirring:
            sugarJar->runAction(engine::moveTo(kSlideOut, design(1824, 180)));
            handOver.placeDropTarget(design(310, 316));
            spoon->runAction(engine::sequence(engine::moveTo(kSlideIn, design(390, 392)), hint()));
            break;
        case kSpreading:
            // The target starts at the pan for scooping; scoop() moves it to the colander.
            handOver.placeDropTarget(design(306, 387));
            colander->runAction(engine::sequence(engine::delayTime(0.2f),
                                                 engine::moveTo(kSlideIn, {shiftX2() + 763 * baseScale, 254 * scaleY})));
            spoon->runAction(engine::sequence(engine::moveTo(kSlideIn, design(460, 480)), hint()));
            break;
        default:
            break;
    }
}

// Runs after a slide-in, after a tool let go too early has been sent back, and after lay() has
// taken its snapshot, so the player is shown again what to pick up.
void CornFlakes_Level1::HandIndication() {
    switch (toolPhase) {
        case kLighting: handOver.indicate(stove.knob, shifted(300, 200)); break;
        case kWater: handOver.indicate(waterJug, design(810, 300)); break;
        case kFlakeTask: handOver.indicate(flakesBox, design(792, 390)); break;
        case kSugar: handOver.indicate(sugarJar, design(790, 300)); break;
        case kStirring: handOver.indicate(spoon, design(389, 484)); break;
        case kSpreading: handOver.indicate(spoon, design(389, 500)); break;
        default: break;
    }
}

void CornFlakes_Level1::TapCommonAction() {
    // Decides whether the second hand shows where to drop the tool. In task 2 it does, in task 5
    // it does not, and in task 6 it does only while the spoon is loaded and spreadLayer is hidden.
    bool showDropHand = toolPhase != kStirring && toolPhase != kSpreading;
    // The loaded spoon points at the colander again (a hand kept invisible once the mixture lies there).
    if (toolPhase == kSpreading && spoonLoad->getTag() == kitchen::kReadyTag && !spreadLayer->isVisible()) showDropHand = true;
    handOver.pickUp(showDropHand);
}

// The water shows the third recipe tick, the flakes the fourth, the sugar the second; the
// first is never shown in this step.
void CornFlakes_Level1::BoardAction() {
    ++tickIndex;
    // Starts past the last index, meaning no tick: a fourth call matches none of the cases and
    // changes nothing.
    std::size_t tick = ticks.size();
    if (tickIndex == 1) tick = 2;
    if (tickIndex == 2) tick = 3;
    if (tickIndex == 3) tick = 1;
    if (tick < ticks.size()) ticks[tick]->setVisible(true);
}

void CornFlakes_Level1::StartAction() {
    cookTimer.start(*this, kCookTimer, panContent, nullptr, panFront, [this] { ToolEntry(); });
}

// --- touches ------------------------------------------------------------------------------

engine::Sprite* CornFlakes_Level1::pouringTool() const {
    // Null outside tasks 2 to 4, so callers must check the phase before using the result, as
    // onTouchesMoved() does.
    switch (toolPhase) {
        case kWater: return waterJug;
        case kFlakeTask: return flakesBox;
        case kSugar: return sugarJar;
        default: return nullptr;
    }
}

// The touch is recorded even when an open note stops the rest. The stove is tried before the
// tools, and the loop stops at the first tool that can be picked, so one touch takes at most one
// tool.
void CornFlakes_Level1::onTouchesBegan(const engine::Touches& touches) {
    handOver.follow(touches);
    stoveTouch = kitchen::firstTouchIn(stove.stoveBody, touches);
    if (notesLayer && notesLayer->isVisible()) return;

    if (stove.tapOwnState(stoveTouch, handOver.hintHand, [this] { ToolEntry(); })) return;
    for (engine::Sprite* tool : {waterJug, flakesBox, sugarJar, spoon}) {
        if (!handOver.canPick(tool)) continue;
        kitchen::playOnce("playSound.mp3");
        // The held jug has its own picture; onTouchesEnded() puts the standing one back if the jug
        // is released before it pours.
        if (tool == waterJug) waterJug->setTexture("cornmeal_screen1_water5.png");
        TapCommonAction();
        return;
    }
}

void CornFlakes_Level1::onTouchesMoved(const engine::Touches& touches) {
    handOver.follow(touches);
    if (handOver.isToolHeld != 1) return;
    switch (toolPhase) {
        case kWater:
        case kFlakeTask:
        case kSugar: {
            engine::Sprite* tool = pouringTool();
            tool->setPosition(handOver.touchPoint);
            // pourInto() changes the ready tag straight away, so further moves over the pan cannot
            // start the same pour twice.
            if (handOver.meetsTarget(tool) && tool->getTag() == kitchen::kReadyTag) pourInto(tool);
            break;
        }
        case kStirring:
            stirCounter.move();
            break;
        case kSpreading:
            moveSpoon();
            break;
        default:
            break;
    }
}

void CornFlakes_Level1::onTouchesEnded(const engine::Touches& touches) {
    handOver.follow(touches);
    noteTouch = kitchen::firstTouchIn(dishNote, touches);
    kitchen::logPoint("Move", handOver.touchPoint);
    kitchen::logPoint("temploc loc", noteTouch);
    // A tool given up in mid-drag, as when lay() clears isToolHeld, must not be sent home by the
    // finger lifting, since that would compete with the movement already running on it.
    if (handOver.isToolHeld != 1) return;

    auto hint = [this] { HandIndication(); };
    // Each home position repeats the place where ToolEntry() slid the tool in, so the two must be
    // changed together.
    switch (toolPhase) {
        case kWater:
            waterJug->setTexture("cornmeal_screen1_water1.png");
            handOver.sendHome(waterJug, design(833, 185), nullptr, hint);
            break;
        case kFlakeTask: handOver.sendHome(flakesBox, design(801, 214), nullptr, hint); break;
        case kSugar: handOver.sendHome(sugarJar, design(800, 180), nullptr, hint); break;
        case kStirring: stirCounter.release(hint); break;
        // The spoon keeps its load and the points already rubbed.
        case kSpreading: handOver.sendHome(spoon, design(460, 480), nullptr, hint); break;
        default: break;
    }
}

// --- tasks 2 to 4: the pours ---------------------------------------------------------------

void CornFlakes_Level1::pourInto(engine::Sprite* tool) {
    tool->setTag(kUsedTag);
    handOver.letGo();
    kitchen::PourParts parts;
    parts.tool = tool;
    parts.burstParent = panFront;
    // The end of the pour opens the next task, which also takes the emptied tool away.
    parts.next = [this] { ToolEntry(); };
    const kitchen::PourRow* row = nullptr;
    switch (toolPhase) {
        case kWater:
            row = &kWaterPour;
            parts.stream = jugStream;
            parts.levelPicture = jugWater;
            parts.levelBar = jugWaterPour;
            parts.layer = panContent;
            break;
        case kFlakeTask:
            row = &kFlakesPour;
            // The flakes have no level bar, so only a stream and a layer are passed, and the open
            // box is the visible change.
            flakesBox->setTexture("chocolate_screen1_corn_open.png");
            parts.stream = flakesStream;
            parts.layer = chocolateLayer;
            break;
        case kSugar: {
            row = &kSugarPour;
            // The lid is a child of jarFront, so the 1200 is added in that picture's coordinates.
            // It flies off in 0.2 s.
            const engine::Vec2 lid = jarLid->getPosition();
            jarLid->runAction(engine::moveTo(0.2f, {lid.x, lid.y + 1200}));
            // jarSugar is both the resting picture and the falling level, so no separate
            // levelPicture is given as there is for the jug.
            parts.stream = sugarStream;
            parts.levelBar = jarSugar;
            parts.layer = sugarLayer;
            break;
        }
        default:
            return;
    }
    // The default case has returned already, so row is set by the time it is dereferenced.
    kitchen::pour(*this, *row, parts);
}

// --- task 6: scoop, lay and spread ---------------------------------------------------------

void CornFlakes_Level1::moveSpoon() {
    spoon->setPosition(handOver.touchPoint);
    // Rubbing is skipped while the spoon carries the mixture, so crossing the colander with a load
    // counts nothing. On the last point the method returns at once and the drop tests below are
    // not run.
    if (handOver.phaseCount != kCarrying &&
        spread.rub(handOver.touchPoint, [this](int) { flyFlakes(); }) == kitchen::SpreadReveal::Rub::Finished) {
        finishSpreading();
        return;
    }
    if (!handOver.meetsTarget(spoon) || spoon->getTag() != kitchen::kReadyTag || toolPhase != kSpreading) return;
    // phaseCount goes 0, 1, 2: the empty spoon scoops at the pan, the loaded one lays at the
    // colander, and from then on neither branch applies and only rubbing is left.
    if (handOver.phaseCount == kEmpty && spoonLoad->getTag() != kitchen::kReadyTag) {
        scoop();
    } else if (handOver.phaseCount == kCarrying) {
        lay();
    }
}

// The spoon takes the mixture out of the pan; the finger carries it on to the colander.
void CornFlakes_Level1::scoop() {
    handOver.phaseCount = kCarrying;
    spoonLoad->setTag(kitchen::kReadyTag);
    spoonLoad->setVisible(true);
    panContent->setVisible(false);
    // Moving the target from the pan to the colander lets one drag do both jobs; if it stayed, the
    // next move over the pan would lay the mixture there.
    handOver.placeDropTarget(design(724, 281));
    DelaySound(7);
    handOver.moveDropHand(design(665, 411));
    handOver.dropHand->setVisible(true);
}

// The mixture lies on the colander; a second later the kitchen is frozen over the live scene
// and rubbing may start.
void CornFlakes_Level1::lay() {
    // Ends the drag, so the player has to pick the spoon up again before rubbing.
    handOver.isToolHeld = 0;
    TouchStatus(false);
    handOver.phaseCount = kLaid;
    handOver.dropHand->stopAllActions();
    handOver.dropHand->setVisible(false);
    // Opacity 0 is needed besides hiding: the snapshot later hides spreadLayer while spoonLoad
    // keeps its ready tag, so TapCommonAction() asks for this hand again at the next pick-up.
    handOver.dropHand->setOpacity(0);
    spoonLoad->setVisible(false);
    spreadLayer->setVisible(true);
    DelaySound(7);
    spread.arm();
    colander->runAction(engine::sequence(engine::delayTime(0.2f), engine::moveTo(kSlideIn, shifted(403, 305))));
    spreadLayer->runAction(engine::sequence(engine::delayTime(0.2f), engine::moveTo(kSlideIn, design(310, 340))));
    // The snapshot comes after 0.5 + 0.5 = 1.0 s, while the colander and the mixture are at rest
    // after 0.2 + 0.7 = 0.9 s. A shorter wait would freeze them in mid-slide.
    spoon->runAction(engine::sequence(engine::moveTo(kSlideOut, design(460, 480)), engine::delayTime(0.5f),
                                      engine::callFunc([this] { GeneratingRenderTexture(); }),
                                      engine::callFunc([this] { HandIndication(); })));
}

// The mixture is drawn into the picture and then hidden in the live scene, so rubbing a hole in
// the picture uncovers the colander without it. The spoon is not in the list and so is not frozen.
void CornFlakes_Level1::GeneratingRenderTexture() {
    snapshot_erase::takeSnapshot(snapshotTexture, visibleSize,
                                 {{background, stove.stoveBody, panBack, colander, spreadLayer}, nullptr,
                                  [this] { spreadLayer->setVisible(false); }});
}

// Flakes fly off the spoon for a moment at each counted point.
void CornFlakes_Level1::flyFlakes() {
    engine::ParticleSystemPtr flakes = engine::ParticleSystem::create("bugYellow.plist");
    // Without the particle file the point still counts; only the effect is left out.
    if (!flakes) return;
    flakes->setName("flyingFlakes");
    flakes->setTexture(engine::textureCache().addImage("cornflake2.png"));
    // The same spot on the spoon as spoonLoad. As a child of the spoon the effect follows the
    // finger, and level -1 draws it behind the spoon.
    flakes->setPosition(69, 80);
    spoon->addChild(flakes, -1);
    flakes->runAction(engine::sequence(engine::delayTime(0.4f), engine::hide()));
}

// The tenth point: the rest of the frozen picture goes at once, the colander comes to the
// middle, its single flakes give way to the full colander, and Next comes in.
void CornFlakes_Level1::finishSpreading() {
    if (snapshotTexture) snapshotTexture->setVisible(false);
    // Touches come back with the last action of colanderFull's sequence, 0.7 + 0.5 = 1.2 s later,
    // after Next has been brought in.
    TouchStatus(false);
    handOver.isToolHeld = 0;
    spoon->runAction(engine::moveTo(kSlideOut, design(2484, 480)));
    colander->runAction(engine::sequence(engine::delayTime(1.0f), engine::moveTo(kSlideIn, shifted(403, 330))));
    // A spawn lasts as long as its longest part, here the 0.7 s move, so each flake hides just as
    // colanderFull is shown after its own 0.7 s delay.
    for (int i = 1; i <= kFlakes; ++i) {
        engine::Sprite* flake = cornFlakes[static_cast<std::size_t>(i)];
        const engine::Vec2 at = flake->getPosition();
        flake->runAction(engine::sequence(
            engine::spawn(engine::scaleTo(0.5f, 0.9f), engine::moveTo(kSlideIn, {at.x, at.y - 15})), engine::hide()));
    }
    // A child of the colander, so once shown at 0.7 s it rides along when the colander starts for
    // the middle at 1.0 s.
    colanderFull->runAction(engine::sequence(
        engine::delayTime(kSlideIn), engine::show(),
        engine::callFunc([this] { DelayParticle(1, colanderInner, kitchen::contentCentre(colanderInner)); }),
        engine::delayTime(0.5f),
        engine::callFunc([this] { DelayParticle(2, nextButton, kitchen::contentCentre(nextButton)); }),
        engine::callFunc([this] { TouchStatus(true); })));
}

// --- rows -----------------------------------------------------------------------------------

const kitchen::HandOverRow CornFlakes_Level1::kHandOver{{316, 434}, {312, 518}, 15, true, false};

// The mixture changes picture at 5, 10, 15 and 20 strokes, the last being the goal. The points
// {310, 316} and {390, 392} repeat the drop target and spoon position of the stirring case in
// ToolEntry(), so keep them equal.
const kitchen::StirRow CornFlakes_Level1::kStir{"chocolate_screen1_spoon1.png", "chocolate_screen1_spoon.png", 189, 519, 307, 650, {310, 316},
         0.5f, 5, engine::GridSize(20, 20), 10.0f, 10, 10.0f, 6, false, 255,
         {{5, "chocolate_screen1_ani2.png"}, {10, "chocolate_screen1_ani3.png"}, {15, "chocolate_screen1_ani4.png"},
          {20, "chocolate_screen1_ani5.png"}},
         20, false, {2404, 392}, 0.7f, {390, 392}};

// OwnState goes with the stove.tapOwnState() call in onTouchesBegan(); the knob is not dragged
// like the tools.
const kitchen::StoveRow CornFlakes_Level1::kStove{kitchen::StovePlace::Plain, {319, 201}, kitchen::KnobDrive::OwnState, -1, -1, -1, -1, "handle_chair.mp3", "gas_burning.mp3"};

// At half a second a tick, the pan's picture changes after 2.5 s (tick 5) and 5 s (tick 10).
const kitchen::CookTimerRow CornFlakes_Level1::kCookTimer{"BackCorn", 10, {{5, "chocolate_screen1_ani6.png"}, {10, "chocolate_screen1_ani7.png"}}, false};

// The lambda is called on the spot, so the row can be adjusted field by field and still end up
// const.
const kitchen::PourRow CornFlakes_Level1::kWaterPour = [] {
    kitchen::PourRow row = kitchen::tiltedPour({449, 527}, {833, 166}, 0, 0.8f, 3, 0.9f);
    row.level = {0.5f, 5.0f};
    row.levelHold = 0.2f;
    row.burstOffsetX = kPanBurstOffsetX;
    return row;
}();

// No level is set, which agrees with pourInto() giving the flakes no bar to run down.
const kitchen::PourRow CornFlakes_Level1::kFlakesPour = [] {
    kitchen::PourRow row = kitchen::tiltedPour({451, 450}, {801, 214}, 0, 0.8f, 4, 0.9f);
    row.burstOffsetX = kPanBurstOffsetX;
    return row;
}();

const kitchen::PourRow CornFlakes_Level1::kSugarPour = [] {
    kitchen::PourRow row = kitchen::tiltedPour({436, 493}, {800, 180}, 0.2f, 1.0f, 5, 1.1f);
    row.level = {1.0f, 5.0f};
    row.burstOffsetX = kPanBurstOffsetX;
    return row;
}();

// The six groups hold 6, 5, 5, 5, 7 and 6 flakes, 34 in all, with each number used once.
// addSprites() hides all the flakes, so a number dropped from the groups would leave its flake
// unseen.
const kitchen::SpreadRow CornFlakes_Level1::kSpread{{-40, -90}, 0.7f, 9, kCheckPoints,
    {{1, 2, 3, 4, 25, 26}, {5, 6, 7, 8, 27}, {9, 10, 11, 12, 28}, {13, 14, 15, 16, 29}, {21, 22, 23, 24, 31, 32, 34},
     {17, 18, 19, 20, 30, 33}}};

// Too many entries will not compile, but too few will: the rest become default positions. When
// kFlakes changes, check this list, the groups in kSpread and the rotation ranges in addSprites()
// together.
const std::array<engine::Vec2, CornFlakes_Level1::kFlakes + 1> CornFlakes_Level1::Cornflake_Pos{{
    {0, 0},
    {148.77835f, 189.99963f}, {143.78656f, 158.0521f}, {177.7308f, 169.03403f}, {184.71936f, 141.07996f},
    {175.73407f, 115.12259f}, {130.80786f, 129.09964f}, {149.77673f, 97.1521f}, {113.835754f, 112.12747f},
    {110.84067f, 83.17508f}, {88.87674f, 126.10455f}, {63.917725f, 114.12421f}, {58.925934f, 99.148834f},
    {84.8833f, 147.07016f}, {55.930847f, 170.03244f}, {36.962006f, 141.07996f}, {42.952164f, 123.1095f},
    {88.87674f, 170.03244f}, {108.84393f, 179.01767f}, {113.835754f, 193.99304f}, {64.91611f, 181.01437f},
    {119.8259f, 163.04385f}, {143.78656f, 135.08978f}, {107.84558f, 124.10782f}, {87.87839f, 157.05371f},
    {158.76196f, 201.97995f}, {169.74393f, 159.05045f}, {210.6767f, 141.07996f}, {157.76358f, 120.11438f},
    {139.79312f, 84.17343f}, {115.83246f, 185.00784f}, {148.77835f, 135.08978f}, {86.880005f, 139.08322f},
    {37.960373f, 183.01111f}, {96.86362f, 215.95697f},
}};
