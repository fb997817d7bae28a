#include "levels/cornflakes/cornflakes_level1.h"

#include "app/step_registry.h"
#include "levels/cornflakes/cornflakes_dish.h"
#include "levels/frame/step_rows.h"

namespace {

using namespace step_rows;
using namespace cornflakes_dish;
using kitchen::brush;
using kitchen::renderTexture;

const StepData kFrame{
    setUp(kPlainBackground, 319, B::Hidden, P::None, true, Off::AfterNote),
    bar(12, kNext, 585, 590, true),
    {"corn_flakes_note.png", 4, kCornX, kCornY, 0, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStepInputOff("CornFlakes_Level2", 32), true, none},
    {open1(), close2(), looped(3, "pour1.mp3"), looped(4, "put_sugar.mp3"), looped(5, "take_sugar.mp3"), looped(6, "rubbing_soap.mp3"), once(7, "whoo_came.mp3"), once(9, "rubbing_soap.mp3"), stopAll()},
    noDrag,
    {ticking(TickGate::AtMost, 4), revealFirework, {}},
    StartHook::ToolEntry};

const kitchen::StepSetUp kKitchen{669, false, {brush("eraseBrush", "web_close.png"), renderTexture("snapshotTexture")}, kitchen::PickerSwitch::None, {}};

const StepRegistration registered{{CornFlakes_Level1::kName, "onCornFlaksLevel1", 3, 1, &CornFlakes_Level1::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> CornFlakes_Level1::createScene() { return createStepScene<CornFlakes_Level1>(); }

CornFlakes_Level1::CornFlakes_Level1() : KitchenStep(kName, kFrame, kKitchen) {}

CornFlakes_Level1::~CornFlakes_Level1() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void CornFlakes_Level1::addSprites() {}

const kitchen::HandOverRow CornFlakes_Level1::kHandOver{{316, 434}, {312, 518}, 15, true, false};

const kitchen::StirRow CornFlakes_Level1::kStir{"chocolate_screen1_spoon1.png", "chocolate_screen1_spoon.png", 189, 519, 307, 650, {310, 316},
         0.5f, 5, engine::GridSize(20, 20), 10.0f, 10, 10.0f, 6, false, 255,
         {{5, "chocolate_screen1_ani2.png"}, {10, "chocolate_screen1_ani3.png"}, {15, "chocolate_screen1_ani4.png"},
          {20, "chocolate_screen1_ani5.png"}},
         20, false, {2404, 392}, 0.7f, {390, 392}};

const kitchen::StoveRow CornFlakes_Level1::kStove{kitchen::StovePlace::Plain, {319, 201}, kitchen::KnobDrive::OwnState, -1, -1, -1, -1, "handle_chair.mp3", "gas_burning.mp3"};

const kitchen::CookTimerRow CornFlakes_Level1::kCookTimer{"BackCorn", 10, {{5, "chocolate_screen1_ani6.png"}, {10, "chocolate_screen1_ani7.png"}}, false};
