/*
 * Fits the kitchen's shared oven into one step of the dish: the oven does the touch handling and
 * the baking, while the step supplies the croissants and answers the oven's calls. The hand-over
 * is built first, then the oven on top of it, then the croissants as children of its two trays.
 * Touches go straight to the oven, which calls back through DelayTask and ToolEntry.
 */
#include "levels/croissant/croissant_level4.h"

#include <string>

#include "app/step_registry.h"
#include "levels/croissant/croissant_dish.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"

namespace {

using namespace step_rows;
using namespace croissant_dish;

const StepData kFrame{
    setUp("crossiant_bg.png", 701, B::Hidden, P::Admob, true, Off::BeforeNote),
    bar(10, kNext, 585, 590, false),
    {"crossiant_note.png", 6, xs(238), kSixY, kAllTicks, kAtOrigin},
    {G::NotesLayer, G::None, G::NotesLayer, G::NotesLayer},
    {kClick, NextPress::NextWait1, openStepInputOff("Croissant_Level5", 63), true, none},
    {open1(), close2(), stopAll()},
    noDrag,
    {success(Burst::Stars, Voice::Always), revealSparkle, {}},
    StartHook::ToolEntry};

const StepRegistration registered{{Croissant_Level4::kName, "onCroissant_Level4", 6, 4, &Croissant_Level4::createScene}};

}  // namespace

const kitchen::HandOverRow Croissant_Level4::kHandOver{{0, 0}, {0, 0}, 16, false, false, kitchen::HintStyle::ArrowHand};

const kitchen::OvenRow Croissant_Level4::kOven{{701, 353}, "crossiant_plate_big.png", {-784, 372}, 0.8f, {215, 211},
                                               {686, 499}, {298, 337}, 0.7f, 0.5f, 1, {191, 439}, {684, 511},
                                               {946, 592}, 5.0f, 0, {298, 100}, 0.7f};

std::shared_ptr<engine::Scene> Croissant_Level4::createScene() { return createStepScene<Croissant_Level4>(); }

Croissant_Level4::Croissant_Level4() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

Croissant_Level4::~Croissant_Level4() = default;

void Croissant_Level4::addBeforeMenuBar() {
    KitchenStep::addBeforeMenuBar();
    engine::Sprite* table = kitchen::addPicture(*this, "crossiant_table1.png", "tableTop", design(512, 275));
    table->setScale(scaleX, scaleY);
}

// The order is fixed: the oven takes the built hand-over as an argument, and its trays can hold
// the croissants only after oven.build.
void Croissant_Level4::addSprites() {
    handOver.build(*this, kHandOver);
    oven.build(*this, kOven, handOver, [this](int n) { DelayTask(n); }, [this] { ToolEntry(); });
    // onPlate counts from 0 but the croissant arrays count from 1, so i = 1 takes {201, 252} and
    // slot 0 stays null.
    const engine::Vec2 onPlate[2] = {{201, 252}, {285, 155}};
    for (std::size_t i = 1; i <= 2; ++i) {
        const std::string n = std::to_string(i);
        croissantsIn[i] = kitchen::addPicture(*oven.innerTray, "crossiant_roll5_1.png", "croissantsIn" + n, onPlate[i - 1]);
        croissantsOut[i] = kitchen::addPicture(*oven.outerTray, "crossiant_roll5_1.png", "croissantsOut" + n, onPlate[i - 1]);
    }
}

void Croissant_Level4::ToolEntry() { oven.ToolEntry(); }

// Code 3 swaps the picture of the inner tray's pair; the outer pair keeps the one it was built
// with.
void Croissant_Level4::DelayTask(int n) {
    if (n != 3) return;
    for (std::size_t i = 1; i <= 2; ++i) croissantsIn[i]->setTexture("crossiant_roll6.png");
}

void Croissant_Level4::onNextLevel(engine::Node* sender) {
    if (notesLayer && notesLayer->isVisible()) return;
    // The frame handles the press first; disabling the button afterwards keeps a second tap from
    // starting the hand-over again.
    LevelFrame::onNextLevel(sender);
    nextButton->setEnabled(false);
}

void Croissant_Level4::onTouchesBegan(const engine::Touches& touches) { oven.touchesBegan(touches); }
void Croissant_Level4::onTouchesMoved(const engine::Touches& touches) { oven.touchesMoved(touches); }
void Croissant_Level4::onTouchesEnded(const engine::Touches& touches) { oven.touchesEnded(touches); }
