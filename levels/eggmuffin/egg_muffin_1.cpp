/*
 * Makes the batter in four tasks numbered by toolPhase: flour, milk, eggs and stirring. ToolEntry
 * opens a task and slides its tool in, HandIndication shows where to touch, and the touch handlers
 * pick the tool up and carry it. The flour and milk end in drop, the eggs in eggCracked and the
 * stirring in stirred. The first three tick the note and then call ToolEntry for the next task, in
 * that order, because the tick is chosen by the number of the task just finished. Egg cracking and
 * stirring are delegated to helpers that report back through callbacks.
 */
#include "levels/eggmuffin/egg_muffin_1.h"

#include <string>
#include <vector>

#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/eggmuffin/eggmuffin_dish.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"

namespace {

using kitchen::addPicture;
using kitchen::kReadyTag;
using kitchen::kUsedTag;

using namespace step_rows;
using namespace eggmuffin_dish;

const StepData kFrame{
    setUp("crossiant_bg.png", 291, B::Shown, P::None, true, Off::AfterNote),
    bar(10, kNext, 585, 590, false),
    {"egg_muffin_note.png", 6, xs(275), kSixY, 0, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStep("Egg_Muffin_2"), true, none},
    {open1(), close2(), looped(4, "add_powder.mp3"), looped(6, "pour1.mp3"), once(7, "yogurt.mp3"), stopAll()},
    noDrag,
    {success(Burst::Sparkle, Voice::Always), revealFirework, {}},
    StartHook::ToolEntry};

const StepRegistration registered{{Egg_Muffin_1::kName, "onEgg_Muffin_1", 7, 1, &Egg_Muffin_1::createScene}};

constexpr int kTasks = 4;
constexpr float kEntrySeconds = 0.7f;
// kRest and kHint are in task order and read at task - 1, so task 2, the milk, rests at {768, 230}
// and gets its hint at {759, 395}.
const engine::Vec2 kRest[kTasks] = {{755, 271}, {768, 230}, {725, 193}, {306, 358}};
const engine::Vec2 kHint[kTasks] = {{749, 493}, {759, 395}, {717, 351}, {255, 434}};
const engine::Vec2 kDropHint{277, 442};
const engine::Vec2 kStirTarget{280, 262};
// The tick of each finished task: flour, milk, eggs (the stirring ticks nothing).
constexpr int kTaskTick[kTasks] = {0, 3, 1, -1};

}  // namespace

const kitchen::HandOverRow Egg_Muffin_1::kHandOver{{288, 377}, {277, 442}, 16, true, false, kitchen::HintStyle::ArrowHand};

// Both pours take the resting place from kRest, the table ToolEntry and the release use, so moving
// a tool there keeps its entry, its return and its pour together.
const kitchen::PourRow Egg_Muffin_1::kFlourPour =
    kitchen::leavingPour({500, 495}, -60, 5.2f, kRest[0], {1555, 271}, 0.6f, 5.6f, 4, 0.5f, 0.3f);
const kitchen::PourRow Egg_Muffin_1::kMilkPour =
    kitchen::leavingPour({389, 382}, -50, 5.2f, kRest[1], {1568, 230}, 0.8f, 5.8f, 6, 0.9f, 0);

const kitchen::EggCrackRow Egg_Muffin_1::kEggs{{201, 239},
                                               {{{160, 240}, {201, 239}, {235, 275}}},
                                               {{{679, 242}, {731, 248}, {775, 239}}},
                                               {350, 380},
                                               {7250, 1930}};

// Some points repeat values kept elsewhere: {280, 262} is kStirTarget, {306, 358} is the whisk's
// entry in kRest, and {306, 469} is its first stop in ToolEntry and the point given to
// whiskLeaves. Move the whisk and these must change together.
const kitchen::StirRow Egg_Muffin_1::kStir{
    "omlate_stir2.png", "omlate_stir1.png", 175, 429, 283, 418, {280, 262}, 1.0f, kStirTask,
    engine::GridSize(5, 7), 5.0f, 5, 5.0f, 7, false, 0,
    {{1, "EM_screen1_mix_ani1.png"}, {2, "EM_screen1_mix_ani2.png"}, {3, "EM_screen1_mix_ani3.png"},
     {4, "EM_screen1_mix_ani4.png"}, {5, "EM_screen1_mix_ani5.png"}},
    5, true, {306, 469}, 0, {306, 358}, 1.56f};

