#include "levels/croissant/croissant_level1.h"

#include "app/step_registry.h"
#include "levels/croissant/croissant_dish.h"
#include "levels/frame/step_rows.h"

namespace {

using namespace step_rows;
using namespace croissant_dish;

const StepData kFrame{
    setUp("crossiant_bg.png", 291, B::Shown, P::None, true, Off::Never),
    bar(10, kNext, 585, 590, false),
    {"crossiant_note.png", 6, xs(238), kSixY, 0, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStep("Croissant_Level2"), true, none},
    {open1(), close2(), once(3, "whoo_came.mp3"), looped(4, "add_powder.mp3"), looped(6, "pour1.mp3"), once(7, "yogurt.mp3"), stopAll()},
    noDrag,
    {ticking(TickGate::AtMost, 6, true), revealFirework, {}},
    StartHook::ToolEntry};


const StepRegistration registered{{Croissant_Level1::kName, "onCroissant_Level1", 6, 1, &Croissant_Level1::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> Croissant_Level1::createScene() { return createStepScene<Croissant_Level1>(); }

Croissant_Level1::Croissant_Level1() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

Croissant_Level1::~Croissant_Level1() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Croissant_Level1::addSprites() {}
