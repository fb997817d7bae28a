#include "levels/eggmuffin/egg_muffin_4.h"

#include "app/step_registry.h"
#include "levels/eggmuffin/eggmuffin_dish.h"
#include "levels/frame/step_rows.h"

namespace {

using namespace step_rows;
using namespace eggmuffin_dish;

const StepData kFrame{
    setUp("crossiant_bg.png", 434, B::Shown, P::Admob, true, Off::BeforeNote),
    bar(10, kNext, 585, 590, false),
    {"crossiant_note.png", 6, xs(238), kSixY, kAllTicks, kAtOrigin},
    {G::NotesLayer, G::None, G::NotesLayer, G::NotesLayer},
    {kClick, NextPress::NextWait1, openStepInputOff("Egg_Muffin_5"), true, none},
    {open1(), close2(), stopAll()},
    noDrag,
    {success(Burst::Stars, Voice::Always), revealSparkle, {}},
    StartHook::ToolEntry};


const StepRegistration registered{{Egg_Muffin_4::kName, "onEgg_Muffin_4", 7, 4, &Egg_Muffin_4::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> Egg_Muffin_4::createScene() { return createStepScene<Egg_Muffin_4>(); }

Egg_Muffin_4::Egg_Muffin_4() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

Egg_Muffin_4::~Egg_Muffin_4() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Egg_Muffin_4::addSprites() {}
