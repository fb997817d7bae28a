#include "levels/cornflakes/cornflakes_level2.h"

#include "app/step_registry.h"
#include "levels/cornflakes/cornflakes_dish.h"
#include "levels/frame/step_rows.h"

namespace {

using namespace step_rows;
using namespace cornflakes_dish;
using kitchen::brush;
using kitchen::renderTexture;

const StepData kFrame{
    setUp(kPlainBackground, 319, B::Hidden, P::ChartBoost, true, Off::AfterNote),
    bar(12, kCamera, 585, 590, true),
    {"corn_flakes_note.png", 4, kCornX, kCornY, ticks({1, 2, 3}), kAtOrigin},
    guardedByNotes,
    {kCameraClick, NextPress::NextWait1, dishPhotoFade, true, none},
    {open1(), close2(), looped(3, "put_sugar.mp3"), stopAll()},
    noDrag,
    {ticking(TickGate::Equal, 2), revealFirework, {}},
    StartHook::ToolEntry};

const kitchen::StepSetUp kKitchen{508, false, {brush("biteMasks", "chocolate_screen2_eat%d.png", 9), renderTexture("snapshotTexture")}, kitchen::PickerSwitch::None, {}};

const StepRegistration registered{{CornFlakes_Level2::kName, "onCornFlaksLevel2", 3, 2, &CornFlakes_Level2::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> CornFlakes_Level2::createScene() { return createStepScene<CornFlakes_Level2>(); }

CornFlakes_Level2::CornFlakes_Level2() : KitchenStep(kName, kFrame, kKitchen) {}

CornFlakes_Level2::~CornFlakes_Level2() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void CornFlakes_Level2::addSprites() {}

const kitchen::HandOverRow CornFlakes_Level2::kHandOver{{428, 381}, {298, 427}, 20, true, false};