std::shared_ptr<engine::Scene> Egg_Muffin_1::createScene() { return createStepScene<Egg_Muffin_1>(); }

Egg_Muffin_1::Egg_Muffin_1() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

Egg_Muffin_1::~Egg_Muffin_1() = default;

// The task must be 1 to 4, as the index is not checked here; the callers pass a constant or have
// tested toolPhase first.
engine::Vec2 Egg_Muffin_1::restOf(int task) const {
    const engine::Vec2 p = kRest[task - 1];
    return design(p.x, p.y);
}

// Task 3 gives the whole tray, not an egg, and a number outside 1 to 4 gives null.
engine::Sprite* Egg_Muffin_1::toolOf(int task) const {
    switch (task) {
        case 1: return flourBag;
        case 2: return milkCarton;
        case 3: return eggTray;
        case 4: return whisk;
        default: return nullptr;
    }
}

void Egg_Muffin_1::addBeforeMenuBar() {
    KitchenStep::addBeforeMenuBar();
    tableTop = addPicture(*this, "crossiant_table.png", "tableTop", design(512, 164));
    tableTop->setScale(scaleX, scaleY);
}

void Egg_Muffin_1::addSprites() {
    const float b = baseScale;
    // The two bowl halves leave room between them: the back is at 0, the front at 5 and the whisk
    // at 4, so the whisk dips behind the front wall. The held egg at 6 and the flour and milk at 7
    // pass over the bowl.
    bowlBack = addPicture(*this, "EM_screen1_bowl_back.png", "bowlBack", design(291, 242), b, 0);
    bowlFront = addPicture(*this, "EM_screen1_bowl_frant.png", "bowlFront", design(291, 242), b, 5);
    const engine::Vec2 crackedAt[] = {{169, 116}, {236, 106}, {260, 143}};
    for (std::size_t i = 0; i < crackedEggs.size(); ++i) {
        crackedEggs[i] = addPicture(*bowlBack, "omlate_bowl_egg.png", "crackedEggs" + std::to_string(i + 1), crackedAt[i], 1, 3);
        crackedEggs[i]->setVisible(false);
    }
    crackEgg = addPicture(*bowlBack, "omlate_egg_ani1.png", "crackEgg", {281, 229}, 1, 2);
    crackEgg->setVisible(false);
    std::shared_ptr<engine::GridNode> mixGrid = engine::GridNode::create();
    mixGrid->setName("eggMixGrid");
    bowlBack->addChild(mixGrid, 3);
    // The bowl's child list keeps the grid alive once the local pointer is gone; eggMixGrid is a
    // plain pointer without ownership.
    eggMixGrid = mixGrid.get();
    eggMix = addPicture(*eggMixGrid, "omlate_bowl_ani1.png", "eggMix", {195, 168}, 0.8f);
    eggMix->setVisible(false);
    const engine::Vec2 centre = kitchen::contentCentre(bowlBack);
    // The flour and milk start fully transparent but visible, because they are brought in and out
    // by opacity. On a node hidden with setVisible a fade would not show.
    flourLayer = addPicture(*bowlBack, "EM_screen1_bowl_flour.png", "flourLayer", centre);
    flourLayer->setOpacity(0);
    milkLayer = addPicture(*bowlBack, "EM_screen1_bowl_milk.png", "milkLayer", centre);
    milkLayer->setOpacity(0);
    bowlGrid = kitchen::StirCounter::addGrid(*bowlBack, "bowlGrid", batterPicture, "EM_screen1_mix_ani1.png",
                                             "batterPicture", {184, 182});
    batterPicture->setScale(0.95f);
    batterPicture->setVisible(false);

    // The tray waits to the right at x 1749, and ToolEntry slides it to its resting x of 725. The
    // held egg is a separate sprite on the layer, so it can leave the tray.
    eggTray = addPicture(*this, "omlate_egg_bowl_back.png", "eggTray", design(1749, 193), b, 1);
    const engine::Vec2 slotAt[] = {{84, 87}, {191, 85}, {139, 64}};
    for (std::size_t i = 0; i < trayEggs.size(); ++i)
        trayEggs[i] = addPicture(*eggTray, "omlate_egg_bowl.png", "trayEggs" + std::to_string(i + 1), slotAt[i], 0.85f);
    heldEgg = addPicture(*this, "omlate_egg_bowl.png", "heldEgg", design(1749, 193), b, 6);
    heldEgg->setTag(0);
    for (std::size_t i = 0; i < Egg_Crack_Pos.size(); ++i) {
        // The cracking points stay as written, while the tray points go through design() to become
        // layer positions.
        Egg_Crack_Pos[i] = kEggs.crackAt[i];
        Egg_Tray_Pos[i] = design(kEggs.trayAt[i].x, kEggs.trayAt[i].y);
    }

    flourBag = addPicture(*this, "crossiant_flour1.png", "flourBag", design(1555, 271), b, 7);
    flourStream = kitchen::addParticles(*flourBag, "pourFlour.plist", "flourStream", {73, 287}, 60);
    milkCarton = addPicture(*this, "chocolate_screen1_milk_open.png", "milkCarton", design(1792, 230), b, 7);
    milkStream = kitchen::addParticles(*milkCarton, "milk.plist", "milkStream", {32, 209}, 80);
    whisk = addPicture(*this, "omlate_stir1.png", "whisk", design(1206, 469), b, 4);

    // The helpers come last because they are given the finished hand-over and pointers to sprites
    // that must already exist. Their callbacks lead back into this step's shared methods.
    handOver.build(*this, kHandOver);
    eggCrack.attach(*this, handOver, kEggs, {bowlBack, eggTray, trayEggs, heldEgg, crackEgg, crackedEggs},
                    [this] { TapCommonAction(); }, [this] { HandIndication(); }, [this](int count) { eggCracked(count); });
    stirCounter.attach(*this, kStir, handOver,
                       {whisk, background, {bowlGrid, nullptr, nullptr}, {batterPicture, nullptr, nullptr}, nullptr,
                        nullptr, bowlBack, background},
                       [this] { return kitchen::whiskLeaves(*this, bowlBack, {306, 469}); });
}

