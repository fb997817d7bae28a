/*
 * Shows the finished dish, photographs it and lets the player eat it. The timeline begun in
 * startKitchen has a fixed order: the window snapshot, a second cut in it, the table snapshot that
 * includes it, the photo and the label. From then on the omelet on screen is the one in
 * tableRenderTexture, and a tap is handed to bite_eating::tapBite with the touch point and
 * biteCount.
 */
#include "levels/omelet/omelet_level5.h"

#include <cstdio>
#include <string>

#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "app/step_registry.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/snapshot_erase.h"
#include "levels/omelet/omelet_dish.h"
#include "levels/omelet/omelet_level4.h"

namespace {

using scene_helpers::numbered;


using namespace step_rows;
using namespace omelet_dish;
using kitchen::brush;
using kitchen::renderTexture;

const StepData kFrame{
    setUp(kPlainBackground, kNotShifted, B::Hidden, P::None, false, Off::WithoutNote),
    bar(15, kNext, 595, 590, true),
    {"omelete_note.png", 5, xs(246), kOmeletY, kAllTicks, kAtOrigin},
    guardedByNotes,
    {kClick, NextPress::NextWait1, dishPhotoFade, false, none},
    {open1(), close2()},
    noDrag,
    {nothing1, revealFirework, {}},
    StartHook::None};

// startKitchen looks these four up by name, so a name changed here must be changed there too.
const kitchen::StepSetUp kKitchen{0, false, {brush("omeletBrush", "omalte_final_omeletbrush.png"), renderTexture("windowTexture"), brush("biteStamp", "eating.png"), renderTexture("tableRenderTexture", 12)}, kitchen::PickerSwitch::None, {}};

const StepRegistration registered{{Omelet_Level5::kName, "onOmeletLevel5", 1, 5, &Omelet_Level5::createScene}};

}  // namespace

std::shared_ptr<engine::Scene> Omelet_Level5::createScene() { return createStepScene<Omelet_Level5>(); }

Omelet_Level5::Omelet_Level5() : KitchenStep(kName, kFrame, kKitchen) {}

Omelet_Level5::~Omelet_Level5() = default;

// One set of numbers serves both adding the label and dropping it, so the two calls agree.
const bite_eating::LabelDrop& Omelet_Level5::labelDrop() {
    static const bite_eating::LabelDrop drop = bite_eating::slowDrop("tap_to_eat.png", 150, 170, 130, 15);
    return drop;
}

void Omelet_Level5::addSprites() {
    const float b = baseScale;
    // The picks of step 4 arrive through gameState: a SelectedPlate of 3 loads omalte_plate3.png.
    plate = kitchen::addPicture(*this, numbered("omalte_plate%d.png", gameState.SelectedPlate), "plate", design(512, 193), b, 0);
    engine::SpritePtr omelet = Omelet_Level4::decoratedOmelet(b);
    omelet->setName("omeletPicture");
    omelet->setPosition(design(493, 209));
    addChild(omelet, 0);
    omeletPicture = omelet.get();
    // The draw orders stack the table: omelet 0, its front 11, glass and spoon 13, and the crumbs
    // of a bite 14, above them all.
    omeletFront = kitchen::addPicture(*this, "omalte_final_omlate_front.png", "omeletFront", design(461, 209), b, 11);
    glass = kitchen::addPicture(*this, numbered("omalte_glass_%d.png", gameState.SelectedGlass), "glass", design(777, 339), b, 13);
    spoon = kitchen::addPicture(*this, numbered("omalte_spoon%d.png", gameState.SelectedSpoon), "spoon", design(384, 203), b, 13);
    tapToEatLabel = bite_eating::addLabel(*this, labelDrop(), plate->getPositionX());
    // Touches go off here so that no bite is taken before the table snapshot exists.
    TouchStatus(false);
}

