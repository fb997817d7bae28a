/*
 * Moves the step through three stages held in the Next button's tag: choosing, eating and leaving.
 * Picks from the scroller change the plate and sauce pictures, and once both kinds are picked the
 * Next button appears. The first press runs serve, which replaces the live dish with two stacked
 * snapshots and takes the photo; taps then bite into the upper snapshot. The press on the camera
 * sets the last tag and leads out to the photo screen. Touch handlers and onNextLevel both read
 * the tag, so it must change before anything that depends on the new stage.
 */
#include "levels/croissant/croissant_level5.h"

#include "app/admob_helper.h"
#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "app/screen_manager.h"
#include "app/step_registry.h"
#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "levels/croissant/croissant_dish.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/next_reveal.h"
#include "levels/kitchen/snapshot_erase.h"

namespace {

using scene_helpers::numbered;
using namespace step_rows;
using namespace croissant_dish;

const StepData kFrame{
    setUp("crossiant_bg.png", kNotShifted, B::Shown, P::None, true, Off::BeforeNote),
    bar(10, kNext, 585, 590, false, 1),
    {"crossiant_note.png", 6, xs(238), kSixY, kAllTicks, kAtOrigin},
    {G::NotesLayer, G::None, G::NotesLayer, G::NotesLayer},
    {kClick, NextPress::DishHandler, ownWay, true, none},
    {open1(), close2()},
    noDrag,
    {success(Burst::Stars, Voice::Always), revealSparkle, {}},
    StartHook::ToolEntry};

// The two ranges give the locked items of each list, with the category number last: four plates
// under category 1 and four sauces under category 2, the same numbers that PlateChange and
// SouceChange pass to unlockedPick.
const kitchen::StepSetUp kKitchen{0, false, {}, kitchen::PickerSwitch::CategoriesThenScroll, {{501, 504, 1}, {505, 508, 2}}};

const StepRegistration registered{{Croissant_Level5::kName, "onCroissant_Level5", 6, 5, &Croissant_Level5::createScene}};

constexpr int kBannerLayerTag = 500;  // the frame's banner layer
constexpr int kRevealNext = 15;
constexpr int kBiteDone = 5;
constexpr float kChoiceToNextSeconds = 1.5f;

}  // namespace

// Built once, on the first call, and shared from then on. The scroller's tables have room for
// three categories; with categoryCount at 2, the empty third row and the {0, 0} button position
// are fillers.
const ChoiceScrollerData& Croissant_Level5::servingChoices() {
    static const ChoiceScrollerData data = [] {
        ChoiceScrollerData d{
            {{{"BT_plate.png", "omalte_thumb%d.png", 8, 0.8f, 0.0f, 65, 825, 110, 880, video_lock::LockedList::CroissantPlates, 1.0f},
              {"BT_sauce.png", "sauce_thumb%d.png", 9, 0.8f, 0.0f, 60, 1020, 120, 1080, video_lock::LockedList::CroissantSauces, 1.0f},
              {}}},
            nullptr};
        d.layout.categoryPanelDesign = {73, 319};
        d.layout.listPanelDesign = {952, 319};
        d.layout.panelScale = 0.97f;
        d.layout.categoryCount = 2;
        d.layout.categoryButtonAt = {{{61, 286}, {61, 155}, {0, 0}}};
        return d;
    }();
    return data;
}

const bite_eating::LabelDrop& Croissant_Level5::labelDrop() {
    static const bite_eating::LabelDrop drop = bite_eating::hidingDrop("tap_to_eat.png", 1.5f);
    return drop;
}

std::shared_ptr<engine::Scene> Croissant_Level5::createScene() { return createStepScene<Croissant_Level5>(); }

Croissant_Level5::Croissant_Level5() : KitchenStep(kName, kFrame, kKitchen) {}

Croissant_Level5::~Croissant_Level5() = default;

// The table, the bite brush and the two snapshots go under the menu bar.
void Croissant_Level5::addBeforeMenuBar() {
    KitchenStep::addBeforeMenuBar();
    tableTop = kitchen::addPicture(*this, "crossiant_table.png", "tableTop", design(512, 164));
    // The table is stretched by separate factors for width and height, while the dishes use the
    // single baseScale and so keep their proportions.
    tableTop->setScale(scaleX, scaleY);
    eraseBrush = addBrush("eating.png", "eraseBrush");
    eraseBrush->setScale(1.2f * baseScale);
    eraseBrush->setPosition(snapshot_erase::kParked);
    emptyDishSnapshot = addScreenTexture("emptyDishSnapshot", 10);
    dishSnapshot = addScreenTexture("dishSnapshot", 10);
}

