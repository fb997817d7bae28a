/*
 * Brings seven tools to the bowl in turn, six that add an ingredient and a whisk that stirs.
 * toolPhase runs from 1 to 7, and the parallel tables, tools, streams and ingredientLayers are
 * indexed by task - 1. ToolEntry slides the tool in, the touch handlers let handOver carry it, and
 * when carry() reports true drop() starts the pour, whose end calls ToolEntry for the next task.
 * Butter and salt have sequences of their own. Task 7 goes through stirCounter instead, and
 * stirred() turns its strokes into the dough picture and the end of the stirring.
 */
#include "levels/croissant/croissant_level1.h"

#include <string>
#include <vector>

#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/croissant/croissant_dish.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"

namespace {

using kitchen::addPicture;
using kitchen::kReadyTag;
using kitchen::kUsedTag;

using namespace step_rows;
using namespace croissant_dish;

const StepData kFrame{
    setUp("crossiant_bg.png", 291, B::Shown, P::None, true, Off::Never),
    bar(10, kNext, 585, 590, false),
    {"crossiant_note.png", 6, xs(238), kSixY, 0, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStep("Croissant_Level2"), true, none},
    {open1(), close2(), once(3, "whoo_came.mp3"), looped(4, "add_powder.mp3"), looped(6, "pour1.mp3"), once(7, "yogurt.mp3"), stopAll()},
    noDrag,
    {ticking(TickGate::AtMost, 6), revealFirework, {}},
    StartHook::ToolEntry};

const StepRegistration registered{{Croissant_Level1::kName, "onCroissant_Level1", 6, 1, &Croissant_Level1::createScene}};

constexpr int kTasks = 7;
constexpr float kEntrySeconds = 0.7f;
constexpr const char* kClosedPictures[kTasks] = {"crossiant_flour1.png", "crossiant_sugar1.png", "crossiant_yeast1.png",
                                                 "egg_screen2_butter_plate.png", "crossiant_salt1.png",
                                                 "chocolate_screen1_milk_close.png", "omlate_stir1.png"};
constexpr const char* kOpenPictures[kTasks] = {"crossiant_flour2.png", "crossiant_sugar2.png", "crossiant_yeast2.png",
                                               "egg_screen2_butter_plate2.png", "crossiant_salt2.png",
                                               "chocolate_screen1_milk_open.png", nullptr};
constexpr const char* kToolNames[kTasks] = {"flourBag", "sugarBag", "yeastBag", "butterPlate", "saltShaker", "milkCarton", "whisk"};
// Rest points and the hand's points, design, by task.
const engine::Vec2 kRest[kTasks] = {{755, 271}, {768, 206}, {768, 206}, {768, 206}, {768, 206}, {768, 230}, {306, 388}};
// Tools are built here, off to the right. Flour comes in from 1555 to 755, which is 800 design
// units; the whisk's y differs too, 469 against 388, and ToolEntry brings it in by two moves.
const engine::Vec2 kParked[kTasks] = {{1555, 271}, {1568, 206}, {1568, 206}, {1568, 206}, {1568, 206}, {1792, 230}, {1206, 469}};
const engine::Vec2 kHint[kTasks] = {{749, 493}, {759, 372}, {759, 372}, {759, 342}, {759, 350}, {759, 395}, {255, 464}};
const engine::Vec2 kDropHint{277, 472};
const engine::Vec2 kStirTarget{280, 292};

// Returns null when the effect can't be created, and the callers keep that null in streams. The
// stream is hidden until a pour shows it. The returned bare pointer relies on the parent to keep
// the node alive, because the local owner ends here.
engine::ParticleSystem* addStream(engine::Node& parent, const char* file, const char* name, engine::Vec2 at,
                                  float rotation, float scale) {
    engine::ParticleSystemPtr stream = engine::ParticleSystem::create(file);
    if (!stream) return nullptr;
    stream->setName(name);
    stream->setPosition(at);
    stream->setRotation(rotation);
    stream->setScale(scale);
    stream->setVisible(false);
    parent.addChild(stream);
    return stream.get();
}

}  // namespace

