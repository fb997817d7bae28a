#include "levels/fryegg/fryegg_level1.h"

#include "app/step_registry.h"
#include "levels/frame/step_rows.h"
#include "levels/fryegg/fryegg_dish.h"

namespace {

using namespace step_rows;
using namespace fryegg_dish;
using kitchen::brush;
using kitchen::renderTexture;

const StepData kFrame{
    setUp(kPlainBackground, 319, B::Hidden, P::None, false, Off::WithoutNote),
    bar(11, kNext, 585, 580, false),
    {"eggbacon_note.png", 4, xs(270), kEggBaconY, 0, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStepInputOff("FryEgg_Level2", 42), false, none},
    {open1(), close2(), once(3, "whoo_came.mp3"), looped(4, "add_powder.mp3"), looped(5, "crack_egg.mp3"), looped(6, "fry.mp3"), stopAll()},
    soapDrag,
    {success(Burst::Particles, Voice::None), firework, {{4, Burst::Steam}}},
    StartHook::None};

const kitchen::StepSetUp kKitchen{0, true, {brush("eraseBrush", "egg_screen2_butter_pan2.png"), renderTexture("snapshotTexture")}, kitchen::PickerSwitch::None, {{31, 33, 1}}};

const StepRegistration registered{{FryEgg_Level1::kName, "onFryEgg1", 4, 1, &FryEgg_Level1::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> FryEgg_Level1::createScene() { return createStepScene<FryEgg_Level1>(); }

FryEgg_Level1::FryEgg_Level1() : KitchenStep(kName, kFrame, kKitchen) {}

FryEgg_Level1::~FryEgg_Level1() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void FryEgg_Level1::addSprites() {}

const kitchen::StoveRow FryEgg_Level1::kStove{kitchen::StovePlace::Centred, {319, 197}, kitchen::KnobDrive::TaskNumber, 1, 2, 13, 14, "playSound.mp3", nullptr};
