#include "levels/baconham/baconham_level1.h"

#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/baconham/baconham_dish.h"
#include "levels/frame/step_rows.h"

namespace {

using namespace step_rows;
using namespace baconham_dish;

const StepData kFrame{
    setUp(kPlainBackground, 319, B::Hidden, P::None, true, Off::Never),
    bar(11, kNext, 585, 580, false),
    {"bacon_note.png", 3, xs(250), kBaconY, 0, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStepInputOff("BaconHam_Level2", 22), true, none},
    {open1(), close2(), once(3, "whoo_came.mp3"), looped(5, "fry.mp3")},
    noDrag,
    {success(Burst::Particles, Voice::None), firework, {{5, Burst::HotOil}}},
    StartHook::StepsOwn};

const kitchen::StepSetUp kKitchen{0, true, {}, kitchen::PickerSwitch::None, {}};

const StepRegistration registered{{BaconHam_Level1::kName, "onBaconHam1", 2, 1, &BaconHam_Level1::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> BaconHam_Level1::createScene() { return createStepScene<BaconHam_Level1>(); }

BaconHam_Level1::BaconHam_Level1() : KitchenStep(kName, kFrame, kKitchen) {}

BaconHam_Level1::~BaconHam_Level1() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void BaconHam_Level1::addSprites() {}

// The pan, the bacon plate and the tongs slide in one after the other; then the hint and
// the input.
void BaconHam_Level1::runOwnStartHook() {
    engine::Sprite* hand = setUpHand;
    const engine::Vec2 point = shifted(270, 200);
    if (pan) pan->runAction(engine::moveTo(0.7f, shifted(173, 321)));
    if (baconPlate)
        baconPlate->runAction(engine::sequence(engine::delayTime(1.0f), engine::show(),
                                               engine::moveTo(0.7f, {shiftX + 700 * baseScale, baconPlate->getPositionY()})));
    if (tongs)
        tongs->runAction(engine::sequence(engine::delayTime(1.7f), engine::show(),
                                          engine::moveTo(0.7f, {shiftX + 975 * baseScale, tongs->getPositionY()}),
                                          engine::callFunc([this, hand, point] { ArrowMove(hand, point, 180, 2); }),
                                          engine::callFunc([this] { TouchStatus(true); })));
}

const kitchen::StoveRow BaconHam_Level1::kStove{kitchen::StovePlace::Centred, {319, 197}, kitchen::KnobDrive::TaskNumber, 0, 1, 4, 5, "handle_chair.mp3", nullptr};
