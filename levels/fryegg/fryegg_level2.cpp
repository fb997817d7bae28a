#include "levels/fryegg/fryegg_level2.h"

#include "app/step_registry.h"
#include "levels/frame/step_rows.h"
#include "levels/fryegg/fryegg_dish.h"

namespace {

using namespace step_rows;
using namespace fryegg_dish;
using kitchen::brush;
using kitchen::renderTexture;

const StepData kFrame{
    setUp(kPlainBackground, kNotShifted, B::Shown, P::Admob, false, Off::Never),
    bar(15, kCamera, 585, kNoIngredients, true),
    {"eggbacon_note.png", 8, xs(103), kFryEgg2Y, 0, {68, 580}},
    {G::None, G::None, G::None, G::None},
    {kCameraClick, NextPress::DishPhoto, none, false, none},
    {open1(), close2()},
    noDrag,
    {nothing1, revealFirework, {}},
    StartHook::None};

const kitchen::StepSetUp kKitchen{0, false, {brush("biteStamp", "eating.png"), renderTexture("snapshotTexture")}, kitchen::PickerSwitch::None, {}};

const StepRegistration registered{{FryEgg_Level2::kName, "onFryEgg2", 4, 2, &FryEgg_Level2::createScene, 1.0f}};

}  // namespace

std::shared_ptr<engine::Scene> FryEgg_Level2::createScene() { return createStepScene<FryEgg_Level2>(); }

FryEgg_Level2::FryEgg_Level2() : KitchenStep(kName, kFrame, kKitchen) {}

FryEgg_Level2::~FryEgg_Level2() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void FryEgg_Level2::addSprites() {}