void Croissant_Level5::addSprites() {
    scroller.build(*this, servingChoices(),
                   {[this](engine::Node* sender) { PlateChange(sender); },
                    [this](engine::Node* sender) { SouceChange(sender); }, ChoiceScroller::PickHandler{}});
    const float b = baseScale;
    // The croissants are children of the plate and the sauce is a child of the bowl. A snapshot
    // therefore needs only the two parents, and hiding the children leaves an empty plate and
    // bowl.
    dishPlate = kitchen::addPicture(*this, "omalte_plate5.png", "dishPlate", design(417, 200), b);
    servedCroissants[0] = kitchen::addPicture(*dishPlate, "crossiant_roll6.png", "servedCroissants1", {163, 188}, 0.8f);
    servedCroissants[1] = kitchen::addPicture(*dishPlate, "crossiant_roll6.png", "servedCroissants2", {231, 129}, 0.8f);
    sauceBowl = kitchen::addPicture(*this, "sauce_bowl1.png", "sauceBowl", design(728, 224), b);
    saucePicture = kitchen::addPicture(*sauceBowl, "sauce_1.png", "saucePicture", kitchen::contentCentre(sauceBowl));
    sauceBowlFront = kitchen::addPicture(*sauceBowl, "sauce_bowl2.png", "sauceBowlFront", kitchen::contentCentre(sauceBowl));
}

void Croissant_Level5::ToolEntry() {
    phaseCount = 0;
    runAction(engine::sequence(engine::callFunc([this] { HandIndication(); })));
}

// Touch is turned on 0.3 seconds after the entry, through an action on this layer.
void Croissant_Level5::HandIndication() {
    runAction(engine::sequence(engine::delayTime(0.3f), engine::callFunc([this] { TouchStatus(true); })));
}

// --- choosing ---------------------------------------------------------------------------------

void Croissant_Level5::btnAction(engine::Node* sender) { scroller.btnAction(sender); }

void Croissant_Level5::PlateChange(engine::Node* sender) {
    // A result of 0 means there is no pick to apply, so the stored choice, the picture and the
    // count stay as they are. Item 3 would store 3 and show omalte_plate3.png.
    const int item = scroller.unlockedPick(1, sender);
    if (item == 0) return;
    gameState.SelectedPlate = item;
    dishPlate->setTexture(numbered("omalte_plate%d.png", item));
    chosen(plateChosen, dishPlate);
}

void Croissant_Level5::SouceChange(engine::Node* sender) {
    const int item = scroller.unlockedPick(2, sender);
    if (item == 0) return;
    gameState.SelectedSouce = item;
    saucePicture->setTexture(numbered("sauce_%d.png", item));
    chosen(sauceChosen, saucePicture);
}

// The burst on the changed picture (next frame); the first pick of each kind counts.
void Croissant_Level5::chosen(bool& kindChosen, engine::Sprite* changed) {
    const engine::Vec2 centre = kitchen::contentCentre(changed);
    runAction(engine::sequence(engine::callFunc([this, changed, centre] { DelayParticle(1, changed, centre); })));
    // Repeated picks of one kind change the picture but not the count. Picking plate 3, plate 5
    // and then sauce 2 gives phaseCount 1, 1 and 2, and the last one calls DoneAction. Both flags
    // stay set and DoneAction puts the count back to 0, so later picks cannot reach 2 and reveal
    // the button a second time.
    if (!kindChosen) {
        kindChosen = true;
        ++phaseCount;
    }
    if (phaseCount == 2) {
        phaseCount = 3;
        DoneAction();
    }
}

// Touch is off for the 1.5 seconds before the reveal and is turned on again by the callback given
// to showNextButton in DelayTask.
void Croissant_Level5::DoneAction() {
    phaseCount = 0;
    TouchStatus(false);
    runAction(engine::sequence(engine::delayTime(kChoiceToNextSeconds), engine::callFunc([this] { DelayTask(kRevealNext); })));
}

void Croissant_Level5::DelayTask(int code) {
    if (code == kRevealNext) showNextButton(*this, [this] { TouchStatus(true); }, false);
}

// --- the Next button: serve, then the camera ----------------------------------------------

void Croissant_Level5::onNextLevel(engine::Node*) {
    if (!nextButton) return;
    // A press acts on the current stage only. With the tag at kLeaving neither branch matches, so
    // tapping the camera again during its 0.4 second pulse does not start a second hand-over.
    if (nextButton->getTag() == kChoosing) {
        serve();
    } else if (nextButton->getTag() == kEating) {
        engine::audio().stopAllEffects();
        kitchen::playOnce(kCameraClick);
        nextButton->setTag(kLeaving);
        TouchStatus(false);
        nextButton->runAction(engine::sequence(engine::scaleTo(0.2f, 0.95f * baseScale), engine::scaleTo(0.2f, baseScale),
                                               engine::callFunc([this] { Next_Wait(1); })));
    }
}

