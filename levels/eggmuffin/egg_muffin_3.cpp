#include "levels/eggmuffin/egg_muffin_3.h"

#include "app/step_registry.h"
#include "levels/eggmuffin/eggmuffin_dish.h"
#include "levels/frame/step_rows.h"

namespace {

using namespace step_rows;
using namespace eggmuffin_dish;

const StepData kFrame{
    setUp("crossiant_bg.png", 640, B::Shown, P::None, true, Off::Never),
    bar(10, kNext, 585, 590, false),
    {"egg_muffin_note.png", 6, xs(275), kSixY, kAllTicks, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStep("Egg_Muffin_4"), true, none},
    {open1(), close2(), once(5, "pour ice to cup.mp3"), stopAll()},
    noDrag,
    {success(Burst::Stars, Voice::Always), revealSparkle, {}},
    StartHook::ToolEntry};


const StepRegistration registered{{Egg_Muffin_3::kName, "onEgg_Muffin_3", 7, 3, &Egg_Muffin_3::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> Egg_Muffin_3::createScene() { return createStepScene<Egg_Muffin_3>(); }

Egg_Muffin_3::Egg_Muffin_3() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

Egg_Muffin_3::~Egg_Muffin_3() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Egg_Muffin_3::addSprites() {}
