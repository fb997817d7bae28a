/*
 * Runs one step of a game as a chain of timed stages: a jug slides in, is dragged to a glass and
 * pours, a straw is picked, and the juice is drunk. Touch handlers record what the finger holds,
 * and action sequences call DelayTask() with a stage number when a movement ends. The juice is a
 * picture that moves behind a screen snapshot with the glass's shape erased. taskNumber, heldItem
 * and the tags of the jug and Next button decide which input counts. Touches go off during
 * automatic movement and return through a callback, which a changed sequence must keep.
 */
#include "levels/juice/juice_level3.h"

#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "app/step_registry.h"
#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "levels/frame/step_rows.h"
#include "levels/juice/juice_dish.h"
#include "levels/kitchen/bite_eating.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/next_reveal.h"
#include "levels/kitchen/snapshot_erase.h"

namespace {

using namespace step_rows;
using namespace juice_dish;
using scene_helpers::numbered;

const StepData kFrame{
    setUp(kPlainBackground, 512, B::Shown, P::None, false, Off::Never),
    bar(10, kNext, 585, kNoIngredients, true, 0),
    {"juice_note.png", 2, xs(263), kJuiceY, kAllTicks, kAtOrigin},
    {G::None, G::None, G::None, G::None},
    {kClick, NextPress::DishHandler, none, false, dishPhotoFade},
    {looped(5, "stir the batter.mp3"), {7, "drinkGlass.mp3", true, 0.4f}, stopAllMusicBack()},
    noDrag,
    {success(Burst::Particles, Voice::Always), firework, {}},
    StartHook::None};

const kitchen::StepSetUp kKitchen{0, false, {}, kitchen::PickerSwitch::ScrollThenItems, {{51, 54, 1}}};

const StepRegistration registered{{Juice_Level3::kName, "onjuice3", 5, 3, &Juice_Level3::createScene}};

constexpr int kHintAngle = 180;
constexpr float kPanelY = 335;
const engine::Vec2 kJugPlace{870, 290};
const engine::Vec2 kJugHint{750, 500};
// In glassBack's own coordinates, because the straws are its children; the two jug places above go
// through design() first.
const engine::Vec2 kStrawInGlass{135, 260};
// drinkJuiceBar starts with its centre at half the glass height and sinks while it is not below
// half - 300. With a half height of 400 it still passes the test at 100, drops once more to 99 and
// then stays.
constexpr float kDrinkDepth = 300;   // below the full level: the glass is empty
constexpr float kCameraAfter = 10;   // units drunk before the camera shows
constexpr float kPourRise = 280;
constexpr int kServe = 0;            // nextButton's tag
constexpr int kCameraStage = 1;

}  // namespace

const ChoiceScrollerData& Juice_Level3::strawList() {
    static const ChoiceScrollerData data{
        {{{nullptr, "juice_straw_thumb%d.png", 8, 1.0f, 0.0f, 45, 825, 100, 935, video_lock::LockedList::Straws, 0.75f},
          {},
          {}}},
        kClick,
        {false, {-300, kPanelY}, 12, {20, 10}, {125, 414}, {40, 35}, false}};
    return data;
}

std::shared_ptr<engine::Scene> Juice_Level3::createScene() { return createStepScene<Juice_Level3>(); }

Juice_Level3::Juice_Level3() : KitchenStep(kName, kFrame, kKitchen) {}

Juice_Level3::~Juice_Level3() = default;

int Juice_Level3::fruit() const { return shownFruit(gameState.SelecetedFruitIndex); }

// Heights in the glass are measured on its front picture.
float Juice_Level3::glassHalfHeight() const { return glassFront ? glassFront->getContentSize().height / 2 : 0; }

void Juice_Level3::addBeforeMenuBar() {
    KitchenStep::addBeforeMenuBar();
    eraseBrush = addBrush("juice_ready_glass_black.png", "eraseBrush");
    // The brush has the same scale as the glass, 0.85 times baseScale, so that the hole it erases
    // fits the glass. Stage 5 enlarges both, and a change to one scale has to be made to the
    // other.
    eraseBrush->setScale(0.85f * baseScale);
    eraseBrush->setPosition(snapshot_erase::kParked);
    snapshotTexture = addScreenTexture("snapshotTexture", 10);
    photoTexture = addScreenTexture("photoTexture", 10);
}

