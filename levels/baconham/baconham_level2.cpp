#include "levels/baconham/baconham_level2.h"

#include "app/step_registry.h"
#include "engine/action.h"
#include "levels/baconham/baconham_dish.h"
#include "levels/frame/step_rows.h"

namespace {

using namespace step_rows;
using namespace baconham_dish;
using kitchen::brush;
using kitchen::renderTexture;

const StepData kFrame{
    setUp("breakfast_ham_bg.png", 319, B::Hidden, P::ChartBoost, true, Off::Never),
    bar(11, kNext, 585, 580, false),
    {"bacon_note.png", 3, xs(250), kBaconY, ticks({0}), kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, openStep("BaconHam_Level3"), true, none},
    {open1(), close2(), once(3, "whoo_came.mp3"), looped(5, "fry.mp3")},
    soapDrag,
    {success(Burst::Particles, Voice::None, true), firework, {{5, Burst::HotOil}}},
    StartHook::StepsOwn};

const kitchen::StepSetUp kKitchen{0, true, {brush("eraseBrush", "egg_screen2_butter_pan2.png"), renderTexture("snapshotTexture")}, kitchen::PickerSwitch::None, {}};

const StepRegistration registered{{BaconHam_Level2::kName, "onBaconHam2", 2, 2, &BaconHam_Level2::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> BaconHam_Level2::createScene() { return createStepScene<BaconHam_Level2>(); }

BaconHam_Level2::BaconHam_Level2() : KitchenStep(kName, kFrame, kKitchen) {}

BaconHam_Level2::~BaconHam_Level2() = default;

// The kitchen: the dish's sprites, touch handlers and tasks come with the dish.
void BaconHam_Level2::addSprites() {}

// The pan and the butter plate slide in; then the hint and the input.
void BaconHam_Level2::runOwnStartHook() {
    engine::Sprite* hand = setUpHand;
    const engine::Vec2 point = shifted(270, 200);
    if (pan) {
        pan->runAction(engine::moveTo(0.7f, shifted(173, 321)));
        pan->runAction(engine::sequence(engine::delayTime(0.7f), engine::moveTo(0.7f, shifted(173, 321)),
                                        engine::callFunc([this, hand, point] { ArrowMove(hand, point, 180, 2); }),
                                        engine::callFunc([this] { TouchStatus(true); })));
    }
    if (butterPlate)
        butterPlate->runAction(engine::moveTo(0.7f, {shiftX + 770 * baseScale, butterPlate->getPositionY()}));
}

const kitchen::StoveRow BaconHam_Level2::kStove{kitchen::StovePlace::Centred, {319, 197}, kitchen::KnobDrive::TaskNumber, 0, 1, 6, 7, "handle_chair.mp3", nullptr};