// --- the hand-over ------------------------------------------------------------------------

void Egg_Muffin_1::ToolEntry() {
    // The range is tested after beginTask, so a toolPhase beyond the last task brings in no tool.
    handOver.beginTask();
    if (toolPhase < 1 || toolPhase > kTasks) return;
    // The hint is the last action of each entry, so the hand appears only when the tool has
    // arrived.
    auto hint = engine::callFunc([this] { HandIndication(); });
    switch (toolPhase) {
        case kEggTask:
            eggTray->runAction(engine::sequence(engine::moveTo(0.5f, restOf(kEggTask)), hint));
            break;
        case kStirTask:
            // Stirring happens inside the bowl, so the drop target moves there first. The whisk
            // then takes two moves of 0.7 seconds, stopping above the bowl before going down.
            handOver.placeDropTarget(design(kStirTarget.x, kStirTarget.y));
            whisk->runAction(engine::sequence(engine::moveTo(kEntrySeconds, design(306, 469)),
                                              engine::moveTo(kEntrySeconds, restOf(kStirTask)), hint));
            break;
        default:
            toolOf(toolPhase)->runAction(engine::sequence(engine::moveTo(kEntrySeconds, restOf(toolPhase)), hint));
            break;
    }
}

void Egg_Muffin_1::HandIndication() {
    if (toolPhase < 1 || toolPhase > kTasks) return;
    const engine::Vec2 p = kHint[toolPhase - 1];
    // The tray itself takes no tag: its eggs carry their own state.
    handOver.indicate(toolPhase == kEggTask ? nullptr : toolOf(toolPhase), design(p.x, p.y));
}