void Juice_Level3::addSprites() {
    const float b = baseScale;
    // dropTarget and toolTipDetector stay hidden and serve only as boxes: onTouchesMoved() tests
    // whether they overlap, so the scales set here decide how near to the glass the jug must be
    // brought.
    dropTarget = kitchen::addPicture(*this, "detectDiff.png", "dropTarget", shifted(490, 520), 1.0f, 11);
    dropTarget->setScale(2 * scaleX, 2 * scaleY);
    dropTarget->setVisible(false);
    toolTipDetector = kitchen::addPicture(*this, "detectDiff.png", "toolTipDetector", design(502, 394), 1.0f, 11);
    toolTipDetector->setScale(3.5f * scaleX, 3.5f * scaleY);
    toolTipDetector->setVisible(false);
    hintHand = kitchen::addPicture(*this, "Indication_Hand.png", "hintHand", {}, b, 12);
    hintHand->setVisible(false);
    // The jug is two separate sprites, with the juice a child of the back one, so a move or turn
    // has to be given to both halves or the jug comes apart. Tag 0 marks a jug that can still be
    // picked up.
    jugBack = kitchen::addPicture(*this, "juice_jug.png", "jugBack", design(1500, 290), 0.9f * b, 15);
    jugBack->setTag(0);
    jugFront = kitchen::addPicture(*this, "juice_jug1.png", "jugFront", design(1500, 290), 0.9f * b, 15);
    jugFront->setTag(0);
    jugJuice = kitchen::addPicture(*jugBack, numbered("ready_juice%d_1.png", fruit()), "jugJuice",
                                   kitchen::contentCentre(jugBack), 1.0f, 1);
    glassBack = kitchen::addPicture(*this, "juice_ready_glass.png", "glassBack", design(490, 275), 0.85f * b, 0);
    glassFront = kitchen::addPicture(*this, "juice_ready_glass_9.png", "glassFront", design(490, 275), 0.85f * b, 0);

    const engine::Vec2 centre = kitchen::contentCentre(glassFront);
    pourJuiceBar = addBar(*glassBack, numbered("juice_ready_glass_%d.png", fruit()), "pourJuiceBar",
                          {centre.x, centre.y - kPourRise}, 1, 100);
    pourJuiceBar->setVisible(false);
    pourJuiceBar->setOpacity(100);
    glassStraw = kitchen::addPicture(*glassBack, "juice_straw7.png", "glassStraw", kStrawInGlass, 1.0f, 1);
    glassStraw->setVisible(false);
    // Drawn into the drinking cut while hidden: it leaves no mark.
    strawBrush = kitchen::addPicture(*glassBack, numbered("juice_Blackstraw%d.png", fruit()), "strawBrush", kStrawInGlass,
                                     1.0f, -50);
    strawBrush->setVisible(false);
    strawBrush->setBlendFunc(engine::BlendFunc::erase());
    flyingStraw = kitchen::addPicture(*glassBack, "juice_straw7.png", "flyingStraw", kStrawInGlass, 0.0f, 1);
    flyingStraw->setVisible(false);
    // This bar sits at the full level from the start and is hidden until stage 5. Its height is
    // then the measure of how much is left, and pourJuiceBar is lowered with it by the same steps.
    drinkJuiceBar = addBar(*glassBack, numbered("juice_ready_glass_%d_1.png", fruit()), "drinkJuiceBar", centre, 1, 100);
    drinkJuiceBar->setVisible(false);

    scroller.build(*this, strawList(), [this](engine::Node* sender) { touchbtn1(sender); });
    itemPanel = scroller.listPanel;
    itemPanel->setName("itemPanel");
}