const kitchen::HandOverRow Croissant_Level1::kHandOver{{288, 407}, {277, 472}, 16, true, false, kitchen::HintStyle::ArrowHand};

// {306, 499} and {306, 388} repeat the whisk's first stop in ToolEntry and its kRest entry, and
// {280, 292} repeats kStirTarget, so these have to change together.
const kitchen::StirRow Croissant_Level1::kStir{
    "omlate_stir2.png", "omlate_stir1.png", 175, 429, 283, 418, {280, 292}, 1.0f, kStirTask,
    engine::GridSize(20, 7), 10.0f, 5, 5.0f, 7, false, 0,
    {{1, "crossiant_bowl_ani1.png"}, {2, "crossiant_bowl_ani2.png"}, {3, "crossiant_bowl_ani3.png"},
     {4, "crossiant_bowl_ani3.png"}, {5, "crossiant_bowl_ani5.png"}},
    5, true, {306, 499}, 0, {306, 388}, 1.56f};

// The pour rows read kRest and kParked during static initialisation, which runs in order of
// definition within a file, so both tables have to stay above them.
const kitchen::PourRow Croissant_Level1::kFlourPour =
    kitchen::leavingPour({500, 475}, -60, 5.2f, kRest[0], kParked[0], 0.6f, 5.6f, 4, 0.5f, 0.3f);
const kitchen::PourRow Croissant_Level1::kSugarPour =
    kitchen::leavingPour({388, 466}, -60, 5.2f, kRest[1], kParked[1], 0.6f, 5.6f, 4, 0.5f, 0.3f);
const kitchen::PourRow Croissant_Level1::kYeastPour =
    kitchen::leavingPour({500, 443}, -60, 5.2f, kRest[2], kParked[2], 0.6f, 5.6f, 4, 0.5f, 0.3f);
const kitchen::PourRow Croissant_Level1::kMilkPour =
    kitchen::leavingPour({389, 382}, -50, 5.2f, kRest[5], {1568, 230}, 0.8f, 5.8f, 6, 0.9f, 0);

std::shared_ptr<engine::Scene> Croissant_Level1::createScene() { return createStepScene<Croissant_Level1>(); }

Croissant_Level1::Croissant_Level1() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

Croissant_Level1::~Croissant_Level1() = default;

// Needs a task from 1 to 7, as the index is not checked here; toolOf answers null outside that
// range.
engine::Vec2 Croissant_Level1::restOf(int task) const {
    const engine::Vec2 p = kRest[task - 1];
    return design(p.x, p.y);
}

engine::Sprite* Croissant_Level1::toolOf(int task) const {
    return task >= 1 && task <= kTasks ? tools[static_cast<std::size_t>(task - 1)] : nullptr;
}

void Croissant_Level1::addBeforeMenuBar() {
    KitchenStep::addBeforeMenuBar();
    tableTop = addPicture(*this, "crossiant_table.png", "tableTop", design(512, 164));
    tableTop->setScale(scaleX, scaleY);
}

