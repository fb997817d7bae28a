/*
 * Makes one croissant per scene in four tasks: cut the dough, choose a topping, roll it up in four
 * taps and carry it to the plate. ToolEntry opens each task, the touch handlers act on it through
 * handOver, and the end of one task calls ToolEntry again. The step is played twice, and
 * gameState.RollCount carries the number of plated croissants from the first scene into the
 * second. Plating the first croissant leaves for a fresh scene, while plating the second leads to
 * the Next button.
 */
#include "levels/croissant/croissant_level3.h"

#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/screen_manager.h"
#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/croissant/croissant_dish.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/pulse_hint.h"

namespace {

using kitchen::addPicture;
using kitchen::kReadyTag;
using kitchen::kUsedTag;

using namespace step_rows;
using namespace croissant_dish;

// StartHook::StepsOwn and ownWay hand the start and one of the exits to this class, which answers
// them in runOwnStartHook and leaveOwnWay.
const StepData kFrame{
    setUp("crossiant_bg.png", 499, B::Hidden, P::None, true, Off::AfterNote),
    bar(10, kNext, 585, 590, false),
    {"crossiant_note.png", 6, xs(238), kSixY, kAllTicks, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStep("Croissant_Level4"), true, ownWay},
    {open1(), close2(), once(8, "maker_knife_cut.mp3"), stopAll()},
    noDrag,
    {success(Burst::Sparkle, Voice::Always, true), revealFirework, {}},
    StartHook::StepsOwn};

const kitchen::StepSetUp kKitchen{0, false, {}, kitchen::PickerSwitch::CategoriesThenScroll, {{1, 4, 1}, {5, 9, 2}, {10, 14, 3}}};

const StepRegistration registered{{Croissant_Level3::kName, "onCroissant_Level3", 6, 3, &Croissant_Level3::createScene}};

enum Task { kCut = 1, kTopping, kRolling, kPlating };
// Both tables are indexed by category less one: fruit, vegetables, meat. The second holds only the
// pictures the hidden pieces are created with, before a choice replaces them.
const char* const kPieceFormats[3] = {"omalte_fruit_item%d.png", "omalte_vegetable_item%d.png", "omalte_meat_item%d.png"};
const char* const kFirstPieces[3] = {"omalte_fruit_item4.png", "omalte_vegetable_item3.png", "omalte_meat_item1.png"};

// The toppings in this step's panels, which slide in with the second task.
const ChoiceScrollerData& croissantToppings() {
    // Built once at the first call and kept, so the returned reference stays valid. The shared
    // toppings are copied and only the two panel positions changed, to places beside the table
    // from which ToolEntry slides them in.
    static const ChoiceScrollerData data = [] {
        ChoiceScrollerData d = toppingChoices();
        d.layout.categoryPanelDesign = {-73, 309};
        d.layout.listPanelDesign = {1752, 309};
        return d;
    }();
    return data;
}

// The format must hold exactly one %d. A name longer than 63 characters would be cut off by
// snprintf.
std::string numberedPicture(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

}  // namespace

const kitchen::HandOverRow Croissant_Level3::kHandOver{{0, 0}, {0, 0}, 16, true, false, kitchen::HintStyle::ArrowHand};

std::shared_ptr<engine::Scene> Croissant_Level3::createScene() { return createStepScene<Croissant_Level3>(); }

Croissant_Level3::Croissant_Level3() : KitchenStep(kName, kFrame, kKitchen) {}

Croissant_Level3::~Croissant_Level3() = default;

// A count other than 0 means that a croissant has been plated before this scene.
bool Croissant_Level3::isReplay() const { return gameState.RollCount != 0; }

void Croissant_Level3::runOwnStartHook() {
    // Opens the first task only when nothing has been plated yet. With a count of 1 this hook does
    // nothing.
    if (gameState.RollCount != 0) return;
    runAction(engine::sequence(engine::callFunc([this] { ToolEntry(); })));
}

// The second croissant: a fresh scene of this step at once.
void Croissant_Level3::leaveOwnWay(int) { ScreenManager::goToScene(createScene()); }

void Croissant_Level3::addBeforeMenuBar() {
    KitchenStep::addBeforeMenuBar();
    engine::Sprite* table = addPicture(*this, "crossiant_table1.png", "tableTop", design(512, 275));
    table->setScale(scaleX, scaleY);
}

void Croissant_Level3::addSprites() {
    const float b = baseScale;
    // Set before the pieces are created below, which take their places from it.
    toppingPoints = {engine::Vec2(183, 342), engine::Vec2(155, 313), engine::Vec2(229, 317)};
    doughPiece = addPicture(*this, "crossiant_roll0.png", "doughPiece", design(-800, 304), b);
    doughOffcut = addPicture(*this, "crossiant_roll1_1.png", "doughOffcut", design(-800, 304), b);
    rollOverlay = addPicture(*this, "crossiant_roll2_2.png", "rollOverlay", design(499, 304), b);
    rollOverlay->setVisible(false);
    const char* categoryNames[3] = {"fruitPieces", "vegetablePieces", "meatPieces"};
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t i = 0; i < 3; ++i) {
            // The topping pieces are children of the dough, so their points are in its space and
            // they move and disappear together with it. Three pieces are made for each category,
            // all hidden until a choice is made.
            toppingPieces[c][i] = addPicture(*doughPiece, kFirstPieces[c], categoryNames[c] + std::to_string(i + 1),
                                             toppingPoints[i]);
            toppingPieces[c][i]->setVisible(false);
        }
    doughCutter = addPicture(*this, "crossiant_cutter1.png", "doughCutter", design(1568, 176), b, 7);
    const engine::Vec2 targets[4] = {shifted(501, 479), shifted(497, 437), shifted(503, 335), shifted(501, 253)};
    // Index 0 stays empty here too, as a tap result of 0 means no target. The targets run down the
    // dough, from y = 479 to 253, in the direction it is rolled.
    for (int k = 1; k <= 4; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const std::string n = std::to_string(k);
        rollTargets[i] = addPicture(*this, "crossiant_Dummy" + n + ".png", "rollTargets" + n, targets[k - 1], b);
        rollTargets[i]->setOpacity(0);
        rollHints[i] = addPicture(*rollTargets[i], "Indication_Hand.png", "rollHints" + n, kitchen::contentCentre(rollTargets[i]));
        rollHints[i]->setOpacity(0);
    }
    servingPlate = addPicture(*this, "crossiant_plate_big.png", "servingPlate", design(1684, 372), 0.9f * b);
    const engine::Vec2 onPlate[2] = {{201, 252}, {285, 155}};
    for (int r = 1; r <= 2; ++r) {
        plateCroissants[static_cast<std::size_t>(r)] =
            addPicture(*servingPlate, "crossiant_roll5_1.png", "plateCroissants" + std::to_string(r), onPlate[r - 1]);
        // In the second scene the count is 1, so the plate comes in with the first croissant
        // already on it. The second place starts out hidden.
        plateCroissants[static_cast<std::size_t>(r)]->setVisible(r == 1 && gameState.RollCount == 1);
    }
    rolledCroissant = addPicture(*this, "crossiant_roll5_1.png", "rolledCroissant", design(504, 181), b);
    rolledCroissant->setVisible(false);