// Also called by the egg helper when an egg is taken. Stirring gets no pointer to the pouring
// spot, since the whisk is used where it rests.
void Egg_Muffin_1::TapCommonAction() {
    handOver.pickUp(false);
    if (toolPhase != kStirTask) handOver.pointAt(design(kDropHint.x, kDropHint.y));
}

// Code 2 gives the flour or milk its resting picture after a return or a pour. The picture is
// chosen by toolPhase, which must therefore still name the tool that was used.
void Egg_Muffin_1::DelayTask(int code) {
    if (code != 2) return;
    if (toolPhase == 1) flourBag->setTexture("crossiant_flour1.png");
    if (toolPhase == 2) milkCarton->setTexture("chocolate_screen1_milk_close.png");
}

void Egg_Muffin_1::NotesAction() {
    runAction(engine::sequence(engine::delayTime(0.2f), engine::callFunc([this] {
                                   DelayParticle(1, ingredientsButton, kitchen::contentCentre(ingredientsButton));
                               })));
    if (toolPhase < 1 || toolPhase > kTasks) return;
    const int tick = kTaskTick[toolPhase - 1];
    // After the milk toolPhase is 2, so the table gives 3 and ticks[3] is shown. The -1 of the
    // stirring is tested before the cast, which would turn it into a huge index.
    if (tick >= 0 && static_cast<std::size_t>(tick) < ticks.size()) ticks[static_cast<std::size_t>(tick)]->setVisible(true);
}

// --- touches ------------------------------------------------------------------------------

void Egg_Muffin_1::onTouchesBegan(const engine::Touches& touches) {
    // The touch points are updated even while the note is open, but the test below then stops any
    // picking.
    handOver.follow(touches);
    trayPoint = kitchen::firstTouchIn(eggTray, touches);
    if (notesLayer && notesLayer->isVisible()) return;
    // A touch picks up one tool at most; tapping the egg over the bowl is tried only when the
    // flour, milk and whisk have all refused.
    if (handOver.canPick(flourBag)) {
        TapCommonAction();
        flourBag->setTexture("crossiant_flour2.png");
    } else if (handOver.canPick(milkCarton)) {
        TapCommonAction();
        milkCarton->setTexture("chocolate_screen1_milk_open.png");
    } else if (handOver.canPick(whisk)) {
        TapCommonAction();
    } else {
        eggCrack.tapCrack(kitchen::firstTouchIn(bowlBack, touches));
    }
    // Tried after every other test, within the same touch.
    eggCrack.pickUp(trayPoint);
}

void Egg_Muffin_1::onTouchesMoved(const engine::Touches& touches) {
    handOver.follow(touches);
    const engine::Vec2 inBowl = kitchen::firstTouchIn(bowlBack, touches);
    kitchen::logPoint("Move", handOver.touchPoint);
    kitchen::logPoint("nodeBigBowl", inBowl);
    if (handOver.isToolHeld != 1 || toolPhase < 1 || toolPhase > kTasks) return;
    if (toolPhase == kEggTask) {
        eggCrack.drag();
        return;
    }
    if (toolPhase == kStirTask) {
        stirred(stirCounter.move());
        return;
    }
    // Flour and milk are the only tasks that get this far, as the eggs and the whisk return above.
    // Once carry reports true, drop takes over from the finger.
    if (handOver.carry(toolOf(toolPhase))) drop(toolPhase);
}