void Croissant_Level1::addSprites() {
    const float b = baseScale;
    bowlBack = addPicture(*this, "crossiant_bowl1.png", "bowlBack", design(291, 242), b, 0);
    bowlFront = addPicture(*this, "crossiant_bowl2.png", "bowlFront", design(291, 242), b, 5);
    const engine::Vec2 centre = kitchen::contentCentre(bowlBack);
    const char* layerPictures[] = {"crossiant_bowl3.png", "crossiant_bowl4.png", "crossiant_bowl5.png",
                                   "crossiant_bowl6.png", "crossiant_bowl8.png", "crossiant_bowl9.png"};
    const char* layerNames[] = {"flourLayer", "sugarLayer", "yeastLayer", "butterLayer", "saltLayer", "milkLayer"};
    for (std::size_t i = 0; i < ingredientLayers.size(); ++i) {
        ingredientLayers[i] = addPicture(*bowlBack, layerPictures[i], layerNames[i], centre);
        // Layers start fully transparent and appear as their ingredient lands; the butter also
        // starts off centre and turned by -50, which pourButter later undoes.
        ingredientLayers[i]->setOpacity(0);
    }
    ingredientLayers[3]->setPosition(351, 283);
    ingredientLayers[3]->setRotation(-50);
    bowlGrid = kitchen::StirCounter::addGrid(*bowlBack, "bowlGrid", doughPicture, "crossiant_bowl_ani1.png",
                                             "doughPicture", {192, 168});
    doughPicture->setVisible(false);

    for (int task = 1; task <= kTasks; ++task) {
        const engine::Vec2 park = kParked[task - 1];
        const char* picture = task == 6 ? "chocolate_screen1_milk_open.png" : kClosedPictures[task - 1];
        // The whisk's 4 lies between bowlBack's 0 and bowlFront's 5, so it stands inside the bowl;
        // the other tools get 7 and pass in front.
        tools[static_cast<std::size_t>(task - 1)] =
            addPicture(*this, picture, kToolNames[task - 1], design(park.x, park.y), b, task == kStirTask ? 4 : 7);
    }
    // Stream slots follow task - 1, so slot 3 is skipped: butter has no stream, and butterPiece
    // moves in its place.
    streams[0] = addStream(*tools[0], "pourFlour.plist", "flourStream", {73, 287}, 60, 1);
    streams[1] = addStream(*tools[1], "pourFlour.plist", "sugarStream", {20, 148}, 60, 0.8f);
    streams[2] = addStream(*tools[2], "pourFlour.plist", "yeastStream", {20, 148}, 60, 0.8f);
    if (streams[2]) streams[2]->setTexture(kitchen::picture("yeast_dot.png")->getTexture());
    butterPiece = addPicture(*tools[3], "egg_screen2_butter_plate1.png", "butterPiece", kitchen::contentCentre(tools[3]));
    streams[4] = addStream(*tools[4], "sw_salt_d1.plist", "saltStream", {55, 158}, -180, 0.7f);
    streams[5] = addStream(*tools[5], "milk.plist", "milkStream", {32, 209}, 80, 1);

    handOver.build(*this, kHandOver);
    // Comes after the sprites and the grid, since it is given the pointers tools[6], bowlGrid,
    // doughPicture and bowlBack as they stand now.
    stirCounter.attach(*this, kStir, handOver,
                       {tools[6], background, {bowlGrid, nullptr, nullptr}, {doughPicture, nullptr, nullptr}, nullptr,
                        nullptr, bowlBack, background},
                       [this] { return kitchen::whiskLeaves(*this, bowlBack, {306, 499}); });
}

// --- the hand-over ------------------------------------------------------------------------

void Croissant_Level1::ToolEntry() {
    handOver.beginTask();
    if (toolPhase < 1 || toolPhase > kTasks) return;
    engine::Sprite* tool = toolOf(toolPhase);
    auto hint = engine::callFunc([this] { HandIndication(); });
    if (toolPhase == kStirTask) {
        handOver.placeDropTarget(design(kStirTarget.x, kStirTarget.y));
        // The whisk first goes to (306, 499), above its rest, and then down to (306, 388), so it
        // dips into the bowl from the top rather than through the side. Two moves of 0.7 s bring
        // the hint after 1.4 s.
        tool->runAction(engine::sequence(engine::moveTo(kEntrySeconds, design(306, 499)),
                                         engine::moveTo(kEntrySeconds, restOf(kStirTask)), hint));
        return;
    }
    tool->runAction(engine::sequence(engine::moveTo(kEntrySeconds, restOf(toolPhase)), hint));
}

void Croissant_Level1::HandIndication() {
    if (toolPhase < 1 || toolPhase > kTasks) return;
    const engine::Vec2 p = kHint[toolPhase - 1];
    handOver.indicate(toolOf(toolPhase), design(p.x, p.y));
}

void Croissant_Level1::TapCommonAction() {
    handOver.pickUp(false);
    if (toolPhase != kStirTask) handOver.pointAt(design(kDropHint.x, kDropHint.y));
}

