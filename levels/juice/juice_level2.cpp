#include "levels/juice/juice_level2.h"

#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/frame/step_rows.h"
#include "levels/juice/juice_dish.h"

namespace {

using namespace step_rows;
using namespace juice_dish;

const StepData kFrame{
    setUp(kPlainBackground, 512, B::Shown, P::ChartBoost, false, Off::Never),
    bar(10, kNext, 585, 580, true),
    {"juice_note.png", 2, xs(263), kJuiceY, ticks({1}), kAtOrigin},
    {G::None, G::None, G::NotesLayer, G::None},
    {kClick, NextPress::NextWait1, openStepInputOff("Juice_Level3"), false, none},
    {open1(), close2(), looped(5, "stir the batter.mp3"), looped(7, "blending.mp3"), stopAllMusicBack()},
    noDrag,
    {success(Burst::Particles, Voice::Always), firework, {{5, Burst::Water}}},
    StartHook::StepsOwn};


const StepRegistration registered{{Juice_Level2::kName, "onjuice2", 5, 2, &Juice_Level2::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> Juice_Level2::createScene() { return createStepScene<Juice_Level2>(); }

Juice_Level2::Juice_Level2() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

Juice_Level2::~Juice_Level2() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Juice_Level2::addSprites() {}

// Input off while the water glass moves to its place.
void Juice_Level2::runOwnStartHook() {
    TouchStatus(false);
    if (waterGlass)
        waterGlass->runAction(engine::sequence(engine::delayTime(0.5f), engine::moveTo(0.5f, design(200, 290)),
                                               engine::callFunc([this] { TouchStatus(true); })));
}