// A cancelled touch arrives here too, and so ends a drag as a release does.
void Egg_Muffin_1::onTouchesEnded(const engine::Touches& touches) {
    handOver.follow(touches);
    if (handOver.isToolHeld != 1 || toolPhase < 1 || toolPhase > kTasks) return;
    auto hint = [this] { HandIndication(); };
    if (toolPhase == kEggTask) {
        eggCrack.release();
        return;
    }
    if (toolPhase == kStirTask) {
        stirCounter.release(hint);
        return;
    }
    DelaySound(99);
    // A tool released short of its target goes home, gets its resting picture back and is hinted
    // at again, so the same task can be retried.
    handOver.sendHome(toolOf(toolPhase), restOf(toolPhase), [this] { DelayTask(2); }, hint);
}

// --- the tasks ----------------------------------------------------------------------------

void Egg_Muffin_1::drop(int task) {
    engine::Sprite* tool = toolOf(task);
    // Marking the tool used and letting it go comes before the pour, so further moves of the same
    // touch do not drop it twice.
    tool->setTag(kUsedTag);
    handOver.letGo();
    // Only tasks 1 and 2 are passed in, so whatever is not flour is milk.
    const bool flour = task == 1;
    kitchen::PourParts parts;
    parts.tool = tool;
    parts.stream = flour ? static_cast<engine::Node*>(flourStream) : milkStream;
    parts.layer = flour ? flourLayer : milkLayer;
    parts.atRest = [this] { DelayTask(2); };
    parts.afterLeaving = [this] {
        // NotesAction reads toolPhase to find its tick, so it must run before ToolEntry opens the
        // next task.
        NotesAction();
        ToolEntry();
    };
    kitchen::pour(*this, flour ? kFlourPour : kMilkPour, parts);
}

void Egg_Muffin_1::eggCracked(int count) {
    if (count < kitchen::kTrayEggs) {
        runAction(engine::sequence(engine::delayTime(1.6f), engine::callFunc([this] { HandIndication(); })));
        return;
    }
    // The three cracked eggs give way to one egg mix; the whisk comes while the tray leaves.
    eggMix->runAction(engine::sequence(engine::delayTime(1.7f), engine::show()));
    for (engine::Sprite* egg : crackedEggs) egg->runAction(engine::sequence(engine::delayTime(1.7f), engine::hide()));
    eggTray->runAction(engine::sequence(engine::delayTime(2.0f), engine::moveTo(0.5f, design(1425, 193))));
    // The next task opens after 1.6 seconds and the whisk needs 1.4 more to settle, about 3.0 in
    // all. The tray leaves between 2.0 and 2.5, so it is gone before the hint for the whisk
    // appears.
    runAction(engine::sequence(
        engine::delayTime(1.6f),
        engine::callFunc([this] { DelayParticle(1, bowlFront, kitchen::contentCentre(bowlFront)); }),
        engine::callFunc([this] { NotesAction(); }), engine::callFunc([this] { ToolEntry(); })));
}

void Egg_Muffin_1::stirred(kitchen::StirCounter::Stroke stroke) {
    if (stroke == kitchen::StirCounter::Stroke::None) return;
    handOver.hideHint();
    stirStage = stirCounter.count();
    // The flour and milk fade out in three steps while the batter takes over.
    constexpr std::uint8_t kLayerFade[] = {155, 50, 0};
    // The range test also guards the table index. Count 2 reads kLayerFade[1] and fades both
    // layers to 50 over half a second; from count 4 on they stay at 0.
    if (stirStage >= 1 && stirStage <= 3)
        for (engine::Sprite* layer : {flourLayer, milkLayer})
            layer->runAction(engine::fadeTo(0.5f, kLayerFade[stirStage - 1]));
    // The first counted stroke replaces the still egg mix with the batter picture, which sits in
    // the grid used for stirring.
    if (stirStage == 1) {
        eggMix->setVisible(false);
        batterPicture->setVisible(true);
    }
    if (stroke != kitchen::StirCounter::Stroke::Finished) return;
    // The used tag keeps the whisk from being picked up again. Both bowl halves are passed on
    // because they are siblings; the batter is a descendant of the back half and moves with it.
    whisk->setTag(kUsedTag);
    kitchen::bowlToMiddle(*this, {bowlBack, bowlFront});
}
