/*
 * Runs the first omelet step as four tasks in a row: three eggs are cracked into the bowl, salt
 * and pepper are poured, and the whisk stirs. ToolEntry opens a task by advancing toolPhase, and
 * the touch handlers switch on that number. Tools are picked up, carried and sent home through
 * handOver, while stirring belongs to stirCounter. A finished crack or pour ends in a timed
 * callback that calls ToolEntry again, so the tasks can't overlap. The ready tag has two meanings:
 * a shaker or the whisk may be taken, but an egg with it is already cracked.
 */
#include "levels/omelet/omelet_level1.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/omelet/omelet_dish.h"

namespace {

using kitchen::addPicture;
using kitchen::kReadyTag;
using kitchen::kUsedTag;

constexpr int kEggs = 3;
// The tasks by toolPhase: 1 eggs, 2 salt, 3 pepper, 4 whisk.
constexpr int kWhiskTask = 4;
constexpr float kToolSlide = 0.7f;
constexpr float kToolLeave = 0.5f;
constexpr float kCrackFrameSeconds = 0.2f;
constexpr float kShakerTurn = -120.0f;
constexpr float kHopHeight = 15.0f;  // unscaled

// Adds a hidden stream to a shaker, in the shaker's own units, so that it moves and tilts with it.
// Returns null when the file gives no particle system, so callers must test the result. The
// pointer returned doesn't own the stream; the parent keeps it alive.
engine::ParticleSystem* addStream(engine::Node& parent, const char* file, const char* name) {
    engine::ParticleSystemPtr stream = engine::ParticleSystem::create(file);
    if (!stream) return nullptr;
    stream->setName(name);
    stream->setPosition(60, 165);
    stream->setRotation(-180);
    stream->setVisible(false);
    parent.addChild(stream);
    return stream.get();
}


using namespace step_rows;
using namespace omelet_dish;

const StepData kFrame{
    setUp(kPlainBackground, 281, B::Hidden, P::None, true, Off::AfterNote),
    bar(10, kNext, 585, 590, false),
    {"omelete_note.png", 5, xs(246), kOmeletY, 0, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStep("Omelet_Level2"), true, none},
    {open1(), close2(), looped(4, "add_powder.mp3"), looped(5, "rubbing_soap.mp3"), stopAll()},
    noDrag,
    {ticking(TickGate::AtMost, 3), revealFirework, {}},
    StartHook::ToolEntry};


const StepRegistration registered{{Omelet_Level1::kName, "onOmeletLevel1", 1, 1, &Omelet_Level1::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> Omelet_Level1::createScene() { return createStepScene<Omelet_Level1>(); }

Omelet_Level1::Omelet_Level1() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

Omelet_Level1::~Omelet_Level1() = default;

void Omelet_Level1::addSprites() {
    const float b = baseScale;
    // Entry 0 is a filler, so that eggs are numbered from 1 here as in trayEggs and bowlEggs. The
    // crack points are in the bowl's own units, the tray points in the step layer's.
    Egg_Crack_Pos = {engine::Vec2(), {160, 240}, {201, 239}, {235, 275}};
    Egg_Tray_Pos = {engine::Vec2(), design(679, 242), design(731, 248), design(775, 239)};

    mixingBowl = addPicture(*this, "omlate_bowl.png", "mixingBowl", design(281, 229), b);
    // Added between the bowl and its front, which share one position and the same default draw
    // order, so the whisk appears to stand inside the bowl.
    whisk = addPicture(*this, "omlate_stir1.png", "whisk", design(1313, 456), b);
    bowlFront = addPicture(*this, "omlate_bowl1.png", "bowlFront", design(281, 229), b);

    const engine::Vec2 bowlEggAt[] = {{169, 116}, {236, 106}, {270, 143}};
    for (int i = 1; i <= kEggs; ++i) {
        const auto at = static_cast<std::size_t>(i);
        bowlEggs[at] = addPicture(*mixingBowl, "omlate_bowl_egg.png", "bowlEggs" + std::to_string(i), bowlEggAt[i - 1]);
        bowlEggs[at]->setVisible(false);
    }
    // The position is a placeholder, as crackEgg moves the sprite to the right crack point before
    // showing it.
    crackAnim = addPicture(*mixingBowl, "omlate_egg_ani1.png", "crackAnim", {});
    crackAnim->setVisible(false);

    // Mixture, salt and pepper each in a grid node of their own, over the eggs.
    stirGrids[0] = kitchen::StirCounter::addGrid(*mixingBowl, "stirGrids0", bowlMix, "omlate_bowl_ani1.png", "bowlMix",
                                                 {215, 147});
    bowlMix->setVisible(false);
    stirGrids[1] = kitchen::StirCounter::addGrid(*mixingBowl, "stirGrids1", saltLayer, "omlate_salt.png", "saltLayer",
                                                 {138, 140});
    // At scale 0 the layer can't be seen though it counts as visible; pour() makes it appear by
    // growing it to 1.
    saltLayer->setScale(0);
    stirGrids[2] = kitchen::StirCounter::addGrid(*mixingBowl, "stirGrids2", pepperLayer, "omlate_pepper.png",
                                                 "pepperLayer", {234, 162});
    pepperLayer->setScale(0);

    // The tray waits at this side point, and the first task slides it in.
    eggTray = addPicture(*this, "omlate_egg_bowl_back.png", "eggTray", design(1749, 193), b);
    const engine::Size tray = eggTray->getContentSize();
    for (int i = 1; i <= kEggs; ++i) {
        char file[40];
        std::snprintf(file, sizeof file, "omlate_egg_bowl_egg%d.png", i);
        // Eggs 1 and 2 sit 25 units below the tray's middle and egg 3 on it: in a tray 200 high,
        // at 75, 75 and 100.
        const float lower = i < kEggs ? 25.0f : 0.0f;
        trayEggs[static_cast<std::size_t>(i)] = addPicture(*eggTray, file, "trayEggs" + std::to_string(i),
                                                           {tray.width / 2, tray.height / 2 - lower});
    }
    // One sprite on the step layer stands for whichever egg is dragged. The tray eggs are the
    // tray's children and couldn't take a layer point as their position.
    heldEgg = addPicture(*this, "omlate_egg_bowl.png", "heldEgg", design(1749, 193), b);

    saltShaker = addPicture(*this, "omalte_salt.png", "saltShaker", design(1817, 169), b);
    // Keeps canPick from accepting the shaker before its own task marks it ready.
    saltShaker->setTag(kUsedTag);
    saltParticle = addStream(*saltShaker, "sw_salt_d1.plist", "saltParticle");
    pepperShaker = addPicture(*this, "omalte_pepper.png", "pepperShaker", design(1293, 169), b, 4);
    pepperShaker->setTag(kUsedTag);
    pepperParticle = addStream(*pepperShaker, "pepper.plist", "pepperParticle");
    // The stream may be null when its file didn't load.
    if (pepperParticle) pepperParticle->setScale(0.9f, 0.7f);

    // The target, then the two hands (after the menu bar, at its z, so over it).
    handOver.build(*this, kHandOver);

    // The closing list bursts in the bowl at 0.5 s and, 2.5 s later, on the next button, so the
    // input returns 3.0 s after the list starts. The button's centre is read when the list is
    // built.
    stirCounter.attach(*this, kStir, handOver,
                       {whisk, background, stirGrids, {bowlMix, saltLayer, pepperLayer}, background, saltLayer},
                       [this] {
                           const engine::Vec2 nextCentre = kitchen::contentCentre(nextButton);
                           return std::vector<engine::ActionPtr>{
                               engine::delayTime(0.5f), engine::callFunc([this] { burstInBowl(); }),
                               engine::delayTime(2.5f),
                               engine::callFunc([this, nextCentre] { DelayParticle(2, nextButton, nextCentre); }),
                               engine::callFunc([this] { TouchStatus(true); })};
                       });
}

// --- the hand-over ------------------------------------------------------------------------

engine::Node* Omelet_Level1::currentTool() const {
    // In the egg task there is no single tool, so indicate gets a null tool and has nothing to
    // tag.
    switch (toolPhase) {
        case 2: return saltShaker;
        case 3: return pepperShaker;
        case kWhiskTask: return whisk;
        default: return nullptr;  // the eggs keep their own tags
    }
}

void Omelet_Level1::ToolEntry() {
    // Must come before the switch, which reads the toolPhase advanced here. It also clears
    // phaseCount, by which crackEgg counts the eggs.
    handOver.beginTask();
    // Builds a new action at each use; at the end of a sequence it makes the hint wait until the
    // tool has arrived.
    auto hint = [this] { return engine::callFunc([this] { HandIndication(); }); };
    switch (toolPhase) {
        case 1:
            // The slide takes 0.5 s and the hint's delay 0.3 s, so the eggs can be touched after
            // 0.8 s.
            eggTray->runAction(engine::sequence(engine::moveTo(kToolLeave, design(725, 193)), hint()));
            break;
        case 2:
            saltShaker->setTag(kReadyTag);
            // The pepper task sets no target of its own and relies on this one still standing
            // here.
            handOver.placeDropTarget(design(424, 401));
            eggTray->runAction(engine::moveTo(kToolLeave, design(1749, 193)));
            saltShaker->runAction(engine::sequence(engine::moveTo(kToolSlide, design(793, 169)), hint()));
            break;
        case 3:
            pepperShaker->setTag(kReadyTag);
            pepperShaker->runAction(engine::sequence(engine::moveTo(kToolSlide, design(793, 169)), hint()));
            break;
        case kWhiskTask:
            whisk->setTag(kReadyTag);
            handOver.placeDropTarget(design(282, 257));
            // The whisk slides in above the bowl and then dips from 456 to 380, so the hint comes
            // after 0.7 + 0.4 = 1.1 s.
            whisk->runAction(engine::sequence(engine::moveTo(kToolSlide, design(299, 456)),
                                              engine::moveTo(0.4f, design(299, 380)), hint()));
            break;
        default:
            break;
    }
}

void Omelet_Level1::HandIndication() {
    engine::Vec2 point;
    switch (toolPhase) {
        case 1: point = design(717, 351); break;
        case 2:
        case 3: point = design(782, 307); break;
        case kWhiskTask: point = design(320, 560); break;
        // Outside the four tasks there is no hint, and the input isn't given back here either.
        default: return;
    }
    handOver.indicate(currentTool(), point);
}

// The whisk is stirred and not dropped, so its task shows no drop hand.
void Omelet_Level1::TapCommonAction() { handOver.pickUp(toolPhase != kWhiskTask); }

// Puts back the shaker's resting picture after a wrong release; n is the task's number, and other
// numbers do nothing.
void Omelet_Level1::changeTexture(int n) {
    if (n == 2) saltShaker->setTexture("omalte_salt.png");
    if (n == 3) pepperShaker->setTexture("omalte_pepper.png");
}

void Omelet_Level1::BoardAction() {
    // Past the last tick nothing is shown, yet the index still advances.
    if (tickIndex >= 0 && static_cast<std::size_t>(tickIndex) < ticks.size())
        ticks[static_cast<std::size_t>(tickIndex)]->setVisible(true);
    ++tickIndex;
}

void Omelet_Level1::burstInBowl() { DelayParticle(1, bowlFront, kitchen::contentCentre(bowlFront)); }

// --- touches ------------------------------------------------------------------------------

void Omelet_Level1::onTouchesBegan(const engine::Touches& touches) {
    // The same touch is read in three coordinate systems: the step's for tools, the tray's for its
    // eggs and the note's. It must come first, since canPick reads the stored point.
    handOver.follow(touches);
    trayTouch = kitchen::firstTouchIn(eggTray, touches);
    noteTouch = kitchen::firstTouchIn(dishNote, touches);
    // While the notes are open the points are refreshed but nothing can be picked up.
    if (notesLayer && notesLayer->isVisible()) return;

    // No test of the task is needed: the salt task starts after the third crack, and by then the
    // three eggs carry the ready tag and are skipped.
    for (int i = 1; i <= kEggs; ++i) {
        engine::Sprite* egg = trayEggs[static_cast<std::size_t>(i)];
        // A cracked egg is tagged ready: it can no longer be taken.
        if (!egg || egg->getTag() == kReadyTag || handOver.isToolHeld != 0) continue;
        // Egg boxes are in the tray's units, hence trayTouch and not the layer's touchPoint.
        if (!egg->getBoundingBox().containsPoint(trayTouch)) continue;
        TapCommonAction();
        egg->setVisible(false);
        heldEgg->setPosition(handOver.touchPoint);
        heldEgg->setVisible(true);
        // The previous crack left this shared sprite tagged ready, and with that tag
        // onTouchesMoved wouldn't let the new egg crack.
        heldEgg->setTag(kUsedTag);
        heldEggIndex = i;
        return;
    }
    if (handOver.canPick(saltShaker)) {
        TapCommonAction();
        // The picture changes while the shaker is held; changeTexture undoes this if it is let go
        // outside the bowl.
        saltShaker->setTexture("omalte_salt1.png");
    } else if (handOver.canPick(pepperShaker)) {
        TapCommonAction();
        pepperShaker->setTexture("omalte_pepper1.png");
    } else if (handOver.canPick(whisk)) {
        TapCommonAction();
    }
}

void Omelet_Level1::onTouchesMoved(const engine::Touches& touches) {
    handOver.follow(touches);
    const engine::Vec2 inBowl = kitchen::firstTouchIn(mixingBowl, touches);
    kitchen::logPoint("nodeBigBowl", inBowl);
    // A drop calls letGo in the middle of a drag, so the remaining moves of that finger end here
    // and can't start a second pour or crack.
    if (handOver.isToolHeld != 1) return;

    switch (toolPhase) {
        case 1:
            heldEgg->setPosition(handOver.touchPoint);
            if (handOver.meetsTarget(heldEgg) && heldEgg->getTag() != kReadyTag) crackEgg();
            break;
        case 2:
            // carry moves the shaker with each touch move and returns true on reaching the bowl,
            // so the pour starts without waiting for the finger to lift.
            if (handOver.carry(saltShaker))
                pour(saltShaker, saltParticle, saltLayer, design(383, 446), 1.5f, 1.8f);
            break;
        case 3:
            if (handOver.carry(pepperShaker))
                pour(pepperShaker, pepperParticle, pepperLayer, shifted(482, 446), 1.6f, 1.9f);
            break;
        case kWhiskTask:
            // Moving the whisk and counting the stirring are both left to stirCounter.
            stirCounter.move();
            break;
        default:
            break;
    }
}

void Omelet_Level1::onTouchesEnded(const engine::Touches& touches) {
    handOver.follow(touches);
    noteTouch = kitchen::firstTouchIn(dishNote, touches);
    kitchen::logPoint("Move", handOver.touchPoint);
    kitchen::logPoint("temploc loc", noteTouch);
    // After a successful drop nothing is held any more, so lifting the finger doesn't send the
    // tool home.
    if (handOver.isToolHeld != 1) return;

    auto hint = [this] { HandIndication(); };
    switch (toolPhase) {
        case 1: {
            // The tray egg was hidden at pick-up and is shown again after 0.5 s, just when the
            // dragged copy reaches its place and hides. kToolLeave must therefore stay equal to
            // the hand-over's kHomeSeconds, or the egg is seen twice or vanishes for a moment.
            engine::Sprite* egg = trayEggs[static_cast<std::size_t>(heldEggIndex)];
            handOver.sendHome(heldEgg, Egg_Tray_Pos[static_cast<std::size_t>(heldEggIndex)],
                              [this] { heldEgg->setVisible(false); }, hint);
            egg->runAction(engine::sequence(engine::delayTime(kToolLeave), engine::show()));
            break;
        }
        case 2:
            // The picture is restored when the shaker is home, and the hint then lets the player
            // try again.
            handOver.sendHome(saltShaker, design(793, 169), [this] { changeTexture(2); }, hint);
            break;
        case 3:
            handOver.sendHome(pepperShaker, design(793, 169), [this] { changeTexture(3); }, hint);
            break;
        case kWhiskTask:
            stirCounter.release(hint);
            break;
        default:
            break;
    }
}

// --- the tasks ----------------------------------------------------------------------------

// An egg meets the bowl: it cracks into the next crack point, whichever tray egg it was.
void Omelet_Level1::crackEgg() {
    // Both tags are needed: the one on heldEgg stops a second crack by the same sprite, the one on
    // the tray egg keeps it from being taken again.
    heldEgg->setTag(kReadyTag);
    trayEggs[static_cast<std::size_t>(heldEggIndex)]->setTag(kReadyTag);
    // The input is off from here until a hint returns it: for eggs 1 and 2 after 1.1 + 0.3 = 1.4
    // s.
    handOver.letGo();
    const int n = ++handOver.phaseCount;
    if (n < 1 || n > kEggs) return;
    const auto at = static_cast<std::size_t>(n);
    heldEgg->setVisible(false);
    crackAnim->setPosition(Egg_Crack_Pos[at]);
    crackAnim->setVisible(true);
    kitchen::playOnce("crack_egg.mp3");
    // Five pictures at 0.2 s make 1.0 s, the delay after which the two lines below hide the
    // animation and show the egg in the bowl. A change in the frames or their time must be carried
    // over to both.
    crackAnim->runAction(engine::animate(std::vector<std::string>{"omlate_egg_ani1.png", "omlate_egg_ani2.png", "omlate_egg_ani3.png",
                                          "omlate_egg_ani4.png", "omlate_egg_ani5.png"},
                                         kCrackFrameSeconds));
    crackAnim->runAction(engine::sequence(engine::delayTime(1.0f), engine::hide()));
    bowlEggs[at]->runAction(engine::sequence(engine::delayTime(1.0f), engine::show()));

    // The first two eggs stay within the same task, so the hint comes again without ToolEntry,
    // which would advance toolPhase.
    if (n < kEggs) {
        runAction(engine::sequence(engine::delayTime(1.1f), engine::callFunc([this] { HandIndication(); })));
        return;
    }
    // The mixture appears at 1.2 s, the moment the three eggs hide, so the bowl isn't empty in
    // between. The third egg, shown at 1.0 s, is seen for 0.2 s.
    bowlMix->runAction(engine::sequence(engine::delayTime(1.2f), engine::show()));
    for (int i = 1; i <= kEggs; ++i)
        bowlEggs[static_cast<std::size_t>(i)]->runAction(engine::sequence(engine::delayTime(1.2f), engine::hide()));
    // Runs on the step, beside the change of pictures, and opens the salt task at 1.1 s.
    runAction(engine::sequence(engine::delayTime(1.1f), engine::callFunc([this] { burstInBowl(); }),
                               engine::callFunc([this] { ToolEntry(); })));
}

// A shaker meets the bowl: it tips over the pour point, hops twice, its grains fall, the
// seasoning layer grows, and the shaker goes back and leaves for the next task.
void Omelet_Level1::pour(engine::Sprite* shaker, engine::ParticleSystem* stream, engine::Sprite* layer,
                         engine::Vec2 pourPoint, float streamOn, float streamOff) {
    handOver.letGo();
    // The shaker can't be picked again while it pours and travels back, nor in a later task.
    shaker->setTag(kUsedTag);
    // The timeline: tilted at 0.5 s, hopping from 0.6 to 1.6, back at its place at 3.0 with the
    // burst, parked at 4.0, next task at 4.5. The jump's target is the pour point itself, so the
    // two hops stay in place. The spawn lasts as long as its longer part, 1.0 s.
    shaker->runAction(engine::sequence(
        engine::place(pourPoint), engine::rotateTo(0.5f, kShakerTurn), engine::delayTime(0.1f),
        engine::jumpTo(1.0f, pourPoint, kHopHeight, 2), engine::delayTime(0.4f),
        engine::spawn(engine::moveTo(1.0f, design(793, 169)), engine::rotateTo(0.5f, 0)),
        engine::callFunc([this] { burstInBowl(); }), engine::delayTime(0.5f),
        engine::moveTo(kToolLeave, design(1293, 169)), engine::delayTime(0.5f),
        engine::callFunc([this] { ToolEntry(); })));
    // Stream times count from the drop, like the shaker's. Salt falls from 1.5 to 1.8 s, around
    // the end of the hops, with the powder loop running for just those 0.3 s.
    if (stream)
        stream->runAction(engine::sequence(engine::delayTime(streamOn), engine::show(),
                                           engine::callFunc([this] { DelaySound(4); }),
                                           engine::delayTime(streamOff - streamOn), engine::hide(),
                                           engine::callFunc([this] { DelaySound(99); })));
    // Grows from scale 0 between 1.7 and 2.7 s, so the seasoning is complete before the burst at
    // 3.0 s.
    layer->runAction(engine::sequence(engine::delayTime(1.7f), engine::scaleTo(1.0f, 1.0f)));
}

// The first flag is false, so the hint doesn't make a tool ready and ToolEntry has to set the tag.
// The second is true, so a second tool can't be taken while one is held. The hint style keeps its
// default, the two bobbing hands.
const kitchen::HandOverRow Omelet_Level1::kHandOver{{278, 347}, {280, 467}, 10, false, true};

// The points (282, 257) and (299, 380) are the same as the drop target and the whisk's place that
// ToolEntry sets for the stirring task, so change them in both places.
const kitchen::StirRow Omelet_Level1::kStir{"omlate_stir2.png", "omlate_stir1.png", 150, 440, 225, 395, {282, 257}, 0.5f, 0,
         engine::GridSize(20, 10), 10.0f, 10, 10.0f, 5, true, 100,
         {{3, "omlate_bowl_ani2.png"}, {6, "omlate_bowl_ani3.png"}, {9, "omlate_bowl_ani4.png"},
          {12, "omlate_bowl_ani5.png"}},
         12, true, {1323, 380}, 0.7f, {299, 380}};
