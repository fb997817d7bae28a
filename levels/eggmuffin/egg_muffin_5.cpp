/*
 * Lets the player eat the dish by rubbing holes in a picture of it. Set-up lays out the plate and
 * the sauce bowl, and startKitchen then draws them into a screen-sized snapshot, hides the live
 * muffin and sauce, and covers the scene with that snapshot. From then on each tap that hits moves
 * the brush and erases through to the empty dishes below. The bite count picks the voice and
 * decides when the camera button appears; its press goes through the frame's Next flow to
 * leaveOwnWay.
 */
#include "levels/eggmuffin/egg_muffin_5.h"

#include <string>

#include "app/step_registry.h"
#include "engine/action.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "levels/eggmuffin/eggmuffin_dish.h"
#include "levels/frame/step_rows.h"
#include "levels/kitchen/bite_eating.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/next_reveal.h"
#include "levels/kitchen/snapshot_erase.h"
#include "levels/kitchen/stir_gates.h"

namespace {

using kitchen::addPicture;

using namespace step_rows;
using namespace eggmuffin_dish;

// StartHook::StepsOwn sends the frame to runOwnStartHook instead of ToolEntry, since no tool
// slides in here.
const StepData kFrame{
    setUp("crossiant_bg.png", kNotShifted, B::Shown, P::None, false, Off::Never),
    bar(14, kCamera, 585, 590, false),
    {"egg_muffin_note.png", 6, xs(275), kSixY, kAllTicks, kAtOrigin},
    {G::NotesLayer, G::None, G::NotesLayer, G::None},
    {kCameraClick, NextPress::NextWait1, ownWay, false, none},
    {open1(), close2()},
    noDrag,
    {nothing1, firework, {}},
    StartHook::StepsOwn};

const StepRegistration registered{{Egg_Muffin_5::kName, "onEgg_Muffin_5", 7, 5, &Egg_Muffin_5::createScene}};

constexpr int kLeavingTag = 3;
constexpr int kSauces = 9;

}  // namespace

std::shared_ptr<engine::Scene> Egg_Muffin_5::createScene() { return createStepScene<Egg_Muffin_5>(); }

Egg_Muffin_5::Egg_Muffin_5() : KitchenStep(kName, kFrame, kitchen::plainSetUp()) {}

Egg_Muffin_5::~Egg_Muffin_5() = default;

void Egg_Muffin_5::addBeforeMenuBar() {
    KitchenStep::addBeforeMenuBar();
    tableTop = addPicture(*this, "crossiant_table1.png", "tableTop", design(512, 275));
    tableTop->setScale(scaleX, scaleY);
    eraseBrush = addBrush("eating.png", "eraseBrush");
    // The brush waits at the parked position until the first bite moves it.
    eraseBrush->setPosition(snapshot_erase::kParked);
    eraseBrush->setScale(2 * baseScale);
    dishSnapshot = addScreenTexture("dishSnapshot", 10);
}

void Egg_Muffin_5::addSprites() {
    dishPlate = addPicture(*this, "EM_screen3_plate.png", "dishPlate", design(401, 277), baseScale, 0);
    // A child of the plate, so its position and its bounding box are in the plate's coordinates;
    // the tap test has to convert the touch before comparing.
    servedMuffin = addPicture(*dishPlate, "EM_screen4_egg_muffin1.png", "servedMuffin", {286, 187}, 1, 3);
    sauceBowl = addPicture(*this, "sauce_bowl1.png", "sauceBowl", design(800, 291), baseScale, 0);
    // Drawn from the engine's seeded source, once per entry into the step.
    sauceNumber = static_cast<int>(engine::random().next() % kSauces) + 1;
    // The remainder is 0 to 8, so adding 1 gives 1 to 9: a draw of 17 leaves 8 and shows
    // "sauce_9.png". The sauce has order 0 and the bowl's front order 1, so the front overlaps the
    // sauce.
    saucePicture = addPicture(*sauceBowl, "sauce_" + std::to_string(sauceNumber) + ".png", "saucePicture",
                              kitchen::contentCentre(sauceBowl), 1, 0);
    sauceBowlFront = addPicture(*sauceBowl, "sauce_bowl2.png", "sauceBowlFront", kitchen::contentCentre(sauceBowl), 1, 1);
}

void Egg_Muffin_5::startKitchen() {
    // The snapshot comes first, so the photo is saved before the label exists.
    GeneratingRenderTexture();
    DelayTask(1);
}

