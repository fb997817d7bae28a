#include "levels/eggmuffin/egg_muffin_5.h"

#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/eggmuffin/eggmuffin_dish.h"
#include "levels/frame/step_rows.h"

namespace {

using namespace step_rows;
using namespace eggmuffin_dish;

const StepData kFrame{
    setUp("crossiant_bg.png", kNotShifted, B::Shown, P::None, false, Off::Never),
    bar(14, kCamera, 585, 590, false),
    {"egg_muffin_note.png", 6, xs(275), kSixY, kAllTicks, kAtOrigin},
    {G::NotesLayer, G::None, G::NotesLayer, G::None},
    {kCameraClick, NextPress::NextWait1, ownWay, false, none},
    {open1(), close2()},
    noDrag,
    {nothing1, firework, {}},
    StartHook::StepsOwn};


const StepRegistration registered{{Egg_Muffin_5::kName, "onEgg_Muffin_5", 7, 5, &Egg_Muffin_5::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> Egg_Muffin_5::createScene() { return createStepScene<Egg_Muffin_5>(); }

Egg_Muffin_5::Egg_Muffin_5() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

Egg_Muffin_5::~Egg_Muffin_5() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Egg_Muffin_5::addSprites() {}

// Input back on a second after the first popup closed.
void Egg_Muffin_5::runOwnStartHook() {
    runAction(engine::sequence(engine::delayTime(1.0f), engine::callFunc([this] { TouchStatus(true); })));
}