// The panels slide off, the Next button becomes the hidden camera, the label drops in, and the
// dish is frozen for the bites and photographed.
void Croissant_Level5::serve() {
    engine::audio().stopAllEffects();
    kitchen::playOnce(kClick);
    // The panels wait one second and slide for another, so they are still on the screen when the
    // photo is taken further down. That is why GeneratingRenderTexture2 names them among the nodes
    // to leave out.
    scroller.categoryPanel->runAction(engine::sequence(engine::delayTime(1.0f), engine::moveTo(1.0f, design(-100, 309))));
    scroller.listPanel->runAction(engine::sequence(engine::delayTime(1.0f), engine::moveTo(1.0f, design(1852, 309))));
    // The new tag opens the eating stage for onTouchesBegan. The button is disabled and hidden
    // before its pictures change, so the camera does not show before enough bites are taken.
    nextButton->setTag(kEating);
    nextButton->setEnabled(false);
    nextButton->setVisible(false);
    nextButton->setNormalImage(kitchen::picture(kCamera));
    nextButton->setSelectedImage(kitchen::picture(kCamera));

    tapLabel = bite_eating::addLabel(*this, labelDrop(), dishPlate->getPositionX());
    TouchStatus(false);
    bite_eating::dropLabel(*this, tapLabel, dishPlate, labelDrop());

    // The ad and its layer go before the snapshots, since the photo captures the scene as it
    // stands at that moment.
    AdmobHelper::hideAd();
    removeChildByTag(kBannerLayerTag);
    // The bite snapshots come first and hide the live croissants and sauce; the photo then gets
    // the whole dish from the upper snapshot.
    GeneratingRenderTexture();
    GeneratingRenderTexture2();
}

// The whole dish above, the plate and the bowl without croissants and sauce below: a bite
// erases the upper one and uncovers the lower.
void Croissant_Level5::GeneratingRenderTexture() {
    const std::vector<engine::Node*> dish{background, tableTop, dishPlate, sauceBowl};
    // The hiding belongs between the two snapshots. Done earlier, the upper picture would already
    // lack the food; done later, the lower one would still contain it and a bite would uncover the
    // same dish.
    snapshot_erase::takeSnapshot(dishSnapshot, visibleSize, {dish, nullptr, [this] {
                                                                 for (engine::Sprite* croissant : servedCroissants)
                                                                     croissant->setVisible(false);
                                                                 saucePicture->setVisible(false);
                                                             }});
    snapshot_erase::takeSnapshot(emptyDishSnapshot, visibleSize, {dish, nullptr, nullptr});
}

// The scene as it shows, without the panels and the menu bar (the banner is gone, the camera
// hidden and the label still above the screen).
void Croissant_Level5::GeneratingRenderTexture2() {
    bite_eating::capturePhoto(*this, nullptr, {getParent()}, {menuBar, scroller.categoryPanel, scroller.listPanel});
}

// --- eating -------------------------------------------------------------------------------

void Croissant_Level5::followTouch(const engine::Touches& touches) {
    // front() needs at least one touch, so the callers test for an empty list first. One world
    // position is turned into both the layer's and the plate's coordinates.
    const engine::Vec2 world = touches.front()->getLocation();
    touchPoint = convertToNodeSpace(world);
    plateTouchPoint = dishPlate->convertToNodeSpace(world);
}

void Croissant_Level5::onTouchesBegan(const engine::Touches& touches) {
    if (touches.empty()) return;
    followTouch(touches);
    // The points are updated in every stage, but a bite is taken only while eating. Taps during
    // the choosing or after the camera press end here.
    if (!nextButton || nextButton->getTag() != kEating) return;
    bite_eating::TapBite bite;
    bite.dishAreas = {dishPlate, servedCroissants[0], saucePicture};
    bite.stamp = eraseBrush;
    bite.texture = dishSnapshot;
    bite.delayedVoice = [this] { DelayTask(kBiteDone); };
    bite.notesGuard = false;
    bite.bitesForCamera = kBitesForCamera;
    // The bite description is a local rebuilt for each tap, so the state that must last,
    // cameraShown and biteCount, lives in the step and is handed over from there.
    bite.cameraShown = &cameraShown;
    bite_eating::tapBite(*this, bite, touchPoint, biteCount);
}

void Croissant_Level5::onTouchesMoved(const engine::Touches& touches) {
    if (!touches.empty()) followTouch(touches);
}

void Croissant_Level5::onTouchesEnded(const engine::Touches& touches) {
    if (touches.empty()) return;
    followTouch(touches);
    kitchen::logPoint("Move", touchPoint);
    kitchen::logPoint("temploc loc", plateTouchPoint);
}

// The photo screen just after the hand-over; the photo was written at the serving.
void Croissant_Level5::leaveOwnWay(int) {
    // The screen change waits for the scheduler instead of running inside the hand-over call, and
    // it does not depend on the argument.
    scheduleOnce([](float) { ScreenManager::onPhoto(); }, 0.001f, "WaitToSaveFile");
}