void Juice_Level3::followTouch(const engine::Touches& touches) {
    touchPoint = convertToWorldSpace(kitchen::firstTouchIn(this, touches));
}

void Juice_Level3::onTouchesBegan(const engine::Touches& touches) {
    if (touches.empty()) return;
    followTouch(touches);
    // glassStraw's box is in the coordinates of its parent glassBack, so the touch is converted
    // for it.
    const engine::Vec2 inGlass = glassBack->convertToNodeSpace(touchPoint);
    kitchen::logPoint("nodejug loc", inGlass);
    if (jugBack->getBoundingBox().containsPoint(touchPoint) && jugBack->getTag() == 0) {
        heldItem = 1;
        kitchen::playOnce("tool_pick_up.mp3");
        hintHand->setVisible(false);
        ArrowMove(hintHand, shifted(450, 480), kHintAngle, 2);
    }
    // Only a touch that begins on the straw drinks.
    if (glassStraw->getBoundingBox().containsPoint(inGlass) && taskNumber == 2) {
        heldItem = 3;
        engine::audio().stopAllEffects();
        sipping = true;
        // With juice left, the touch itself takes the first unit and starts the drinking sound; an
        // empty glass stays silent. Further units are taken by drainGlass() while sipping is true.
        if (drinkJuiceBar->getPositionY() >= glassHalfHeight() - kDrinkDepth) {
            DelaySound(7);
            for (engine::Node* bar : {static_cast<engine::Node*>(pourJuiceBar), static_cast<engine::Node*>(drinkJuiceBar)})
                bar->setPositionY(bar->getPositionY() - 1);
        }
    }
}

void Juice_Level3::onTouchesMoved(const engine::Touches& touches) {
    if (touches.empty()) return;
    followTouch(touches);
    const engine::Vec2 inGlass = glassFront->convertToNodeSpace(touchPoint);
    kitchen::logPoint("nodejug loc", inGlass);
    kitchen::logPoint("Move", touchPoint);
    // A sip needs no movement, so only the jug goes on from here. pour() resets heldItem to -1,
    // which makes the later moves of the same touch stop at this line.
    if (heldItem != 1) return;
    jugBack->setPosition(touchPoint);
    jugFront->setPosition(touchPoint);
    toolTipDetector->setPosition(touchPoint);
    if (toolTipDetector->getBoundingBox().intersectsRect(dropTarget->getBoundingBox())) pour();
}

// A jug let go away from the glass returns to its place with touches off for a quarter of a
// second; only the back half carries the callbacks, so they run once. After a pour heldItem is
// already -1, so lifting the finger does not disturb the jug's own sequence.
void Juice_Level3::onTouchesEnded(const engine::Touches&) {
    if (heldItem == 1) {
        kitchen::playOnce("tool_back_to_place.mp3");
        TouchStatus(false);
        jugBack->runAction(engine::sequence(
            engine::moveTo(0.25f, design(kJugPlace.x, kJugPlace.y)),
            engine::callFunc([this] { ArrowMove(hintHand, design(kJugHint.x, kJugHint.y), kHintAngle, 2); }),
            engine::callFunc([this] { TouchStatus(true); })));
        jugFront->runAction(engine::moveTo(0.25f, design(kJugPlace.x, kJugPlace.y)));
    } else if (heldItem == 3) {
        sipping = false;
        DelaySound(99);
    }
    heldItem = -1;
}

