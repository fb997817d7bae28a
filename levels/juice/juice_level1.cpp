#include "levels/juice/juice_level1.h"

#include "app/step_registry.h"
#include "levels/frame/step_rows.h"
#include "levels/juice/juice_dish.h"

namespace {

using namespace step_rows;
using namespace juice_dish;

const StepData kFrame{
    setUp(kPlainBackground, 512, B::Hidden, P::None, true, Off::Never),
    bar(10, kNext, 585, 580, true),
    {"juice_note.png", 2, xs(263), kJuiceY, 0, kAtOrigin},
    {G::None, G::None, G::NotesLayer, G::None},
    {kClick, NextPress::NextWait3, none, true, openStep("Juice_Level2")},
    {once(1, "playSound.mp3"), close2(), {6, "maker_knife_cut.mp3", true, 0.4f}, stopAllMusicBack()},
    noDrag,
    {nothing1, firework, {}},
    StartHook::StepsOwn};

const kitchen::StepSetUp kKitchen{0, false, {}, kitchen::PickerSwitch::ScrollThenItems, {{61, 64, 1}}};

const StepRegistration registered{{Juice_Level1::kName, "onjuice1", 5, 1, &Juice_Level1::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> Juice_Level1::createScene() { return createStepScene<Juice_Level1>(); }

Juice_Level1::Juice_Level1() : KitchenStep(kName, kFrame, kKitchen) {}

Juice_Level1::~Juice_Level1() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void Juice_Level1::addSprites() {}
