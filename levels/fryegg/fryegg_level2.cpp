/*
 * Shows the finished fried egg on a plate and lets the player eat it by tapping, then takes a dish
 * photo. addSprites() stacks two equal plates, the upper one carrying egg, grains and bacon. It
 * has to come before startKitchen(), whose snapshot is drawn from that upper plate before the
 * plate is hidden. Each touch start hands the dish, stamp and texture to bite_eating::tapBite().
 * The photo briefly brings back the untouched group, so bites never show in it.
 */
#include "levels/fryegg/fryegg_level2.h"

#include "app/screen_manager.h"
#include "app/step_registry.h"
#include "levels/frame/step_rows.h"
#include "levels/fryegg/fryegg_dish.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/snapshot_erase.h"

namespace {

using namespace step_rows;
using namespace fryegg_dish;
using kitchen::addPicture;
using kitchen::brush;
using kitchen::contentCentre;
using kitchen::renderTexture;

const StepData kFrame{
    setUp(kPlainBackground, kNotShifted, B::Shown, P::Admob, false, Off::Never),
    bar(15, kCamera, 585, kNoIngredients, true),
    {"eggbacon_note.png", 8, xs(103), kFryEgg2Y, 0, {68, 580}},
    {G::None, G::None, G::None, G::None},
    {kCameraClick, NextPress::DishPhoto, none, false, none},
    {open1(), close2()},
    noDrag,
    {nothing1, revealFirework, {}},
    StartHook::None};

// startKitchen() finds the stamp and the texture by these two names, so a name changed here must
// change there too.
const kitchen::StepSetUp kKitchen{0, false, {brush("biteStamp", "eating.png"), renderTexture("snapshotTexture")}, kitchen::PickerSwitch::None, {}};

const StepRegistration registered{{FryEgg_Level2::kName, "onFryEgg2", 4, 2, &FryEgg_Level2::createScene, 1.0f}};

constexpr float kPlateScale = 1.4f;
// Multiplied by the scale of the plate that holds the strips: 0.45 * 1.4 gives 0.63 of baseScale
// on screen.
constexpr float kStripScale = 0.45f;
// In the plate group's own coordinates. Both strips share this point and cross because they are
// turned 15 and -15 degrees.
const engine::Vec2 kStripsAt{123, 45};

}  // namespace

std::shared_ptr<engine::Scene> FryEgg_Level2::createScene() { return createStepScene<FryEgg_Level2>(); }

FryEgg_Level2::FryEgg_Level2() : KitchenStep(kName, kFrame, kKitchen) {}

FryEgg_Level2::~FryEgg_Level2() = default;

// Built on the first call and then shared, so that creating the label and dropping it work from
// the same values.
const bite_eating::LabelDrop& FryEgg_Level2::labelDrop() {
    static const bite_eating::LabelDrop drop = bite_eating::slowDrop("tap_to_eat.png", 200, 220, 180, 12);
    return drop;
}

void FryEgg_Level2::addSprites() {
    const float plateScale = kPlateScale * baseScale;
    // The bare plate has the same picture, place and scale as plateGroup and is added first, so it
    // lies exactly under the food and is what remains once plateGroup is hidden.
    underPlate = addPicture(*this, "egg_screen2_plate.png", "underPlate", design(512, 202), plateScale);
    plateGroup = addPicture(*this, "egg_screen2_plate.png", "plateGroup", underPlate->getPosition(), plateScale);
    const engine::Vec2 middle = contentCentre(plateGroup);
    plateEgg = addPicture(*plateGroup, mouldPicture("egg_screen2_shape%d_5.png"), "plateEgg",
                          {middle.x, middle.y + eggLiftOnPlate(chosenMould())});
    addPicture(*plateEgg, "egg_screen2_salt2.png", "saltGrains", contentCentre(plateEgg));
    addPicture(*plateEgg, "egg_screen2_pepper2.png", "pepperGrains", contentCentre(plateEgg));
    const float turns[2] = {15, -15};
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* strip = addPicture(*plateGroup, "bacon_fry_6.png", "baconStrips" + std::to_string(i + 1), kStripsAt,
                                           kStripScale, 1);
        strip->setRotation(turns[i]);
    }
    tapToEatLabel = bite_eating::addLabel(*this, labelDrop(), plateGroup->getPositionX());
    TouchStatus(false);
    bite_eating::dropLabel(*this, tapToEatLabel, plateGroup, labelDrop());
}

// The set-up has made the bite stamp and the snapshot texture; the snapshot is taken at once.
void FryEgg_Level2::startKitchen() {
    // The cast gives null if the child is absent or of another type; the stamp is set up only when
    // it was found.
    biteStamp = dynamic_cast<engine::Sprite*>(getChildByName("biteStamp"));
    snapshotTexture = dynamic_cast<engine::RenderTexture*>(getChildByName("snapshotTexture"));
    if (biteStamp) {
        biteStamp->setScale(1.2f * baseScale);
        biteStamp->setPosition(snapshot_erase::kParked);
    }
    GeneratingRenderTexture();
}

// From now on the player sees the snapshot over the bare plate.
void FryEgg_Level2::GeneratingRenderTexture() {
    // Hiding the group is left to the callback: hidden before the capture, the food would be
    // absent from the snapshot.
    snapshot_erase::takeSnapshot(snapshotTexture, visibleSize,
                                 {{background, plateGroup}, nullptr, [this] { plateGroup->setVisible(false); }});
}

// The whole plate, uneaten, with the title: only in the photo, never on screen.
void FryEgg_Level2::GeneratingRenderTexture2() {
    engine::Sprite* plate = plateGroup;
    bite_eating::takeCameraPhoto(
        *this, {plate}, [plate] { plate->setVisible(true); }, [plate] { plate->setVisible(false); }, [this] { DelayTask(1); });
}

void FryEgg_Level2::DelayTask(int stage) {
    // Stage 1 follows the finished photo. Stage 5 reads biteCount when it runs, not when the tap
    // was made.
    if (stage == 1) ScreenManager::onPhoto();
    if (stage == 5) bite_eating::playBiteVoice(biteCount);
}

void FryEgg_Level2::onTouchesBegan(const engine::Touches& touches) {
    if (touches.empty()) return;
    touchPoint = kitchen::firstTouchIn(this, touches);
    bite_eating::TapBite bite;
    bite.dishAreas = {plateGroup};  // hidden, it keeps its place and size
    bite.label = tapToEatLabel;
    bite.stamp = biteStamp;
    bite.texture = snapshotTexture;
    bite.delayedVoice = [this] { DelayTask(5); };
    bite.notesGuard = false;
    bite_eating::tapBite(*this, bite, touchPoint, biteCount);
}

// Moving only updates touchPoint; bites start in onTouchesBegan() alone, so dragging across the
// plate eats nothing.
void FryEgg_Level2::onTouchesMoved(const engine::Touches& touches) {
    if (!touches.empty()) touchPoint = kitchen::firstTouchIn(this, touches);
}

void FryEgg_Level2::onTouchesEnded(const engine::Touches& touches) {
    if (touches.empty()) return;
    touchPoint = kitchen::firstTouchIn(this, touches);
    kitchen::logPoint("Move", touchPoint);
}