void Croissant_Level1::DelayTask(int code) {
    // Code 2 puts the closed picture back and other codes do nothing. The tool is taken from
    // toolPhase at the moment of the call, so this has to run before the next task begins. The
    // whisk is left out by the kStirTask bound.
    if (code != 2 || toolPhase < 1 || toolPhase >= kStirTask) return;
    toolOf(toolPhase)->setTexture(kClosedPictures[toolPhase - 1]);
}

void Croissant_Level1::BoardAction() {
    // A counter below zero or past the last tick shows nothing, but it still goes up, so each call
    // counts as one step.
    if (tickCounter >= 0 && static_cast<std::size_t>(tickCounter) < ticks.size())
        ticks[static_cast<std::size_t>(tickCounter)]->setVisible(true);
    ++tickCounter;
}

// --- touches ------------------------------------------------------------------------------

void Croissant_Level1::onTouchesBegan(const engine::Touches& touches) {
    handOver.follow(touches);
    notePoint = kitchen::firstTouchIn(dishNote, touches);
    if (notesLayer && notesLayer->isVisible()) return;
    for (int task = 1; task <= kTasks; ++task) {
        if (!handOver.canPick(toolOf(task))) continue;
        TapCommonAction();
        if (kOpenPictures[task - 1]) toolOf(task)->setTexture(kOpenPictures[task - 1]);
        return;
    }
}

void Croissant_Level1::onTouchesMoved(const engine::Touches& touches) {
    handOver.follow(touches);
    notePoint = kitchen::firstTouchIn(dishNote, touches);
    if (handOver.isToolHeld != 1 || toolPhase < 1 || toolPhase > kTasks) return;
    if (toolPhase == kStirTask) {
        stirred(stirCounter.move());
        return;
    }
    if (handOver.carry(toolOf(toolPhase))) drop(toolPhase);
}

void Croissant_Level1::onTouchesEnded(const engine::Touches& touches) {
    handOver.follow(touches);
    notePoint = kitchen::firstTouchIn(dishNote, touches);
    kitchen::logPoint("Move", handOver.touchPoint);
    kitchen::logPoint("temploc loc", notePoint);
    if (handOver.isToolHeld != 1 || toolPhase < 1 || toolPhase > kTasks) return;
    auto hint = [this] { HandIndication(); };
    if (toolPhase == kStirTask) {
        stirCounter.release(hint);
        return;
    }
    DelaySound(99);
    handOver.sendHome(toolOf(toolPhase), restOf(toolPhase), [this] { DelayTask(2); }, hint);
}

// --- the tasks ----------------------------------------------------------------------------

void Croissant_Level1::drop(int task) {
    // Needs a task from 1 to 6: ingredientLayers has no slot for the whisk, and onTouchesMoved
    // sends task 7 to stirCounter.
    engine::Sprite* tool = toolOf(task);
    tool->setTag(kUsedTag);
    handOver.letGo();
    kitchen::PourParts parts;
    parts.tool = tool;
    parts.stream = streams[static_cast<std::size_t>(task - 1)];
    parts.layer = ingredientLayers[static_cast<std::size_t>(task - 1)];
    parts.atRest = [this] { DelayTask(2); };
    parts.afterLeaving = [this] {
        NotesAction();
        ToolEntry();
    };
    switch (task) {
        case 1: kitchen::pour(*this, kFlourPour, parts); break;
        case 2: kitchen::pour(*this, kSugarPour, parts); break;
        case 3: kitchen::pour(*this, kYeastPour, parts); break;
        case 4: pourButter(parts); break;
        case 5: shakeSalt(); break;
        case 6: kitchen::pour(*this, kMilkPour, parts); break;
        default: break;
    }
}

