#include "levels/croissant/croissant_level5.h"

#include "app/screen_manager.h"
#include "app/step_registry.h"
#include "levels/croissant/croissant_dish.h"
#include "levels/frame/step_rows.h"

namespace {

using namespace step_rows;
using namespace croissant_dish;

const StepData kFrame{
    setUp("crossiant_bg.png", kNotShifted, B::Shown, P::None, true, Off::BeforeNote),
    bar(10, kNext, 585, 590, false, 1),
    {"crossiant_note.png", 6, xs(238), kSixY, kAllTicks, kAtOrigin},
    {G::NotesLayer, G::None, G::NotesLayer, G::NotesLayer},
    {kClick, NextPress::DishHandler, ownWay, true, none},
    {open1(), close2()},
    noDrag,
    {success(Burst::Stars, Voice::Always), revealSparkle, {}},
    StartHook::ToolEntry};

const kitchen::StepSetUp kKitchen{0, false, {}, kitchen::PickerSwitch::CategoriesThenScroll, {{501, 504, 1}, {505, 508, 2}}};

const StepRegistration registered{{Croissant_Level5::kName, "onCroissant_Level5", 6, 5, &Croissant_Level5::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> Croissant_Level5::createScene() { return createStepScene<Croissant_Level5>(); }

Croissant_Level5::Croissant_Level5() : KitchenStep(kName, kFrame, kKitchen) {}

Croissant_Level5::~Croissant_Level5() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Croissant_Level5::addSprites() {}

// The photo screen just after the hand-over, once the photo is written.
void Croissant_Level5::leaveOwnWay(int) {
    scheduleOnce([](float) { ScreenManager::onPhoto(); }, 0.001f, "WaitToSaveFile");
}