// Input back on a second after the first popup closed.
void Egg_Muffin_5::runOwnStartHook() {
    runAction(engine::sequence(engine::delayTime(1.0f), engine::callFunc([this] { TouchStatus(true); })));
}

// The snapshot holds the background, the table, the plate with the muffin and the bowl with the
// sauce; the photo is that snapshot, saved before the scene runs. Bites uncover the live plate
// and bowl, without muffin and sauce, underneath.
void Egg_Muffin_5::GeneratingRenderTexture() {
    // Without a snapshot nothing is hidden or saved, and the whole dish stays in view.
    if (!dishSnapshot) return;
    snapshot_erase::takeSnapshot(dishSnapshot, visibleSize,
                                 {{background, tableTop, dishPlate, sauceBowl}, {}, [this] {
                                      // The tap test asks only for the bounding box, not for
                                      // visibility, so the hidden muffin still takes bites.
                                      servedMuffin->setVisible(false);
                                      saucePicture->setVisible(false);
                                  }});
    // Above the live plate and bowl at 0 and below the tap-to-eat label at 12.
    dishSnapshot->setLocalZOrder(11);
    bite_eating::savePhoto(*dishSnapshot);
}

void Egg_Muffin_5::DelayTask(int code) {
    if (code == 5) {
        bite_eating::playBiteVoice(biteCount);
        return;
    }
    if (code != 1) return;
    const engine::Vec2 plate = dishPlate->getPosition();
    tapLabel = addPicture(*this, "tap_to_eat.png", "tapToEatLabel", {plate.x, 1000 * scaleY}, baseScale, 12);
    TouchStatus(false);
    auto above = [&](float y) { return engine::Vec2(plate.x, plate.y + y * scaleY); };
    // The label drops to 200 above the plate, swings to 220 and 180, and settles at 200. Input
    // comes back when it hides, after 1.5 + 3 * 0.75 = 3.75 s.
    tapLabel->runAction(engine::sequence(engine::moveTo(1.5f, above(200)), engine::moveTo(0.75f, above(220)),
                                         engine::moveTo(0.75f, above(180)), engine::moveTo(0.75f, above(200)),
                                         engine::hide(), engine::callFunc([this] { TouchStatus(true); })));
}

void Egg_Muffin_5::drawTextureRendering() { snapshot_erase::erase(dishSnapshot, eraseBrush); }

// Any tap on the muffin or the sauce bowl bites while touches are on.
void Egg_Muffin_5::onTouchesBegan(const engine::Touches& touches) {
    touchPoint = kitchen::firstTouchIn(this, touches);
    kitchen::logPoint("began", touchPoint);
    const engine::Vec2 onPlate = dishPlate->convertToNodeSpace(touchPoint);
    kitchen::logPoint("nodePlate", onPlate);
    if (!servedMuffin->getBoundingBox().containsPoint(onPlate) && !sauceBowl->getBoundingBox().containsPoint(touchPoint))
        return;
    // At most one voice asked for per second; it plays by the count when it runs.
    if (kitchen::openGate(background, 1.0f))
        runAction(engine::sequence(engine::delayTime(0.3f), engine::callFunc([this] { DelayTask(5); })));
    // Counted at once, while the voice reads the count 0.3 s later: if bite 3 lands within 0.3 s
    // of bite 2, the voice asked for by bite 2 plays for 3.
    ++biteCount;
    engine::log("Count=%d", biteCount);
    kitchen::playOnce(bite_eating::kCrunch);
    bite_eating::addCrumbs(this, touchPoint, 14);
    eraseBrush->setScale(2 * baseScale);
    // The brush must be in place before the erase, which works wherever the brush stands.
    eraseBrush->setPosition(touchPoint);
    drawTextureRendering();
    // True first at the seventh bite. cameraShown then keeps later bites from revealing the button
    // again.
    if (biteCount >= kBitesForCamera && !nextButton->isVisible() && !cameraShown) {
        cameraShown = true;
        revealNextButton(*this, true);
    }
}

void Egg_Muffin_5::onTouchesMoved(const engine::Touches& touches) {
    // A drag only updates the stored point and the log; bites come from new touches alone.
    touchPoint = kitchen::firstTouchIn(this, touches);
    const engine::Vec2 onPlate = dishPlate->convertToNodeSpace(touchPoint);
    kitchen::logPoint("Move", touchPoint);
    kitchen::logPoint("node_Plate", onPlate);
}

void Egg_Muffin_5::onNextLevel(engine::Node* sender) {
    KitchenStep::onNextLevel(sender);
    nextButton->setTag(kLeavingTag);
}
