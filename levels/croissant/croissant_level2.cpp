#include "levels/croissant/croissant_level2.h"

#include "app/step_registry.h"
#include "levels/croissant/croissant_dish.h"
#include "levels/frame/step_rows.h"

namespace {

using namespace step_rows;
using namespace croissant_dish;

const StepData kFrame{
    setUp("crossiant_bg.png", 510, B::Hidden, P::ChartBoost, true, Off::AfterNote, "isCroissantPlayed"),
    bar(10, kNext, 585, 590, false),
    {"crossiant_note.png", 6, xs(238), kSixY, kAllTicks, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStepInputOff("Croissant_Level3"), true, none},
    {open1(), close2(), once(3, "whoo_came.mp3"), looped(4, "add_powder.mp3"), once(8, "maker_knife_cut.mp3"), stopAll()},
    {"roll_dough.mp3", 3.16f},
    {success(Burst::Sparkle, Voice::Always, true), revealFirework, {}},
    StartHook::ToolEntry};


const StepRegistration registered{{Croissant_Level2::kName, "onCroissant_Level2", 6, 2, &Croissant_Level2::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> Croissant_Level2::createScene() { return createStepScene<Croissant_Level2>(); }

Croissant_Level2::Croissant_Level2() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

Croissant_Level2::~Croissant_Level2() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Croissant_Level2::addSprites() {}