    scroller.build(*this, croissantToppings(),
                   {[this](engine::Node* sender) { FruitChange(sender); },
                    [this](engine::Node* sender) { VegetableChange(sender); },
                    [this](engine::Node* sender) { MeatChange(sender); }});

    handOver.build(*this, kHandOver);
    handOver.placeDropTarget(shifted(509, 519));
}

// --- the hand-over ------------------------------------------------------------------------

void Croissant_Level3::ToolEntry() {
    handOver.beginTask();
    rollHintIndex = 0;
    auto hint = [this] { return engine::callFunc([this] { HandIndication(); }); };
    switch (toolPhase) {
        case kCut:
            doughPiece->runAction(engine::moveTo(0.6f, design(499, 304)));
            doughOffcut->runAction(engine::moveTo(0.6f, design(499, 304)));
            // The cutter takes 0.8 s and the dough 0.6 s, so the hint appears when the dough
            // already lies in place.
            doughCutter->runAction(engine::sequence(engine::moveTo(0.8f, design(864, 437)), hint()));
            break;
        case kTopping:
            scroller.categoryPanel->runAction(engine::moveTo(0.7f, design(73, 309)));
            // The hint at the end finds no hand for this task and only rearms the hand-over. The
            // player goes on by choosing from the lists.
            scroller.listPanel->runAction(engine::sequence(engine::moveTo(0.7f, design(952, 309)), hint()));
            break;
        case kRolling: runAction(engine::sequence(hint())); break;
        case kPlating:
            // The drop target has stood at the cutting mark until now and moves to the plate for
            // the last task.
            handOver.placeDropTarget(shifted(822, 461));
            servingPlate->runAction(engine::sequence(engine::moveTo(0.7f, design(784, 372)), hint()));
            break;
        default: break;
    }
}

