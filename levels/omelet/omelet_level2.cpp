/*
 * Plays the pan part of the omelet: pan and stove, two spoonfuls of oil, butter, the egg mixture,
 * cooking and plating. ToolEntry opens a task by sliding tools in and out, and HandIndication then
 * points the hint hand at what to use. Touches fill or pick up the tool and carry it; at the
 * target a drop method runs timed actions on several nodes at once, and for oil, butter and eggs
 * one of those calls ToolEntry again. The stove's tap handler does so for the two knob tasks, and
 * plating ends at the Next button. toolPhase is the state these methods share.
 */
#include "levels/omelet/omelet_level2.h"

#include <string>
#include <vector>

#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/omelet/omelet_dish.h"

namespace {

using kitchen::addPicture;
using kitchen::kFlagOff;
using kitchen::kFlagOn;
using kitchen::kUsedTag;

// The values are matched against toolPhase and follow the order of play. A new or moved task needs
// its case in each switch on toolPhase below, from ToolEntry to onTouchesEnded.
enum Task { kPanAndStove = 1, kOil = 2, kButter = 3, kEggs = 4, kCooking = 5, kPlating = 6 };
constexpr float kSlideIn = 0.7f;
constexpr float kSlideOut = 0.5f;
// Shared by the tipping plate and bowl and by the butter in the pan, whose starting angle has to
// match the plate it slides from.
constexpr float kTilt = -50.0f;
constexpr float kPanBurstOffsetX = 120.0f;

std::vector<std::string> frames(const char* first, const char* second) { return {first, second}; }


using namespace step_rows;
using namespace omelet_dish;

// The three ticks listed here are the ones already shown at the start; BoardAction adds the other
// two. Sounds 3 and 4 are the numbers the drop methods pass to DelaySound, and the ToolEntry start
// hook opens the first task.
const StepData kFrame{
    setUp(kPlainBackground, 319, B::Hidden, P::ChartBoost, true, Off::AfterNote),
    bar(10, kNext, 585, 590, false),
    {"omelete_note.png", 5, xs(246), kOmeletY, ticks({0, 1, 2}), kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStepInputOff("Omelet_Level3", 3), true, none},
    {open1(), close2(), once(3, "pour1.mp3"), once(4, "whoo_came.mp3"), stopAll()},
    noDrag,
    {ticking(TickGate::AtMost, 3), revealFirework, {}},
    StartHook::ToolEntry};


const StepRegistration registered{{Omelet_Level2::kName, "onOmeletLevel2", 1, 2, &Omelet_Level2::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> Omelet_Level2::createScene() { return createStepScene<Omelet_Level2>(); }

Omelet_Level2::Omelet_Level2() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

Omelet_Level2::~Omelet_Level2() = default;

void Omelet_Level2::addSprites() {
    const float b = baseScale;
    stove.build(*this, kStove);

    // The oil, butter, eggs, steam and pan front are children of this picture with positions in
    // its coordinates, so the single move in ToolEntry brings them all in together.
    panBack = addPicture(*this, "omalte_pan_back.png", "panBack", design(-500, 356), b);
    // Starts at scale 0 and is grown by pourOil, to 0.5 and then to 1. panEggs starts the same way
    // for pourEggs.
    panOil = addPicture(*panBack, "omlate_oil_pan.png", "panOil", {465, 114}, 0);
    panButter = addPicture(*panBack, "omalte_butter_pan1.png", "panButter", {553, 142});
    panButter->setVisible(false);
    panButter->setRotation(kTilt);
    panEggs = addPicture(*panBack, "omalte_pan1.png", "panEggs", {464, 119}, 0);
    if (engine::ParticleSystemPtr system = engine::ParticleSystem::create("kouqi.plist")) {
        system->setName("steam");
        system->setPosition(464, 90);
        system->setScale(1.2f, 0.9f);
        system->setVisible(false);
        panBack->addChild(system);
        // The pan keeps the particle system alive as its child once the local pointer goes out of
        // scope; this member is only a plain pointer to it for StartAction.
        steam = system.get();
    }
    panFront = addPicture(*panBack, "omalte_pan_front.png", "panFront", kitchen::contentCentre(panBack));

    // The bowl's back, the spoon and the bowl's front are added in this order so that the spoon
    // can sit between the two halves. The halves are therefore separate children of the scene, and
    // ToolEntry must move both by the same amount.
    oilBowl = addPicture(*this, "omalte_oil_bowl_back.png", "oilBowl", design(1821, 156), b);
    spoon = addPicture(*this, "omalte_spoon.png", "spoon", design(1888, 220), b);
    spoon->setTag(kUsedTag);
    // The opacity doubles as the load flag: kFlagOff is an empty spoon, kFlagOn a full one, and
    // onTouchesBegan compares it exactly. A fade on the spoon would upset that test; the spatula
    // works the same way.
    spoon->setOpacity(kFlagOff);
    spoonOil = addPicture(*spoon, "omalte_spoon_oil.png", "spoonOil", {28, 25});
    spoonOil->setVisible(false);
    oilDrip = addPicture(*spoon, "omlate_oil_ani1.png", "oilDrip", {15, -43});
    oilDrip->setVisible(false);
    // The two-picture loop runs from the start while the drip is hidden, and pourOil only shows
    // and hides it. Stopping all actions on this node would freeze the drip for the next spoonful.
    oilDrip->runAction(engine::repeatForever(engine::animate(frames("omlate_oil_ani1.png", "omlate_oil_ani2.png"), 0.2f)));
    const engine::Vec2 oilCentre = kitchen::contentCentre(oilBowl);
    bowlOil = addPicture(*oilBowl, "omalte_oil.png", "bowlOil", {oilCentre.x, oilCentre.y - 25});
    oilBowlFront = addPicture(*this, "omalte_oil_bowl_front.png", "oilBowlFront", design(1821, 156), b);

    butterPlate = addPicture(*this, "omalte_butter_plate.png", "butterPlate", design(1814, 163), b);
    plateButter = addPicture(*butterPlate, "omalte_butter_plate1.png", "plateButter", kitchen::contentCentre(butterPlate));

    mixingBowl = addPicture(*this, "omlate_bowl.png", "mixingBowl", design(1816, 213), 0.6f * b);
    bowlMix = addPicture(*mixingBowl, "omlate_bowl_ani5.png", "bowlMix", {215, 147});
    bowlFront = addPicture(*mixingBowl, "omlate_bowl1.png", "bowlFront", kitchen::contentCentre(mixingBowl));
    eggStream = addPicture(*bowlFront, "omalte_ani1.png", "eggStream", {-69, 112});
    eggStream->setVisible(false);
    // The stream hangs from the bowl and turns with it: 50 here plus the bowl's tilt of -50 gives
    // 0, so it stands upright while the bowl pours.
    eggStream->setRotation(50);
    eggStream->runAction(engine::repeatForever(engine::animate(frames("omalte_ani1.png", "omalte_ani2.png"), 0.2f)));

    plate = addPicture(*this, "omlate_plate.png", "plate", design(1814, 183), b);
    const engine::Vec2 plateCentre = kitchen::contentCentre(plate);
    plateOmelet = addPicture(*plate, "omalte_pan5.png", "plateOmelet", {plateCentre.x, plateCentre.y + 10}, 0.9f);
    plateOmelet->setVisible(false);
    spatula = addPicture(*this, "omalte_chamcho.png", "spatula", design(1483, 427), b);
    spatula->setOpacity(kFlagOff);
    spatulaOmelet = addPicture(*spatula, "omalte_pan5.png", "spatulaOmelet", {69, 80});
    spatulaOmelet->setVisible(false);

    handOver.build(*this, kHandOver);
}

// --- the hand-over ------------------------------------------------------------------------

void Omelet_Level2::ToolEntry() {
    // Comes before the switch, which must read the toolPhase of the task being opened; no other
    // line here sets that number.
    handOver.beginTask();
    // Appended to the incoming tool's slide, so the hand appears only when the tool has arrived.
    auto hint = [this] { return engine::callFunc([this] { HandIndication(); }); };
    switch (toolPhase) {
        case kPanAndStove:
            panBack->runAction(engine::sequence(engine::moveTo(kSlideIn, shifted(180, 342)), hint()));
            break;
        case kOil:
            oilBowl->runAction(engine::moveTo(kSlideIn, design(797, 156)));
            oilBowlFront->runAction(engine::moveTo(kSlideIn, design(797, 156)));
            spoon->runAction(engine::sequence(engine::moveTo(kSlideIn, design(864, 200)), hint()));
            break;
        case kButter:
            oilBowl->runAction(engine::moveTo(kSlideOut, design(1821, 156)));
            oilBowlFront->runAction(engine::moveTo(kSlideOut, design(1821, 156)));
            spoon->runAction(engine::moveTo(kSlideOut, design(1888, 220)));
            butterPlate->runAction(engine::sequence(engine::moveTo(kSlideIn, design(790, 163)), hint()));
            break;
        case kEggs:
            butterPlate->runAction(engine::moveTo(kSlideOut, design(1814, 163)));
            mixingBowl->runAction(engine::sequence(engine::moveTo(kSlideIn, design(792, 213)), hint()));
            break;
        case kCooking:
            // The bowl leaves first and the cook timer starts when its slide is over. No hint is
            // given here, because the timer's callback gives it.
            mixingBowl->runAction(engine::sequence(engine::moveTo(kSlideOut, design(1816, 163)),
                                                   engine::callFunc([this] { StartAction(); })));
            break;
        case kPlating:
            // The oil and butter still lie under the eggs. Once scoopOmelet hides the egg picture
            // they would show in the pan, so they go now.
            panOil->setVisible(false);
            panButter->setVisible(false);
            // The earlier tools are dropped over the pan; for this last task the drop hand and the
            // target move to the plate.
            handOver.moveDropHand(design(787, 306));
            handOver.placeDropTarget(design(789, 138));
            plate->runAction(engine::moveTo(kSlideIn, design(790, 183)));
            spatula->runAction(engine::sequence(engine::moveTo(kSlideIn, shifted(459, 427)), hint()));
            break;
        default:
            break;
    }
}

// Differs from heldTool in the two stove tasks: the knob is pointed at and tapped but never
// carried, so it is named here while heldTool gives null.
engine::Node* Omelet_Level2::hintedTool() const {
    switch (toolPhase) {
        case kPanAndStove:
        case kCooking: return stove.knob;
        case kOil: return spoon;
        case kButter: return butterPlate;
        case kEggs: return mixingBowl;
        case kPlating: return spatula;
        default: return nullptr;
    }
}

void Omelet_Level2::HandIndication() {
    engine::Vec2 point;
    switch (toolPhase) {
        case kPanAndStove:
        case kCooking: point = shifted(300, 210); break;
        case kOil: point = design(858, 301); break;
        case kButter: point = design(785, 286); break;
        case kEggs: point = design(785, 417); break;
        case kPlating: point = design(434, 516); break;
        default: return;
    }
    handOver.indicate(hintedTool(), point);
}

void Omelet_Level2::TapCommonAction() { handOver.pickUp(toolPhase != kCooking); }

void Omelet_Level2::StartAction() {
    // The timer is handed the egg picture, the steam and the pan front to work on. Its callback
    // runs while toolPhase is still kCooking, so HandIndication points at the knob, and the tap
    // there leads on to plating through ToolEntry.
    cookTimer.start(*this, kCookTimer, panEggs, steam, panFront, [this] { HandIndication(); });
}

// The oil shows the fifth recipe tick, the butter the fourth; the first three are shown from
// the start.
void Omelet_Level2::BoardAction() {
    ++tickIndex;
    // The list's size stands for "no tick": a third call, or a list too short for the index,
    // changes nothing instead of reading past the end.
    std::size_t tick = ticks.size();
    if (tickIndex == 1) tick = 4;
    if (tickIndex == 2) tick = 3;
    if (tick < ticks.size()) ticks[tick]->setVisible(true);
}

void Omelet_Level2::burstInPan() {
    const engine::Vec2 centre = kitchen::contentCentre(panFront);
    DelayParticle(1, panFront, {centre.x + kPanBurstOffsetX, centre.y});
}

// --- touches ------------------------------------------------------------------------------

engine::Sprite* Omelet_Level2::heldTool() const {
    switch (toolPhase) {
        case kOil: return spoon;
        case kButter: return butterPlate;
        case kEggs: return mixingBowl;
        case kPlating: return spatula;
        default: return nullptr;
    }
}

void Omelet_Level2::onTouchesBegan(const engine::Touches& touches) {
    // The touch points are refreshed before the notes check, so they stay current even when an
    // open note layer swallows the tap.
    spatulaTouch = kitchen::firstTouchIn(spatula, touches);
    stoveTouch = kitchen::firstTouchIn(stove.stoveBody, touches);
    handOver.follow(touches);
    if (notesLayer && notesLayer->isVisible()) return;

    // The stove is asked first, and a tap it takes goes no further. Its callback is what moves the
    // game on from the two tasks that have no tool to carry.
    if (stove.tapOwnState(stoveTouch, handOver.hintHand, [this] { ToolEntry(); })) return;
    if (handOver.canPick(spoon)) {
        kitchen::playOnce("playSound.mp3");
        if (spoon->getOpacity() == kFlagOff) {
            dipSpoon();
        } else {
            TapCommonAction();
        }
    } else if (handOver.canPick(butterPlate) || handOver.canPick(mixingBowl)) {
        kitchen::playOnce("playSound.mp3");
        TapCommonAction();
    } else if (handOver.canPick(spatula)) {
        kitchen::playOnce("playSound.mp3");
        if (spatula->getOpacity() == kFlagOff) {
            scoopOmelet();
        } else {
            TapCommonAction();
        }
    }
}

void Omelet_Level2::onTouchesMoved(const engine::Touches& touches) {
    spatulaTouch = kitchen::firstTouchIn(spatula, touches);
    handOver.follow(touches);
    kitchen::logPoint("Move", handOver.touchPoint);
    if (handOver.isToolHeld != 1) return;
    engine::Sprite* tool = heldTool();
    if (!tool) return;
    // The drop runs only when carry returns true. Each drop lets go of the tool at once, so later
    // moves of the same finger stop at the isToolHeld test and cannot start it twice.
    if (!handOver.carry(tool)) return;
    switch (toolPhase) {
        case kOil: pourOil(); break;
        case kButter: dropButter(); break;
        case kEggs: pourEggs(); break;
        case kPlating: plateTheOmelet(); break;
        default: break;
    }
}

void Omelet_Level2::onTouchesEnded(const engine::Touches& touches) {
    spatulaTouch = kitchen::firstTouchIn(spatula, touches);
    handOver.follow(touches);
    kitchen::logPoint("temploc loc", spatulaTouch);
    // After a drop nothing is held, so lifting the finger does not send the tool home in the
    // middle of its pouring actions. Only a tool released short of the target goes back.
    if (handOver.isToolHeld != 1) return;
    engine::Vec2 home;
    switch (toolPhase) {
        case kOil: home = design(864, 220); break;  // 20 lower than where it came in
        case kButter: home = design(790, 163); break;
        case kEggs: home = design(792, 213); break;
        case kPlating: home = shifted(459, 427); break;
        default: return;
    }
    handOver.sendHome(heldTool(), home, nullptr, [this] { HandIndication(); });
}

// --- the tasks ----------------------------------------------------------------------------

// Every drop begins alike: the tool is used, nothing is held, the input goes off.
void Omelet_Level2::startDrop(engine::Sprite* tool) {
    tool->setTag(kUsedTag);
    handOver.letGo();
}

// The first tap on the empty spoon dips it into the oil bowl; the next one carries it.
void Omelet_Level2::dipSpoon() {
    spoon->setTag(kUsedTag);
    // Marks the spoon as full so that the next tap takes the carrying branch; pourOil clears the
    // flag, and the second spoonful needs a new dip.
    spoon->setOpacity(kFlagOn);
    handOver.hintHand->stopAllActions();
    handOver.hintHand->setVisible(false);
    TouchStatus(false);
    // The resting place is saved so the spoon returns exactly to it: down in the first half
    // second, back by 1.0 s. The oil appears at 0.5 s, at the lowest point.
    const engine::Vec2 at = spoon->getPosition();
    spoon->runAction(engine::sequence(engine::moveTo(0.5f, {at.x - 15 * scaleX, at.y - 5 * scaleY}),
                                      engine::moveTo(0.5f, at)));
    // pourOil leaves the spoon's oil at scale 0, still visible, so showing it is not enough for
    // the second dip; the scale must go back to 1.
    spoonOil->runAction(engine::sequence(engine::delayTime(0.5f), engine::show(),
                                         engine::callFunc([this] { spoonOil->setScale(1); }),
                                         engine::callFunc([this] { HandIndication(); })));
}

// A spoonful over the pan: the oil runs out of the spoon for 3 s; the first fills the pan
// half, the second fully and ends the task.
void Omelet_Level2::pourOil() {
    startDrop(spoon);
    spoon->setOpacity(kFlagOff);
    const int spoonful = ++handOver.phaseCount;
    spoonOil->runAction(engine::sequence(engine::delayTime(0.2f), engine::scaleTo(3.0f, 0)));
    oilDrip->runAction(engine::sequence(engine::delayTime(0.2f), engine::show(),
                                        engine::callFunc([this] { DelaySound(3); }), engine::delayTime(3.0f),
                                        engine::hide(), engine::callFunc([this] { DelaySound(99); })));
    // The spoon jumps from the finger to a fixed pouring spot, so the drip falls in the same place
    // wherever the target was touched.
    spoon->setPosition(design(357, 480));
    if (spoonful == 1) {
        panOil->runAction(engine::sequence(engine::delayTime(0.2f), engine::scaleTo(3.0f, 0.5f)));
        spoon->runAction(engine::sequence(engine::delayTime(3.2f), engine::moveTo(0.5f, design(864, 220)),
                                          engine::callFunc([this] { HandIndication(); })));
        return;
    }
    spoon->runAction(engine::sequence(engine::delayTime(3.2f), engine::moveTo(0.5f, design(864, 220))));
    // The pan is full at 3.2 s and ToolEntry follows at 4.5 s. The spoon is back by 3.7 s, so the
    // slide-out that opens the butter task does not meet a move still running.
    panOil->runAction(engine::sequence(engine::delayTime(0.2f), engine::scaleTo(3.0f, 1.0f),
                                       engine::callFunc([this] { burstInPan(); }), engine::delayTime(1.3f),
                                       engine::callFunc([this] { ToolEntry(); })));
}

// The butter plate tips over the pan; the butter slides off it, into the pan, and melts.
void Omelet_Level2::dropButter() {
    startDrop(butterPlate);
    butterPlate->setPosition(shifted(531, 440));
    butterPlate->runAction(engine::sequence(engine::rotateTo(0.5f, kTilt), engine::delayTime(2.6f),
                                            engine::rotateTo(0.3f, 0), engine::moveTo(0.5f, design(790, 163))));
    // Two pictures play one piece of butter. This one slides off the plate from 0.5 s to 1.0 s and
    // hides just as panButter shows at the same tilt; that one reaches the pan at 1.5 s and is
    // laid flat.
    plateButter->runAction(engine::sequence(engine::delayTime(0.5f), engine::callFunc([this] { DelaySound(4); }),
                                            engine::moveTo(0.5f, {-45, 87}), engine::hide()));
    panButter->runAction(engine::sequence(engine::delayTime(1.0f), engine::show(), engine::moveTo(0.5f, {468, 117}),
                                          engine::callFunc([this] { panButter->setRotation(0); })));
    // A second sequence on the same node, running beside the first: its 2.1 s wait lets the butter
    // land before the melting pictures start. The plate's own trip takes 3.9 s and should be over
    // before ToolEntry slides it away.
    panButter->runAction(engine::sequence(
        engine::delayTime(2.1f),
        engine::animate(std::vector<std::string>{"omalte_butter_pan1.png", "omalte_butter_pan2.png", "omalte_butter_pan3.png",
                         "omalte_butter_pan4.png", "omalte_butter_pan5.png"},
                        0.1f),
        engine::delayTime(0.5f), engine::callFunc([this] { burstInPan(); }), engine::delayTime(1.1f),
        engine::callFunc([this] { ToolEntry(); })));
}

// The bowl tips over the pan for 5 s; the mixture leaves it and the pan fills.
void Omelet_Level2::pourEggs() {
    startDrop(mixingBowl);
    mixingBowl->setPosition(design(411, 543));
    mixingBowl->runAction(engine::sequence(engine::rotateTo(0.5f, kTilt), engine::delayTime(5.1f),
                                           engine::rotateTo(0.3f, 0), engine::moveTo(0.5f, design(792, 213))));
    eggStream->runAction(engine::sequence(engine::delayTime(0.5f), engine::show(),
                                          engine::callFunc([this] { DelaySound(3); }), engine::delayTime(5.0f),
                                          engine::hide(), engine::callFunc([this] { DelaySound(99); })));
    // The mixture shrinks in the bowl over the same 5 s, from 0.5 s to 5.5 s, in which the stream
    // shows and the pan fills; the three durations have to change together.
    bowlMix->runAction(engine::sequence(engine::delayTime(0.5f), engine::scaleTo(5.0f, 0)));
    // ToolEntry comes at 7.1 s (0.5 + 5.0 + 0.5 + 1.1), after the bowl is upright and home at 6.4
    // s, so its slide-out starts from rest.
    panEggs->runAction(engine::sequence(engine::delayTime(0.5f), engine::scaleTo(5.0f, 1.0f), engine::delayTime(0.5f),
                                        engine::callFunc([this] { burstInPan(); }), engine::delayTime(1.1f),
                                        engine::callFunc([this] { ToolEntry(); })));
}

// The first tap on the empty spatula lifts the omelet out of the pan; the next one carries it.
void Omelet_Level2::scoopOmelet() {
    spatula->setTag(kUsedTag);
    spatula->setOpacity(kFlagOn);
    handOver.hintHand->stopAllActions();
    handOver.hintHand->setVisible(false);
    TouchStatus(false);
    const engine::Vec2 at = spatula->getPosition();
    spatula->runAction(engine::sequence(engine::moveTo(0.5f, {at.x - 15 * scaleX, at.y - 15 * scaleY}),
                                        engine::moveTo(0.5f, at)));
    // The omelet shows on the spatula at 0.5 s, the moment the pan's picture hides, so the two
    // pictures read as one omelet being lifted.
    spatulaOmelet->runAction(engine::sequence(engine::delayTime(0.5f), engine::show()));
    panEggs->runAction(engine::sequence(engine::delayTime(0.5f), engine::hide(), engine::delayTime(0.2f),
                                        engine::callFunc([this] { HandIndication(); })));
}

// The loaded spatula over the plate: the omelet lands, the spatula leaves, and the Next
// button comes with the input.
void Omelet_Level2::plateTheOmelet() {
    startDrop(spatula);
    spatula->setPosition(design(883, 224));
    spatulaOmelet->runAction(engine::sequence(engine::delayTime(0.3f), engine::hide()));
    plateOmelet->runAction(engine::sequence(engine::delayTime(0.3f), engine::show(),
                                            engine::callFunc([this] { DelaySound(4); })));
    // The spatula is gone at 1.0 s, the plate's burst follows at 1.3 s and the Next button's at
    // 2.3 s. Input returns only then, and ToolEntry is not called, since no task follows.
    spatula->runAction(engine::sequence(
        engine::delayTime(0.5f), engine::moveTo(0.5f, design(1907, 224)), engine::delayTime(0.3f),
        engine::callFunc([this] { DelayParticle(1, plate, kitchen::contentCentre(plate)); }), engine::delayTime(1.0f),
        engine::callFunc([this] { DelayParticle(2, nextButton, kitchen::contentCentre(nextButton)); }),
        engine::callFunc([this] { TouchStatus(true); })));
}

const kitchen::HandOverRow Omelet_Level2::kHandOver{{316, 434}, {312, 518}, 10, true, false};

// The OwnState drive goes with the tapOwnState call in onTouchesBegan, which passes ToolEntry as
// the callback.
const kitchen::StoveRow Omelet_Level2::kStove{kitchen::StovePlace::Plain, {319, 211}, kitchen::KnobDrive::OwnState, -1, -1, -1, -1, "handle_chair.mp3", "gas_burning.mp3"};

// The last picture, at mark 20, is the same one the spatula and the plate use, so the omelet keeps
// its look when it is lifted and served.
const kitchen::CookTimerRow Omelet_Level2::kCookTimer{"BackOmelet", 20, {{5, "omalte_pan2.png"}, {10, "omalte_pan3.png"}, {15, "omalte_pan4.png"}, {20, "omalte_pan5.png"}}, true};
