#include "levels/eggmuffin/egg_muffin_1.h"

#include "app/step_registry.h"
#include "levels/eggmuffin/eggmuffin_dish.h"
#include "levels/frame/step_rows.h"

namespace {

using namespace step_rows;
using namespace eggmuffin_dish;

const StepData kFrame{
    setUp("crossiant_bg.png", 291, B::Shown, P::None, true, Off::AfterNote),
    bar(10, kNext, 585, 590, false),
    {"egg_muffin_note.png", 6, xs(275), kSixY, 0, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStep("Egg_Muffin_2"), true, none},
    {open1(), close2(), looped(4, "add_powder.mp3"), looped(6, "pour1.mp3"), once(7, "yogurt.mp3"), stopAll()},
    noDrag,
    {success(Burst::Sparkle, Voice::Always, true), revealFirework, {}},
    StartHook::ToolEntry};


const StepRegistration registered{{Egg_Muffin_1::kName, "onEgg_Muffin_1", 7, 1, &Egg_Muffin_1::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> Egg_Muffin_1::createScene() { return createStepScene<Egg_Muffin_1>(); }

Egg_Muffin_1::Egg_Muffin_1() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

Egg_Muffin_1::~Egg_Muffin_1() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Egg_Muffin_1::addSprites() {}