void Croissant_Level3::HandIndication() {
    switch (toolPhase) {
        case kCut: indicateCutter(handOver, *this, doughCutter); break;
        case kRolling: showNextTapPoint(handOver, rollTargets, rollHints, rollHintIndex); break;
        case kPlating: handOver.indicate(rolledCroissant, design(491, 336)); break;
        default: handOver.rearm(); break;
    }
}

void Croissant_Level3::TapCommonAction() {
    handOver.pickUp(false);
    // Only the cutter and the finished croissant can be picked up, so any task other than the cut
    // points at the plate.
    handOver.pointAt(toolPhase == kCut ? design(501, 612) : design(770, 621));
}

void Croissant_Level3::DelayTask(int n) {
    if (n != 1) return;
    doughOffcut->setVisible(false);
    doughPiece->setTexture("crossiant_roll1.png");
    // The blade animation repeats for ever and has no tag here, so all actions are stopped. This
    // is called by the last step of the cutter's own sequence, so no later step is lost.
    doughCutter->stopAllActions();
    doughCutter->runAction(engine::sequence(engine::moveTo(0.5f, shifted(1516, 547)), engine::callFunc([this] { ToolEntry(); })));
}

// --- the lists ----------------------------------------------------------------------------

void Croissant_Level3::btnAction(engine::Node* sender) { scroller.btnAction(sender); }

void Croissant_Level3::FruitChange(engine::Node* sender) {
    // A result of 0 means there is nothing to apply, and the dough keeps its topping.
    if (const int item = scroller.unlockedPick(1, sender)) choose(1, item);
}

void Croissant_Level3::VegetableChange(engine::Node* sender) {
    if (const int item = scroller.unlockedPick(2, sender)) choose(2, item);
}

void Croissant_Level3::MeatChange(engine::Node* sender) {
    if (const int item = scroller.unlockedPick(3, sender)) choose(3, item);
}

void Croissant_Level3::choose(int category, int item) {
    if (category == 1) fruitChoice = item;
    if (category == 2) vegetableChoice = item;
    if (category == 3) meatChoice = item;
    // Shows the three pieces of the chosen category and hides the other six. Category 2 with item
    // 5, for example, puts omalte_vegetable_item5.png on all three.
    for (int c = 1; c <= 3; ++c)
        for (engine::Sprite* piece : toppingPieces[static_cast<std::size_t>(c - 1)]) {
            piece->setVisible(c == category);
            if (c == category) piece->setTexture(numberedPicture(kPieceFormats[c - 1], item));
        }
    engine::Sprite* first = toppingPieces[static_cast<std::size_t>(category - 1)][0];
    runAction(engine::sequence(engine::callFunc([this, first] { DelayParticle(1, first, kitchen::contentCentre(first)); })));
    // Only the first choice opens the rolling. Later ones just change the topping, which stays
    // possible while the panels are out, and without this flag each of them would skip a task.
    if (toppingChosen) return;
    toppingChosen = true;
    runAction(engine::sequence(engine::delayTime(0.5f), engine::callFunc([this] { ToolEntry(); })));
}

// --- touches ------------------------------------------------------------------------------

void Croissant_Level3::onTouchesBegan(const engine::Touches& touches) {
    handOver.follow(touches);
    plateTouchPoint = kitchen::firstTouchIn(servingPlate, touches);
    if (notesLayer && notesLayer->isVisible()) return;
    if (handOver.canPick(doughCutter) || handOver.canPick(rolledCroissant)) {
        TapCommonAction();
        return;
    }
    if (toolPhase != kRolling) return;
    if (const int k = tappedPoint(rollTargets, handOver.touchPoint)) rollTap(k);
}

void Croissant_Level3::onTouchesMoved(const engine::Touches& touches) {
    handOver.follow(touches);
    plateTouchPoint = kitchen::firstTouchIn(servingPlate, touches);
    if (handOver.isToolHeld != 1) return;
    // The topping and rolling tasks have no tool to drag, so they give null and the move ends
    // here.
    engine::Sprite* tool = toolPhase == kCut ? doughCutter : toolPhase == kPlating ? rolledCroissant : nullptr;
    if (!tool) return;
    if (!handOver.carry(tool)) return;
    if (toolPhase == kCut) cut();
    else plate();
}

