#include "levels/croissant/croissant_level3.h"

#include "app/game_state.h"
#include "app/screen_manager.h"
#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/croissant/croissant_dish.h"
#include "levels/frame/step_rows.h"

namespace {

using namespace step_rows;
using namespace croissant_dish;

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

}  // namespace

std::shared_ptr<engine::Scene> Croissant_Level3::createScene() { return createStepScene<Croissant_Level3>(); }

Croissant_Level3::Croissant_Level3() : KitchenStep(kName, kFrame, kKitchen) {}

Croissant_Level3::~Croissant_Level3() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Croissant_Level3::addSprites() {}

bool Croissant_Level3::isReplay() const { return gameState.RollCount != 0; }

void Croissant_Level3::runOwnStartHook() {
    if (gameState.RollCount != 0) return;
    runAction(engine::sequence(engine::callFunc([this] { ToolEntry(); })));
}

// The second croissant: a fresh scene of this step at once.
void Croissant_Level3::leaveOwnWay(int) { ScreenManager::goToScene(createScene()); }
