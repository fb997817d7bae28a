/*
 * Runs the exchange between a hint and the player's finger for one tool at a time. beginTask opens
 * a task, indicate shows the hint and brings the input back, and pickUp, follow and carry serve
 * the drag. Both a drop and a wrong release pass through letGo, which turns the input off until
 * the next indicate or rearm. isToolHeld, touchPoint and the tool's ready tag are the state these
 * calls share, and the calling step decides when each is due.
 */
#include "levels/kitchen/tool_handover.h"

#include "engine/action.h"
#include "levels/kitchen/kitchen_sprites.h"

namespace kitchen {

namespace {

constexpr float kBobSeconds = 0.7f;
constexpr float kBobHeight = 20.0f;  // × scaleY
constexpr float kHandRotation = 210.0f;
constexpr float kArrowHandScale = 0.7f;
constexpr int kArrowHandZ = 16;
constexpr int kArrowBob = 2;


}  // namespace

void ToolHandOver::build(LevelFrame& step, const HandOverRow& row) {
    step_ = &step;
    // The row is kept by address, so it must live as long as this object.
    row_ = &row;
    dropTarget = addPicture(step, "web_close.png", "dropTarget", step.design(row.dropTargetAt), step.baseScale, -10);
    if (row.hint == HintStyle::ArrowHand) {
        hintHand = addPicture(step, "Indication_Hand.png", "hintHand", {}, kArrowHandScale * step.baseScale, kArrowHandZ);
        hintHand->setVisible(false);
        // Leaves dropHand null, which is why the other methods test it before use.
        return;
    }
    hintHand = addPicture(step, "Indication_Hand.png", "hintHand", step.design(768, 591),
                          step.baseScale, row.handDrawOrder);
    hintHand->setRotation(kHandRotation);
    hintHand->setVisible(false);
    dropHand = addPicture(step, "Indication_Hand.png", "dropHand", step.design(row.dropHandAt), step.baseScale,
                          row.handDrawOrder);
    dropHand->setRotation(kHandRotation);
    dropHand->setVisible(false);
    // The hand bobs unseen from now on, so pickUp has just to make it visible.
    dropHand->runAction(bob(dropHand->getPosition(), false));
}

engine::ActionPtr ToolHandOver::bob(engine::Vec2 point, bool showing) const {
    const float scaleY = step_ ? step_->scaleY : 1.0f;
    // From (100, 200) with scaleY 0.5 the hand rises to (100, 210).
    const engine::Vec2 up(point.x, point.y + kBobHeight * scaleY);
    if (showing)
        return engine::repeatForever(engine::sequence(engine::show(), engine::moveTo(kBobSeconds, up),
                                                      engine::moveTo(kBobSeconds, point)));
    return engine::repeatForever(engine::sequence(engine::moveTo(kBobSeconds, up), engine::moveTo(kBobSeconds, point)));
}

void ToolHandOver::beginTask() {
    phaseCount = 0;
    if (step_) ++step_->toolPhase;
}

void ToolHandOver::indicate(engine::Node* tool, engine::Vec2 point) {
    if (!step_) return;
    rearm();
    // The tag is set before the input returns, so the tool can be taken as soon as touches count
    // again.
    if (row_ && row_->readyTagByHint && tool) tool->setTag(kReadyTag);
    if (row_ && row_->hint == HintStyle::ArrowHand) {
        pointAt(point);
        return;
    }
    hintHand->setPosition(point);
    hintHand->runAction(bob(hintHand->getPosition(), true));
}

void ToolHandOver::rearm() {
    if (!step_) return;
    LevelFrame* step = step_;
    // Runs on the step itself, so stopping a tool's or a hand's actions doesn't cancel the return
    // of the input.
    step->runAction(engine::sequence(engine::delayTime(kHintDelay), engine::callFunc([step] { step->TouchStatus(true); })));
}

void ToolHandOver::pickUp(bool showDropHand) {
    playOnce("playSound.mp3");
    isToolHeld = 1;
    // Hiding alone wouldn't last: the bob calls show() at the start of each round and would bring
    // the hand back.
    hintHand->stopAllActions();
    hintHand->setVisible(false);
    if (showDropHand && dropHand) dropHand->setVisible(true);
}

void ToolHandOver::pointAt(engine::Vec2 point) {
    if (step_ && hintHand) step_->ArrowMove(hintHand, point, static_cast<int>(kHandRotation), kArrowBob);
}

void ToolHandOver::hideHint() {
    if (!hintHand) return;
    hintHand->stopAllActions();
    hintHand->setVisible(false);
}

void ToolHandOver::follow(const engine::Touches& touches) { touchPoint = firstTouchIn(step_, touches); }

bool ToolHandOver::canPick(const engine::Node* tool) const {
    if (!tool || tool->getTag() != kReadyTag) return false;
    if (row_ && row_->pickOnlyWhenFree && isToolHeld != 0) return false;
    // The box is in the coordinates of the tool's parent and touchPoint in the step's, so the tool
    // must be a direct child of the step.
    return tool->getBoundingBox().containsPoint(touchPoint);
}

bool ToolHandOver::meetsTarget(const engine::Node* tool) const {
    return tool && dropTarget && tool->getBoundingBox().intersectsRect(dropTarget->getBoundingBox());
}

bool ToolHandOver::carry(engine::Node* tool) const {
    // The tool moves first, so the test below sees its new place. Once the step takes the ready
    // tag away, the same tool can't count as dropped again.
    tool->setPosition(touchPoint);
    return meetsTarget(tool) && tool->getTag() == kReadyTag;
}

void ToolHandOver::letGo() {
    isToolHeld = 0;
    if (step_) step_->TouchStatus(false);
    if (dropHand) dropHand->setVisible(false);
    if (row_ && row_->hint == HintStyle::ArrowHand) hideHint();
}

void ToolHandOver::sendHome(engine::Node* tool, engine::Vec2 home, std::function<void()> restore,
                            std::function<void()> handIndication) {
    letGo();
    if (!tool) return;
    // The order matters: the hint comes last, after the tool is home and restored, since it is
    // what normally gives the input back.
    std::vector<engine::ActionPtr> moves{engine::moveTo(kHomeSeconds, home)};
    if (restore) moves.push_back(engine::callFunc(std::move(restore)));
    if (handIndication) moves.push_back(engine::callFunc(std::move(handIndication)));
    tool->runAction(engine::sequence(moves));
}

void ToolHandOver::placeDropTarget(engine::Vec2 point) {
    if (dropTarget) dropTarget->setPosition(point);
}

void ToolHandOver::moveDropHand(engine::Vec2 point) {
    if (!dropHand) return;
    // The old bob moves between fixed points and would pull the hand back to its former place, so
    // it is replaced by a new one.
    dropHand->stopAllActions();
    dropHand->setVisible(false);
    dropHand->setPosition(point);
    dropHand->runAction(bob(point, false));
}

}  // namespace kitchen