// The jug tilts over the glass and pours by itself, then leaves to the right.
void Juice_Level3::pour() {
    onFeedBackSound();
    TouchStatus(false);
    heldItem = -1;
    hintHand->setVisible(false);
    jugBack->setTag(1);
    // Both halves are put at the pouring place first, because the exit below reads their height
    // and so runs level.
    jugBack->setPosition(shifted(650, 517));
    jugFront->setPosition(shifted(650, 517));
    const float awayX = 1500 * scaleX;
    // Timed from here: the tilt ends at 0.5 seconds and stage 2 starts the stream, stage 3 removes
    // it at 5.5, the jug is upright for stage 4 at 6.0 and away for stage 5 at 6.8. The wait of 5
    // seconds equals the time stage 2 gives the juice to rise, so the two must be changed
    // together.
    jugBack->runAction(engine::sequence(
        engine::rotateTo(0.5f, -45), engine::callFunc([this] { DelaySound(5); }), engine::callFunc([this] { DelayTask(2); }),
        engine::delayTime(5.0f), engine::callFunc([this] { DelaySound(99); }), engine::callFunc([this] { DelayTask(3); }),
        engine::rotateTo(0.5f, 0), engine::callFunc([this] { DelayTask(4); }),
        engine::moveTo(0.8f, {awayX, jugBack->getPositionY()}),
        engine::callFunc([this] { DelayParticle(1, glassFront, kitchen::contentCentre(glassFront)); }),
        engine::callFunc([this] { DelayTask(5); })));
    jugFront->runAction(engine::sequence(engine::rotateTo(0.5f, -45), engine::delayTime(5.0f), engine::rotateTo(0.5f, 0),
                                         engine::moveTo(0.8f, {awayX, jugFront->getPositionY()})));
}

// The table and the empty glass frozen; the glass's shape open for the rising juice.
void Juice_Level3::GeneratingRenderTexture() {
    // glassBack is drawn with its children; pourJuiceBar is still hidden, which keeps the glass in
    // the snapshot empty. The callback lowers the jug from 15 to 11 and lifts the glass front from
    // 0 to 12, so that the front is drawn over the jug.
    snapshot_erase::takeSnapshot(snapshotTexture, visibleSize, {{background, glassBack}, nullptr, [this] {
                                                                    jugBack->setLocalZOrder(11);
                                                                    jugFront->setLocalZOrder(11);
                                                                    glassFront->setLocalZOrder(12);
                                                                }});
}

void Juice_Level3::drawTextureRendering() { snapshot_erase::erase(snapshotTexture, eraseBrush); }

// The table, the glass and its straw frozen; the juice seen only inside the glass's shape.
void Juice_Level3::GeneratingRenderTexture1() {
    // Needs both bars at opacity 0 first, as stage 7 sets them: they are children of glassBack and
    // would otherwise be frozen into the picture at full level.
    snapshot_erase::takeSnapshot(snapshotTexture, visibleSize, {{background, glassBack}, nullptr, nullptr});
}

void Juice_Level3::drawTextureRendering1() {
    snapshot_erase::erase(snapshotTexture, eraseBrush);
    snapshot_erase::erase(snapshotTexture, strawBrush);
    pourJuiceBar->setOpacity(255);
    drinkJuiceBar->setOpacity(255);
}

// The full glass with its straw under the title, before any juice is drunk.
void Juice_Level3::GeneratingRenderTexture2() {
    engine::SpritePtr title = kitchen::picture("title.png");
    title->setName("photoTitle");
    title->setPosition(design(512, 655));
    title->setScale(0.65f * baseScale);
    addChild(title, 21);
    photoTitle = title.get();
    snapshotTexture->setVisible(false);
    // The nodes are drawn in list order, the title last. The tap label is already in the scene by
    // now but is not listed, so it does not appear in the photo.
    if (photoTexture) bite_eating::capturePhoto(*this, photoTexture, {background, glassBack, glassFront, photoTitle});
    photoTitle->setVisible(false);
}