// The butter tips off its plate: no stream; the piece slides off and the layer turns into place.
void Croissant_Level1::pourButter(kitchen::PourParts parts) {
    static const kitchen::PourRow butter = kitchen::leavingPour({490, 472}, -50, 1.7f, kRest[3], kParked[3], 0, 0, 0, 0, 0);
    // Cleared so that pour() is left with the plate; the sequences below move butterPiece and the
    // layer. parts is a copy, so the caller's stays as it was.
    parts.stream = nullptr;
    parts.layer = nullptr;
    kitchen::pour(*this, butter, parts);
    // The piece waits 0.5 s and slides for 0.5 s, so it is hidden at 1.0 s, just when the layer
    // below turns opaque. The layer then takes 0.5 s to reach the centre, the longer of its two
    // joined moves, and the burst follows at 1.5 s.
    butterPiece->runAction(engine::sequence(engine::delayTime(0.5f), engine::callFunc([this] { DelaySound(3); }),
                                            engine::moveTo(0.5f, {-48, 84}), engine::hide()));
    engine::Sprite* layer = ingredientLayers[3];
    layer->runAction(engine::sequence(
        engine::delayTime(1.0f), engine::fadeTo(0, 255),
        engine::spawn(engine::moveTo(0.5f, kitchen::contentCentre(bowlBack)), engine::rotateTo(0.3f, 0)),
        engine::callFunc([this, layer] { DelayParticle(1, layer, kitchen::contentCentre(layer)); })));
}

// The salt shakes twice over its pour point; its own sequence carries the burst.
void Croissant_Level1::shakeSalt() {
    engine::Sprite* shaker = tools[4];
    engine::Sprite* layer = ingredientLayers[4];
    const engine::Vec2 pourAt = shifted(418, 430);
    // The steps add up: tilt 0.5, wait 0.1 and jumps 1.0 end at 1.6 s, the pause at 3.1, the way
    // home at 4.1, and ToolEntry runs at 5.1 s. The move of 0 s puts the shaker over the bowl at
    // once. DelayTask(2) has to stay before ToolEntry.
    shaker->runAction(engine::sequence(
        engine::spawn(engine::moveTo(0, pourAt), engine::rotateTo(0.5f, -120)), engine::delayTime(0.1f),
        engine::jumpTo(1.0f, pourAt, 15, 2), engine::delayTime(1.5f),
        engine::spawn(engine::moveTo(1.0f, restOf(5)), engine::rotateTo(0.5f, 0)),
        engine::callFunc([this] { DelayTask(2); }),
        engine::callFunc([this, layer] { DelayParticle(1, layer, kitchen::contentCentre(layer)); }),
        engine::delayTime(0.5f), engine::moveTo(0.5f, {1568 * scaleX, 206 * baseScale}),
        engine::callFunc([this] { ToolEntry(); })));
    // The stream shows at 1.6 s, when the jumps end, and hides at 3.0 s, before the shaker turns
    // back at 3.1 s. Without a stream the salt still fades in and the task still ends, as those
    // run on other nodes.
    if (streams[4])
        streams[4]->runAction(engine::sequence(engine::delayTime(1.6f), engine::show(),
                                               engine::callFunc([this] { DelaySound(4); }), engine::delayTime(1.4f),
                                               engine::hide(), engine::callFunc([this] { DelaySound(99); })));
    layer->runAction(engine::sequence(engine::delayTime(1.7f), engine::fadeTo(1.0f, 255)));
}

void Croissant_Level1::stirred(kitchen::StirCounter::Stroke stroke) {
    if (stroke == kitchen::StirCounter::Stroke::None) return;
    handOver.hideHint();
    stirStage = stirCounter.count();
    // From stage 1 the dough picture stands for the six separate layers, which would otherwise
    // still be drawn in the bowl.
    if (stirStage == 1) {
        for (engine::Sprite* layer : ingredientLayers) layer->setVisible(false);
        doughPicture->setVisible(true);
    }
    // Just the finishing stroke goes on from here: the whisk is marked used, and both bowl halves
    // are passed together so that they stay joined.
    if (stroke != kitchen::StirCounter::Stroke::Finished) return;
    tools[6]->setTag(kUsedTag);
    kitchen::bowlToMiddle(*this, {bowlBack, bowlFront});
}
