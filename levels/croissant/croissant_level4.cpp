#include "levels/croissant/croissant_level4.h"

#include "app/step_registry.h"
#include "levels/croissant/croissant_dish.h"
#include "levels/frame/step_rows.h"

namespace {

using namespace step_rows;
using namespace croissant_dish;

const StepData kFrame{
    setUp("crossiant_bg.png", 701, B::Hidden, P::Admob, true, Off::BeforeNote),
    bar(10, kNext, 585, 590, false),
    {"crossiant_note.png", 6, xs(238), kSixY, kAllTicks, kAtOrigin},
    {G::NotesLayer, G::None, G::NotesLayer, G::NotesLayer},
    {kClick, NextPress::NextWait1, openStepInputOff("Croissant_Level5"), true, none},
    {open1(), close2(), stopAll()},
    noDrag,
    {success(Burst::Stars, Voice::Always), revealSparkle, {}},
    StartHook::ToolEntry};


const StepRegistration registered{{Croissant_Level4::kName, "onCroissant_Level4", 6, 4, &Croissant_Level4::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> Croissant_Level4::createScene() { return createStepScene<Croissant_Level4>(); }

Croissant_Level4::Croissant_Level4() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

Croissant_Level4::~Croissant_Level4() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Croissant_Level4::addSprites() {}