// startKitchen() calls stage 1, the sequence in pour() calls 2 to 5, the end of a straw's flight
// 6, the first straw 10, and serve() calls 7. Other numbers do nothing.
void Juice_Level3::DelayTask(int stage) {
    const engine::Vec2 centre = kitchen::contentCentre(glassFront);
    switch (stage) {
        case 1:  // the jug comes in
            TouchStatus(false);
            jugBack->runAction(engine::sequence(
                engine::moveTo(1.0f, design(kJugPlace.x, kJugPlace.y)),
                engine::callFunc([this] { ArrowMove(hintHand, design(kJugHint.x, kJugHint.y), kHintAngle, 2); }),
                engine::callFunc([this] { TouchStatus(true); })));
            jugFront->runAction(engine::moveTo(1.0f, design(kJugPlace.x, kJugPlace.y)));
            break;
        case 2: {  // the stream, and the juice rising inside the glass's shape
            taskNumber = 1;
            jugJuice->setTexture(numbered("ready_juice%d_2.png", fruit()));
            engine::SpritePtr stream = kitchen::picture(numbered("ready_juice%d_2.png", fruit()));
            stream->setName("juiceStream");
            stream->setPosition({-111, 141});
            // Cancels the jug's tilt of -45, so the stream hangs straight although it is a child
            // of jugFront. Its animation repeats without end, and stage 3 finds it by its tag to
            // remove it.
            stream->setRotation(45);
            jugFront->addChild(stream, 1, kStreamTag);
            stream->runAction(engine::repeatForever(engine::animate(
                {numbered("juice_animation%d_1.png", fruit()), numbered("juice_animation%d.png", fruit())}, 0.1f)));
            // The brush is parked until now. It has to be over the glass before the erase below,
            // and it keeps this position for the second cut in stage 7.
            eraseBrush->setPosition(glassBack->getPosition());
            GeneratingRenderTexture();
            drawTextureRendering();
            // Two actions run side by side: the rise lasts 5 seconds, the fade from 100 to 255
            // only the first of them. They start after the snapshot, so the bar is not in it.
            pourJuiceBar->runAction(engine::sequence(engine::show(), engine::moveTo(5.0f, centre)));
            pourJuiceBar->runAction(engine::fadeTo(1.0f, 255));
            break;
        }
        case 3:
            jugFront->removeChildByTag(kStreamTag);
            break;
        case 4:
            snapshotTexture->setVisible(false);
            jugJuice->setTexture(numbered("ready_juice%d_1.png", fruit()));
            break;
        case 5:  // the glass grows, the straw list comes in
            glassBack->runAction(engine::scaleTo(0.5f, baseScale));
            glassFront->runAction(engine::scaleTo(0.5f, baseScale));
            eraseBrush->setScale(baseScale);
            // The list waits for the half second of growing and then slides for one second, so
            // touches come back 1.5 seconds after this stage starts.
            itemPanel->runAction(engine::sequence(engine::delayTime(0.5f), engine::moveTo(1.0f, design(65, kPanelY)),
                                                  engine::callFunc([this] { scroller.touchesOn(); })));
            glassStraw->runAction(engine::sequence(engine::delayTime(0.5f), engine::show()));
            drinkJuiceBar->runAction(engine::sequence(engine::delayTime(0.5f), engine::show()));
            break;
        case 6:  // the straw has landed
            glassStraw->setTexture(numbered("juice_straw%d.png", chosenStraw));
            scroller.touchesOn();
            break;
        case 7:  // the drinking cut-out, once the panel has left
            pourJuiceBar->setOpacity(0);
            drinkJuiceBar->setOpacity(0);
            GeneratingRenderTexture1();
            drawTextureRendering1();
            break;
        case 10:
            showNext(*this, [this] { scroller.touchesOn(); });
            break;
        default:
            break;
    }
}

// A straw flies into the glass; the first one brings the Next button a second later.
void Juice_Level3::touchbtn1(engine::Node* sender) {
    const int straw = scroller.unlockedPick(1, sender);
    if (straw == 0) {
        if (sender) videoKey = video_lock::videoItemNumber(video_lock::LockedList::Straws, sender->getTag());
        return;
    }
    chosenStraw = straw;
    TouchStatus(false);
    // One sprite is reused for each flight, so its place, scale and rotation are reset and old
    // actions stopped. Both ends of the flight are in glassBack's coordinates, and the full turn
    // of 360 brings the straw back upright.
    flyingStraw->setPosition({-300, 180});
    flyingStraw->setVisible(true);
    flyingStraw->setScale(0);
    flyingStraw->setRotation(0);
    flyingStraw->setTexture(numbered("juice_straw%d.png", straw));
    strawBrush->setTexture(numbered("juice_Blackstraw%d.png", straw));
    flyingStraw->stopAllActions();
    flyingStraw->runAction(engine::sequence(
        engine::spawn(engine::scaleTo(0.8f, 1), engine::moveTo(0.8f, kStrawInGlass), engine::rotateBy(0.8f, 360)),
        engine::hide(), engine::callFunc([this] { DelayTask(6); })));
    // Only the first choice goes past this line, so the button is brought in once; a later straw
    // just replaces the picture.
    if (strawChosen) return;
    strawChosen = true;
    runAction(engine::sequence(engine::delayTime(1.0f), engine::callFunc([this] { DelayTask(10); })));
}

