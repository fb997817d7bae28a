/*
 * Plays the oven task as a chain of phases, from opening the door, loading the tray and closing
 * the door through setting two knobs in a popup to baking, switching off and opening again.
 * ToolEntry() starts the phase held in the step's toolPhase, and HandIndication() shows its hint
 * and tags the one part that may be touched. A touch on that part spends the tag and starts an
 * animation, which leads back to ToolEntry() until the last door opening ends the chain. Sprite
 * tags and opacities hold most of the state, and the hand-over's isToolHeld is shared by tray and
 * knobs.
 */
#include "levels/kitchen/oven_knobs.h"

#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/pulse_hint.h"

namespace kitchen {

namespace {
constexpr const char* kDoorSound = "whoo_came.mp3";
constexpr const char* kBodyPicture = "EM_screen3_oven_back.png";
constexpr std::uint8_t kShown = 255;
// One below kShown, which the eye cannot tell apart. The knob tests compare with kShown, so a set
// knob can no longer be grabbed, turned or hinted.
constexpr std::uint8_t kKnobSet = 254;
constexpr int kStepDoneTag = 10;  // on the step layer: the door has been opened once
}  // namespace

// With shiftX 128, baseScale 2 and scaleY 2.25, the point (100, 100) becomes (328, 225).
engine::Vec2 OvenKnobs::centred(engine::Vec2 p) const { return {step_->shiftX + p.x * step_->baseScale, p.y * step_->scaleY}; }
engine::Vec2 OvenKnobs::popupPoint(float x, float y) const { return {popupShift + x * step_->baseScale, y * step_->scaleY}; }

// The step, row and hand-over are kept by address and must outlive this object. The two callbacks
// are moved in.
void OvenKnobs::build(LevelFrame& step, const OvenRow& row, ToolHandOver& handOver, std::function<void(int)> bakeChange,
                      std::function<void()> toolEntry) {
    step_ = &step;
    row_ = &row;
    handOver_ = &handOver;
    bakeChange_ = std::move(bakeChange);
    toolEntry_ = std::move(toolEntry);
    const float b = step.baseScale;
    // Makes popupPoint() agree with design() at x 512, the middle of the panel, and space other
    // points by baseScale, so the knobs keep their place on it. With scaleX 1.5 and baseScale 1
    // the shift is 256: the middle lands at 768 and the knob at 415 lands at 671, still 97 to its
    // left.
    popupShift = (step.scaleX - b) * 512;

    ovenBody = addPicture(step, kBodyPicture, "ovenBody", step_->design(row.body), b);
    ovenDials[1] = addPicture(*ovenBody, "EM_screen3_oven_bt_temp.png", "ovenDials1", {50, 349});
    ovenDials[2] = addPicture(*ovenBody, "EM_screen3_oven_bt_temp.png", "ovenDials2", {575, 349});
    powerButton = addPicture(*ovenBody, "EM_screen3_oven_bt_off.png", "powerButton", {566, 448}, 1, 1);
    ovenLight = addPicture(*ovenBody, "EM_screen3_oven_light_off.png", "ovenLight", {564, 503}, 1, 1);
    innerTray = addPicture(*ovenBody, row.trayPicture, "innerTray", row.innerAt, row.innerScale, row.innerZ);
    innerTray->setVisible(false);
    const engine::Vec2 middle = contentCentre(ovenBody);
    doorOpen = addPicture(*ovenBody, "EM_screen3_oven_door_open.png", "doorOpen", middle, 1, 1);
    doorOpen->setOpacity(0);
    doorClosed = addPicture(*ovenBody, "EM_screen3_oven_door_close.png", "doorClosed", middle, 1, 8);
    // The two door spots stay fully transparent and serve as touch boxes. Their hint hands are
    // children with an opacity of their own.
    openDoorSpot = addPicture(*ovenBody, "Door_Open_Dummy.png", "openDoorSpot", {315, 102}, 1, 8);
    openDoorSpot->setOpacity(0);
    closedDoorSpot = addPicture(*ovenBody, "Door_Close_Dummy.png", "closedDoorSpot", {310, 356}, 1, 8);
    closedDoorSpot->setOpacity(0);
    closedDoorHint = addPicture(*closedDoorSpot, "Indication_Hand.png", "closedDoorHint", contentCentre(closedDoorSpot));
    const engine::Vec2 lowered = contentCentre(openDoorSpot) - engine::Vec2(0, 50);
    openDoorHint = addPicture(*openDoorSpot, "Indication_Hand.png", "openDoorHint", lowered);
    for (engine::Sprite* hint : {closedDoorHint, openDoorHint}) {
        hint->setOpacity(0);
        // The pulse runs from the start at opacity 0, so showing a door hint later takes just a
        // change of opacity.
        hint->runAction(pulseHint());
    }
    outerTray = addPicture(step, row.trayPicture, "outerTray", step_->design(row.trayParked), row.trayScale * b);

    std::shared_ptr<engine::Layer> popup = engine::Layer::create();
    popup->setName("knobPopup");
    // Scale 0 means closed. closeDoor() grows the popup to 1 and turnKnob() shrinks it again, and
    // touches reach the knobs only while it is open.
    popup->setScale(0);
    step.addChild(popup, 0);
    knobPopup = popup.get();
    engine::Sprite* shade = addPicture(*knobPopup, "black_screen.png", "popupShade", step_->design({512, 384}));
    shade->setScale(step.scaleX, step.scaleY);
    shade->setOpacity(150);
    addPicture(*knobPopup, "EM_screen3_oven_switch_alert.png", "popupPanel", step_->design({512, 384}), b);
    // Index 0 is a filler: knobs, hints and dials are numbered from 1, like their node names.
    const float knobX[3] = {0, 415, 618};
    for (std::size_t i = 1; i <= 2; ++i) {
        popupKnobs[i] = addPicture(*knobPopup, "EM_screen3_oven_switch_alert1.png", "popupKnobs" + std::to_string(i),
                                   popupPoint(knobX[i], 377), b);
        knobHints[i] = addPicture(*knobPopup, "EM_screen3_oven_switch_alert_indication.png", "knobHints" + std::to_string(i),
                                  popupPoint(knobX[i] + 2, 408), b);
        knobTargets[i] = kKnobTarget;
    }
    handOver.placeDropTarget(centred(row.dropTarget));
}

// --- the task chain -------------------------------------------------------------------------

void OvenKnobs::ToolEntry() {
    handOver_->beginTask();
    // The action captures this, so the object must live as long as the nodes that run its actions.
    // The same holds for the other callbacks below.
    auto hint = [this] { return engine::callFunc([this] { HandIndication(); }); };
    switch (step_->toolPhase) {
        case 1: outerTray->runAction(engine::sequence(engine::moveTo(0.7f, step_->design(row_->trayRest)), hint())); break;
        case 2:
        case 6: HandIndication(); break;
        case 3:
        case 4:
        case 5: step_->runAction(engine::sequence(hint())); break;
        default: break;
    }
}

// A ready tag is what lets touchesBegan() accept a part, so a part without its hint does not
// answer. The power button uses its own tags instead, to tell switching on from switching off.
void OvenKnobs::HandIndication() {
    handOver_->rearm();
    switch (step_->toolPhase) {
        case 1:
        case 6:
            closedDoorHint->setOpacity(kShown);
            closedDoorSpot->setTag(kReadyTag);
            break;
        case 2:
            handOver_->pointAt(step_->design(row_->trayHint));
            outerTray->setTag(kReadyTag);
            break;
        case 3:
            openDoorHint->setOpacity(kShown);
            openDoorSpot->setTag(kReadyTag);
            break;
        case 4:
            handOver_->pointAt(centred(row_->powerHint));
            powerButton->setTag(kPowerOn);
            break;
        case 5:
            handOver_->pointAt(centred(row_->powerHint));
            powerButton->setTag(kPowerOff);
            // Ends the endless glow started by OvenAction(). The picture is set again because the
            // animation may stop on its other frame.
            ovenBody->stopAllActions();
            ovenBody->setTexture(kBodyPicture);
            break;
        default: break;
    }
}

// The old hint is hidden first, then in phase 2 the hand moves on to show where the held tray
// goes.
void OvenKnobs::ToolTapCommon() {
    playOnce("tool_pick_up.mp3");
    handOver_->hideHint();
    handOver_->isToolHeld = 1;
    if (step_->toolPhase == 2) handOver_->pointAt(step_->design(row_->holdHint));
}

// With firstBake 3 and secondBake 2, bakeChange_ gets 3 after 3 s and 4 after 5 s, and ToolEntry()
// follows at once. Dial 1 turns back to 0 over the same 5 s, like a timer. With secondBake 0 the
// second change is left out.
void OvenKnobs::OvenAction() {
    ovenBody->runAction(engine::repeatForever(
        engine::animate(std::vector<std::string>{kBodyPicture, "EM_screen3_oven_back1.png"}, 0.1f)));
    std::vector<engine::ActionPtr> bake{engine::delayTime(row_->firstBake), engine::callFunc([this] { bakeChange_(3); })};
    if (row_->secondBake > 0) {
        bake.push_back(engine::delayTime(row_->secondBake));
        bake.push_back(engine::callFunc([this] { bakeChange_(4); }));
    }
    bake.push_back(engine::callFunc([this] { ToolEntry(); }));
    // The bake runs on the door, not on ovenBody, whose actions are all stopped when the
    // switch-off hint comes.
    doorClosed->runAction(engine::sequence(bake));
    LevelFrame* step = step_;
    ovenDials[1]->runAction(engine::sequence(engine::rotateTo(row_->firstBake + row_->secondBake, 0),
                                             engine::callFunc([step] { step->DelaySound(99); })));
}

// 1 shows both knob hints and starts their pulse; 2 shows again the hints of knobs not yet set,
// whose pulse is still running. After knob 1 is set, 2 brings back hint 2 alone. Other numbers go
// to the bake callback.
void OvenKnobs::DelayTask(int n) {
    if (n == 1 || n == 2) {
        for (std::size_t i = 1; i <= 2; ++i) {
            if (n == 2 && popupKnobs[i]->getOpacity() != kShown) continue;
            knobHints[i]->setOpacity(kShown);
            if (n == 1) knobHints[i]->runAction(pulseHint(0.9f * step_->baseScale, step_->baseScale));
        }
        return;
    }
    if (bakeChange_) bakeChange_(n);
}

// --- touches ----------------------------------------------------------------------------------

void OvenKnobs::touchesBegan(const engine::Touches& touches) {
    handOver_->follow(touches);
    touchInOven = firstTouchIn(ovenBody, touches);
    // Only an open popup (scale 1) converts touches into its space.
    if (popupOpen()) {
        touchInPopup = firstTouchIn(knobPopup, touches);
        for (std::size_t i = 1; i <= 2; ++i) {
            engine::Sprite* knob = popupKnobs[i];
            if (knob->getOpacity() != kShown || !knob->getBoundingBox().containsPoint(touchInPopup)) continue;
            knob->setTag(kReadyTag);
            selectedKnob = static_cast<int>(i);
            handOver_->isToolHeld = 1;
            // turnKnob() compares later touches with this point to see whether the finger has gone
            // right.
            knobTouchStart = touchInPopup;
            for (std::size_t k = 1; k <= 2; ++k) knobHints[k]->setOpacity(0);
        }
    }
    // The popup's running actions count too, so the oven does not answer during the wait and the
    // scaling before it is fully open or closed.
    if (popupOpen() || knobPopup->getNumberOfRunningActions() != 0) return;
    if (closedDoorSpot->getTag() == kReadyTag && closedDoorSpot->getBoundingBox().containsPoint(touchInOven)) openDoor();
    else if (openDoorSpot->getTag() == kReadyTag && openDoorSpot->getBoundingBox().containsPoint(touchInOven)) closeDoor();
    if (outerTray->getTag() == kReadyTag && outerTray->getBoundingBox().containsPoint(handOver_->touchPoint)) ToolTapCommon();
    const bool onPower = powerButton->getBoundingBox().containsPoint(touchInOven);
    if (onPower && powerButton->getTag() == kPowerOn) powerOn();
    else if (onPower && powerButton->getTag() == kPowerOff) powerOff();
}

// Tray and knobs share isToolHeld, so the phase decides which one the finger moves: the tray in
// phase 2, otherwise the chosen knob.
void OvenKnobs::touchesMoved(const engine::Touches& touches) {
    handOver_->follow(touches);
    if (popupOpen()) touchInPopup = firstTouchIn(knobPopup, touches);
    if (handOver_->isToolHeld != 1) return;
    if (step_->toolPhase == 2) {
        outerTray->setPosition(handOver_->touchPoint);
        if (!handOver_->meetsTarget(outerTray) || outerTray->getTag() != kReadyTag) return;
        // Spending the tag here keeps further moves from placing the tray twice.
        outerTray->setTag(kUsedTag);
        handOver_->letGo();
        ++handOver_->phaseCount;
        outerTray->setVisible(false);
        // The spawn lasts as long as its longest part, 0.7 s; the burst follows, and the next
        // phase starts 0.5 s later, at 1.2 s.
        innerTray->runAction(engine::sequence(
            engine::spawn(engine::show(), engine::moveTo(0.7f, row_->innerAt), engine::scaleTo(0.4f, row_->innerInScale)),
            engine::callFunc([this] { step_->DelayParticle(1, innerTray, contentCentre(innerTray)); }),
            engine::delayTime(0.5f), engine::callFunc([this] { ToolEntry(); })));
        return;
    }
    turnKnob();
}

// Each move event turns the knob by one fixed step while the finger is right of where it went
// down, however far it travelled. With a step of 5 and a target of 90, a knob at 0 needs 18 such
// events.
void OvenKnobs::turnKnob() {
    if (!popupOpen() || selectedKnob < 1 || selectedKnob > 2) return;
    const auto i = static_cast<std::size_t>(selectedKnob);
    engine::Sprite* knob = popupKnobs[i];
    if (knob->getTag() != kReadyTag || !(knobTouchStart.x < touchInPopup.x) || knob->getOpacity() != kShown) return;
    knob->setRotation(knob->getRotation() + kKnobStep);
    if (knob->getRotation() < knobTargets[i]) return;
    // Dropping the hold here makes the coming release return early in touchesEnded(), so it does
    // not switch the input off.
    handOver_->isToolHeld = 0;
    knob->setOpacity(kKnobSet);
    // The dial on the oven takes the exact target, even if the last step carried the popup knob
    // past it.
    ovenDials[i]->setRotation(knobTargets[i]);
    // The count has to stand at 0 when the knobs come up, since the second knob must bring it to 2
    // to close the popup.
    const int set = ++handOver_->phaseCount;
    step_->runAction(engine::sequence(engine::delayTime(0.5f), engine::callFunc([this] { DelayTask(2); })));
    knob->setTag(kUsedTag);
    knob->runAction(engine::sequence(engine::delayTime(0.3f),
                                     engine::callFunc([this, knob] { step_->DelayParticle(1, knob, contentCentre(knob)); })));
    if (set != 2) return;
    knobPopup->setTag(kUsedTag);
    // The next phase starts 1.5 s after the second knob is set, once the popup has shrunk away.
    knobPopup->runAction(engine::sequence(engine::delayTime(1.0f), engine::scaleTo(0.5f, 0),
                                          engine::callFunc([this] { ToolEntry(); })));
}

// Acts only if something is still held. The tray slides back to its rest place and gets its hint
// again on arrival.
void OvenKnobs::touchesEnded(const engine::Touches& touches) {
    handOver_->follow(touches);
    touchInOven = firstTouchIn(ovenBody, touches);
    kitchen::logPoint("Move", handOver_->touchPoint);
    kitchen::logPoint("temploc loc", touchInOven);
    if (handOver_->isToolHeld != 1) return;
    step_->TouchStatus(false);
    handOver_->isToolHeld = 0;
    handOver_->hideHint();
    step_->DelaySound(99);
    if (step_->toolPhase == 2)
        outerTray->runAction(engine::sequence(engine::moveTo(0.5f, step_->design(row_->trayRest)),
                                              engine::callFunc([this] { HandIndication(); })));
    // A knob let go too early keeps the angle it has reached, so the next grab goes on from there.
    // The input comes back at once, and the hints return for knobs not yet set.
    if (selectedKnob >= 1 && selectedKnob <= 2 && popupOpen() &&
        popupKnobs[static_cast<std::size_t>(selectedKnob)]->getTag() == kReadyTag) {
        popupKnobs[static_cast<std::size_t>(selectedKnob)]->setTag(kUsedTag);
        step_->TouchStatus(true);
        for (std::size_t k = 1; k <= 2; ++k)
            if (popupKnobs[k]->getOpacity() == kShown) knobHints[k]->setOpacity(kShown);
    }
}

// Serves both openings, told apart by the tag on the step layer. The first leads to the next phase
// after 0.5 s; the second brings the tray out and ends the task.
void OvenKnobs::openDoor() {
    playOnce(kDoorSound);
    closedDoorSpot->setTag(kUsedTag);
    doorOpen->setOpacity(kShown);
    doorClosed->setOpacity(0);
    step_->TouchStatus(false);
    closedDoorHint->setOpacity(0);
    if (step_->getTag() != kStepDoneTag) {
        step_->setTag(kStepDoneTag);
        step_->runAction(engine::sequence(engine::delayTime(0.5f), engine::callFunc([this] { ToolEntry(); })));
        return;
    }
    // Lifts the tray above the door pictures, which lie at 1 and 8, so it comes out in front of
    // them.
    innerTray->setLocalZOrder(20);
    // The spawn's delay does not hold back its move and scale: they start at once.
    innerTray->runAction(engine::spawn(engine::delayTime(1.5f), engine::moveTo(0.7f, row_->exitAt),
                                       engine::scaleTo(0.4f, row_->exitScale)));
    LevelFrame* step = step_;
    // The tray's burst comes at 2.5 s, the Next button's at 3 s, and the input is switched on
    // right after it.
    step->runAction(engine::sequence(
        engine::delayTime(2.5f), engine::callFunc([this] { step_->DelayParticle(1, innerTray, contentCentre(innerTray)); }),
        engine::delayTime(0.5f),
        engine::callFunc([step] { step->DelayParticle(2, step->nextButton, contentCentre(step->nextButton)); }),
        engine::callFunc([step] { step->TouchStatus(true); })));
}

// Swaps the door pictures, then opens the popup: a wait of 1 s, growth over 0.5 s, then the hints.
// The input comes on last, when the knobs are in place to be grabbed.
void OvenKnobs::closeDoor() {
    playOnce(kDoorSound);
    openDoorSpot->setTag(kUsedTag);
    doorOpen->setOpacity(0);
    doorClosed->setOpacity(kShown);
    step_->TouchStatus(false);
    openDoorHint->setOpacity(0);
    knobPopup->setTag(kReadyTag);
    LevelFrame* step = step_;
    knobPopup->runAction(engine::sequence(engine::delayTime(1.0f), engine::scaleTo(0.5f, 1.0f),
                                          engine::callFunc([this] { DelayTask(1); }),
                                          engine::callFunc([step] { step->TouchStatus(true); })));
}

// The second sound loops through the bake. The baking tag matches neither test in touchesBegan(),
// so the button stays dead until HandIndication() tags it for switching off.
void OvenKnobs::powerOn() {
    playOnce("playSound.mp3");
    engine::audio().playEffect("oven_workingEnd.mp3", true);
    handOver_->hideHint();
    OvenAction();
    powerButton->setTag(kBaking);
    step_->TouchStatus(false);
    powerButton->setTexture("EM_screen3_oven_bt_on.png");
    ovenLight->setTexture("EM_screen3_oven_light_on.png");
}

// The final tag keeps the button from answering again. One second later the chain moves on to the
// last door opening.
void OvenKnobs::powerOff() {
    step_->DelaySound(99);
    playOnce("playSound.mp3");
    handOver_->hideHint();
    powerButton->setTag(kOffForGood);
    step_->TouchStatus(false);
    powerButton->setTexture("EM_screen3_oven_bt_off.png");
    ovenLight->setTexture("EM_screen3_oven_light_off.png");
    step_->runAction(engine::sequence(engine::delayTime(1.0f), engine::callFunc([this] { ToolEntry(); })));
}

}  // namespace kitchen