// The set-up has made the brushes and the two render textures (levels/kitchen/step_setup.h);
// here they take their places, then the timeline starts.
void Omelet_Level5::startKitchen() {
    // dynamic_cast gives null for a missing child or one of another type, hence the tests before
    // the brush and the stamp are used.
    omeletBrush = dynamic_cast<engine::Sprite*>(getChildByName("omeletBrush"));
    windowTexture = dynamic_cast<engine::RenderTexture*>(getChildByName("windowTexture"));
    biteStamp = dynamic_cast<engine::Sprite*>(getChildByName("biteStamp"));
    tableRenderTexture = dynamic_cast<engine::RenderTexture*>(getChildByName("tableRenderTexture"));
    if (omeletBrush) {
        omeletBrush->setScale(baseScale);
        // The same place as the omelet in addSprites, so the hole is cut right over it.
        omeletBrush->setPosition(design(493, 209));
    }
    if (biteStamp) {
        biteStamp->setScale(static_cast<float>(1.2 * static_cast<double>(baseScale)));
        biteStamp->setPosition(snapshot_erase::kParked);
    }
    // The order matters: the second cut works on the first snapshot, and the table snapshot needs
    // the finished window.
    scheduleOnce([this](float) { GeneratingRenderTexture(); }, 0.1f, "GeneratingRenderTexture");
    scheduleOnce([this](float) { drawTextureRendering(); }, 0.2f, "drawTextureRendering");
    scheduleOnce([this](float) { ToolEntry(); }, 0.3f, "ToolEntry");
}

// The table without the omelet, with an omelet-shaped hole: the brush is drawn with its own
// erase blend and no colour mask, so the hole is transparent black.
void Omelet_Level5::GeneratingRenderTexture() {
    // The brush stands last in the list because it has to cut through the background and the plate
    // drawn before it.
    snapshot_erase::takeSnapshot(windowTexture, visibleSize, {{background, plate, omeletBrush}, nullptr, nullptr});
}

// The same shape 19 design units to the right, alpha only: the window is the union of both.
void Omelet_Level5::drawTextureRendering() {
    snapshot_erase::eraseAt(windowTexture, omeletBrush, design(512, 209));
}

void Omelet_Level5::ToolEntry() {
    scheduleOnce([this](float) { GeneratingRenderTexture1(); }, 0.0f, "GeneratingRenderTexture1");
}

// The laid table as it shows on screen (the window lies under the omelet's front, the glass
// and the spoon), kept as the bitten picture and saved as the dish photo before any bite.
void Omelet_Level5::GeneratingRenderTexture1() {
    // The window is painted over the omelet, so the omelet shows through the hole, with its front,
    // the glass and the spoon on top. The callback hides the live window, omelet and front: their
    // image is in the texture now, and a bite taken out of it would otherwise uncover them whole.
    snapshot_erase::takeSnapshot(tableRenderTexture, visibleSize,
                                 {{background, plate, omeletPicture, windowTexture, omeletFront, glass, spoon},
                                  nullptr,
                                  [this] {
                                      if (windowTexture) windowTexture->setVisible(false);
                                      omeletPicture->setVisible(false);
                                      omeletFront->setVisible(false);
                                  }});
    if (tableRenderTexture) bite_eating::savePhoto(*tableRenderTexture);
    scheduleOnce([this](float) { TapToEat(); }, 0.1f, "TapToEat");
}

void Omelet_Level5::TapToEat() { bite_eating::dropLabel(*this, tapToEatLabel, plate, labelDrop()); }

void Omelet_Level5::DelayTask(int stage) {
    // Answers the 5 sent by the delayedVoice callback in onTouchesBegan; other stages do nothing.
    // The count is read when the voice is due, not at the tap.
    if (stage == 5) bite_eating::playBiteVoice(biteCount);
}

// Needs a non-empty list, as front() on an empty one is undefined; the three touch handlers test
// for that first.
void Omelet_Level5::followTouch(const engine::Touches& touches) {
    const engine::Vec2 world = touches.front()->getLocation();
    touchPoint = convertToNodeSpace(world);
    omeletTouchPoint = omeletPicture->convertToNodeSpace(world);
}

void Omelet_Level5::onTouchesBegan(const engine::Touches& touches) {
    if (touches.empty()) return;
    followTouch(touches);
    bite_eating::TapBite bite;
    bite.dishAreas = {omeletBrush};
    bite.label = tapToEatLabel;
    bite.stamp = biteStamp;
    bite.texture = tableRenderTexture;
    bite.delayedVoice = [this] { DelayTask(5); };
    bite.crumbsDrawOrder = 14;
    bite.notesGuard = true;
    bite_eating::tapBite(*this, bite, touchPoint, biteCount);
}

void Omelet_Level5::onTouchesMoved(const engine::Touches& touches) {
    if (!touches.empty()) followTouch(touches);
}

// A release takes no bite; it updates the touch points and logs them in the step's and the
// omelet's coordinates.
void Omelet_Level5::onTouchesEnded(const engine::Touches& touches) {
    if (touches.empty()) return;
    followTouch(touches);
    kitchen::logPoint("Move", touchPoint);
    kitchen::logPoint("temploc loc", omeletTouchPoint);
}