void Juice_Level3::onNextLevel(engine::Node*) {
    engine::audio().stopAllEffects();
    // Ending a sip here keeps drainGlass() from lowering the juice any further once the button has
    // been pressed.
    endSip();
    kitchen::playOnce(kClick);
    if (!nextButton) return;
    if (nextButton->getTag() == kServe) {
        serve();
    } else if (nextButton->getTag() == kCameraStage) {
        kitchen::playOnce(kCameraClick);
        TouchStatus(false);
        runAction(engine::sequence(engine::delayTime(0.1f), engine::callFunc([this] { Next_Wait(3); })));
    }
}

// The panel leaves, the photo is taken, the label drops onto the glass; the camera waits.
void Juice_Level3::serve() {
    nextButton->setTag(kCameraStage);
    TouchStatus(false);
    nextButton->setEnabled(false);
    nextButton->setVisible(false);
    itemPanel->runAction(engine::sequence(engine::moveTo(1.0f, design(-300, kPanelY)), engine::callFunc([this] { DelayTask(7); })));
    taskNumber = 2;
    nextButton->setNormalImage(kitchen::picture(step_rows::kCamera));
    nextButton->setSelectedImage(kitchen::picture(step_rows::kCamera));

    static const bite_eating::LabelDrop drop = bite_eating::hidingDrop("tap_to_drink.png", 1.0f);
    tapToDrinkLabel = bite_eating::addLabel(*this, drop, glassFront->getPositionX(), "tapToDrinkLabel");
    bite_eating::dropLabel(*this, tapToDrinkLabel, glassFront, drop, [this] { scroller.touchesOn(); });
    // Taken at once, while the panel is still leaving: the bars are at their full level and stage
    // 7 has not yet made them transparent.
    GeneratingRenderTexture2();
}

// While the finger holds the straw the juice sinks one unit a frame, down to the bottom of
// the glass; the camera button comes once, after the first 10 units.
void Juice_Level3::pollStep() {
    drainGlass();
    KitchenStep::pollStep();
}

void Juice_Level3::drainGlass() {
    if (!sipping || !drinkJuiceBar || !pourJuiceBar || !nextButton) return;
    const float half = glassHalfHeight();
    if (drinkJuiceBar->getPositionY() >= half - kDrinkDepth) {
        pourJuiceBar->setPositionY(pourJuiceBar->getPositionY() - 1);
        drinkJuiceBar->setPositionY(drinkJuiceBar->getPositionY() - 1);
    }
    // With a half height of 400 the button comes when the bar reaches 390; in one unbroken sip the
    // touch takes the first unit and nine frames the rest. cameraShown stays true, so hiding the
    // button later does not bring it back from here.
    if (drinkJuiceBar->getPositionY() > half - kCameraAfter || nextButton->isVisible() || cameraShown) return;
    cameraShown = true;
    revealNextButton(*this, true);
}

// Input switched off under a sip (the quit popup, a second finger on the camera) ends it:
// the drinking loop stops and the music comes back to full volume.
void Juice_Level3::switchStepInput(bool enabled) {
    KitchenStep::switchStepInput(enabled);
    if (!enabled) endSip();
}

void Juice_Level3::endSip() {
    // Does nothing unless a sip is under way, so its callers may overlap without asking for the
    // stop twice.
    if (!sipping && heldItem != 3) return;
    sipping = false;
    heldItem = -1;
    DelaySound(99);
}