void Croissant_Level3::onTouchesEnded(const engine::Touches& touches) {
    handOver.follow(touches);
    plateTouchPoint = kitchen::firstTouchIn(servingPlate, touches);
    kitchen::logPoint("Move", handOver.touchPoint);
    kitchen::logPoint("temploc loc", plateTouchPoint);
    if (handOver.isToolHeld != 1) return;
    DelaySound(99);
    auto hint = [this] { HandIndication(); };
    // Each tool returns to the place where its task began: the cutter beside the dough, the
    // croissant to where it was rolled.
    if (toolPhase == kCut) handOver.sendHome(doughCutter, design(864, 437), nullptr, hint);
    if (toolPhase == kPlating) handOver.sendHome(rolledCroissant, shifted(504, 181), nullptr, hint);
}

// --- the tasks ----------------------------------------------------------------------------

void Croissant_Level3::cut() {
    doughCutter->setTag(kUsedTag);
    handOver.letGo();
    // Sets the cutter to the start of the cut wherever it was dropped. The stroke then runs 1 s
    // beside the endless blade animation, and DelayTask(1) ends both.
    doughCutter->setPosition(shifted(600, 641));
    DelaySound(8);
    doughCutter->runAction(engine::repeatForever(
        engine::animate(std::vector<std::string>{"crossiant_cutter1.png", "crossiant_cutter2.png"}, 0.1f)));
    doughCutter->runAction(engine::sequence(engine::moveTo(1.0f, shifted(610, 547)), engine::callFunc([this] { DelayTask(1); })));
}

void Croissant_Level3::rollTap(int target) {
    const auto k = static_cast<std::size_t>(target);
    TouchStatus(false);
    rollTargets[k]->setTag(kUsedTag);
    rollHints[k]->setOpacity(0);
    kitchen::playOnce("playSound.mp3");
    // The count of taps picks the stage, whichever target was hit.
    const int p = ++handOver.phaseCount;
    if (p == 1) {
        doughPiece->setTexture("crossiant_roll2_1.png");
        rollOverlay->setVisible(true);
        // The panels go back to where they started, so the topping is settled once the rolling has
        // begun.
        scroller.categoryPanel->runAction(engine::moveTo(0.5f, design(-73, 309)));
        scroller.listPanel->runAction(engine::moveTo(0.5f, design(1752, 309)));
    } else {
        // From the second tap on the dough covers its filling, so the overlay and all the pieces
        // are hidden. The pictures follow the count: tap 2 shows roll3, tap 3 roll4.
        rollOverlay->setVisible(false);
        for (auto& pieces : toppingPieces)
            for (engine::Sprite* piece : pieces) piece->setVisible(false);
        doughPiece->setTexture("crossiant_roll" + std::to_string(p + 1) + ".png");
        // At the fourth tap rolledCroissant takes the place of the dough, because it is the
        // picture that can be carried.
        if (p == 4) {
            doughPiece->setVisible(false);
            rolledCroissant->setVisible(true);
        }
    }
    if (p < 4) {
        runAction(engine::sequence(engine::delayTime(0.2f), engine::callFunc([this] { HandIndication(); })));
        return;
    }
    runAction(engine::sequence(
        engine::callFunc([this] { DelayParticle(1, rolledCroissant, kitchen::contentCentre(rolledCroissant)); }),
        engine::callFunc([this] { ToolEntry(); })));
}

void Croissant_Level3::plate() {
    rolledCroissant->setTag(kUsedTag);
    handOver.letGo();
    // The carried croissant is replaced by the one that belongs to the plate, which then moves
    // with the plate.
    rolledCroissant->setVisible(false);
    const int r = ++gameState.RollCount;
    // The plate has places 1 and 2 only, so any other count stops before the array is read.
    if (r < 1 || r > 2) return;
    engine::Sprite* placed = plateCroissants[static_cast<std::size_t>(r)];
    placed->setVisible(true);
    auto burst = engine::callFunc([this, placed] { DelayParticle(1, placed, kitchen::contentCentre(placed)); });
    if (r == 1) {
        // After the first croissant the plate stays 1.5 s, slides out in 0.5 s and then asks to
        // leave. The raised count is what tells the next scene that it is the second round.
        servingPlate->runAction(engine::sequence(burst, engine::delayTime(1.5f), engine::moveTo(0.5f, design(1684, 372)),
                                                 engine::callFunc([this] { Next_Wait(3); })));
        return;
    }
    // After the second croissant the plate stays in view, and 1 s later the burst draws the eye to
    // the Next button.
    servingPlate->runAction(engine::sequence(
        burst, engine::delayTime(1.0f),
        engine::callFunc([this] { DelayParticle(2, nextButton, kitchen::contentCentre(nextButton)); }),
        engine::callFunc([this] { TouchStatus(true); })));
}
