/*
 * Counts the strokes of a held tool and plays their effects until the last count is reached.
 * move() goes through a chain of tests, and only a call that passes them all raises the count,
 * which lives in the hand-over object together with the touch point. Tags on the flag nodes
 * remember which effects have already started. Finishing and release() both stop the waves and
 * bring back the resting picture, but only finishing runs the completion actions. The free
 * functions build movements for a whisk and a bowl.
 */
#include "levels/kitchen/stir_counter.h"

#include <utility>

#include "levels/kitchen/kitchen_sprites.h"

namespace kitchen {

namespace {

constexpr int kStopAllSounds = 99;
constexpr float kFadeSeconds = 0.5f;
constexpr int kFlagSet = kReadyTag;
constexpr int kFlagClear = kUsedTag;


}  // namespace

std::vector<engine::ActionPtr> whiskLeaves(LevelFrame& step, engine::Node* burstOn, engine::Vec2 down) {
    LevelFrame* frame = &step;
    // The Next button's centre is fixed now, while the centre of burstOn is worked out only when
    // its burst starts.
    const engine::Vec2 nextCentre = contentCentre(step.nextButton);
    return {engine::delayTime(0.2f),
            engine::callFunc([frame, burstOn] { frame->DelayParticle(1, burstOn, contentCentre(burstOn)); }),
            engine::moveTo(0.5f, step.design(down.x, down.y)), engine::moveTo(0.5f, step.design(1206, down.y)),
            engine::callFunc([frame, nextCentre] { frame->DelayParticle(2, frame->nextButton, nextCentre); }),
            engine::callFunc([frame] { frame->TouchStatus(true); })};
}

// Each part keeps the height it has at the time of this call, and only x changes. The pointers are
// used unchecked, so none may be null.
void bowlToMiddle(LevelFrame& step, std::initializer_list<engine::Sprite*> parts) {
    for (engine::Sprite* part : parts)
        part->runAction(engine::sequence(engine::delayTime(1.3f),
                                         engine::jumpTo(1.0f, {512 * step.scaleX, part->getPositionY()}, 50, 1)));
}

engine::GridNode* StirCounter::addGrid(engine::Node& parent, const char* name, engine::Sprite*& layer,
                                       const char* picture, const char* layerName, engine::Vec2 position) {
    std::shared_ptr<engine::GridNode> grid = engine::GridNode::create();
    grid->setName(name);
    parent.addChild(grid);
    layer = addPicture(*grid, picture, layerName, position);
    // The local shared pointer ends here, so the returned raw pointer is good only while the
    // parent keeps the grid as its child.
    return grid.get();
}

void StirCounter::attach(LevelFrame& step, const StirRow& row, ToolHandOver& handOver, const StirParts& parts,
                         std::function<std::vector<engine::ActionPtr>()> completion) {
    // The step, row and hand-over are kept by address and must outlive the counter. The parts are
    // copied, so later changes to the caller's struct have no effect here.
    step_ = &step;
    handOver_ = &handOver;
    row_ = &row;
    parts_ = parts;
    completion_ = std::move(completion);
}


engine::Vec2 StirCounter::clampMin() const {
    return row_ && step_ ? step_->design({row_->clampLeft, row_->clampBottom}) : engine::Vec2();
}

engine::Vec2 StirCounter::clampMax() const {
    return row_ && step_ ? step_->design({row_->clampRight, row_->clampTop}) : engine::Vec2();
}

// The waves already running keep on: each start adds one per grid.
void StirCounter::startWaves() {
    const StirRow& row = *row_;
    for (engine::GridNode* grid : parts_.grids)
        if (grid) grid->runAction(engine::repeatForever(engine::waves3D(row.waveSeconds, row.grid, row.waves, row.amplitude)));
}

void StirCounter::stopWaves() {
    // This ends every action on the grid, not just the waves, so nothing else that must survive
    // should run there.
    for (engine::GridNode* grid : parts_.grids)
        if (grid) grid->stopAllActions();
}

StirCounter::Stroke StirCounter::move() {
    if (!row_ || !step_ || !parts_.tool) return Stroke::None;
    const StirRow& row = *row_;
    engine::Sprite* tool = parts_.tool;

    // The tool follows only inside the clamp box; outside it stays at its last point.
    const engine::Vec2 at = handOver_->touchPoint;
    const engine::Vec2 low = clampMin();
    const engine::Vec2 high = clampMax();
    if (at.x >= low.x && at.x <= high.x && at.y >= low.y && at.y <= high.y) tool->setPosition(at);

    if (!handOver_->meetsTarget(tool) || tool->getTag() != kReadyTag) return Stroke::None;
    const bool soundGated = row.soundGateSeconds > 0;
    // This gate is tried before the stroke gate, so the sound and waves can start again on a move
    // that counts no stroke.
    if (soundGated && parts_.soundGate && parts_.soundGate->getNumberOfRunningActions() == 0) {
        parts_.soundGate->runAction(engine::delayTime(row.soundGateSeconds));
        step_->DelaySound(row.soundNumber);
        startWaves();
    }
    if (!parts_.gate || parts_.gate->getNumberOfRunningActions() != 0) return Stroke::None;
    if (row.requiredPhase != 0 && step_->toolPhase != row.requiredPhase) return Stroke::None;

    // The wait starts before the count grows, so the following move events find the gate busy
    // until gateSeconds have passed.
    parts_.gate->runAction(engine::delayTime(row.gateSeconds));
    if (!soundGated) startWaves();
    // The flag lets the sound start once and then stay on over many strokes. release() clears it,
    // so the next stroke starts the sound again.
    if (parts_.soundFlag && parts_.soundFlag->getTag() != kFlagSet) {
        parts_.soundFlag->setTag(kFlagSet);
        step_->DelaySound(row.soundNumber);
    }
    // release() leaves this flag set, so picking the tool up again does not repeat the fade. The
    // loop skips layer 0, which holds the main content.
    if (row.fadeSeasoning && parts_.fadeFlag && parts_.fadeFlag->getTag() != kFlagSet) {
        parts_.fadeFlag->setTag(kFlagSet);
        for (std::size_t i = 1; i < parts_.layers.size(); ++i)
            if (parts_.layers[i]) parts_.layers[i]->runAction(engine::fadeTo(kFadeSeconds, row.fadeOpacity));
    }

    const int count = ++handOver_->phaseCount;
    tool->setTexture(row.stirringPicture);
    if (parts_.pictureFlag) parts_.pictureFlag->setTag(kFlagSet);
    // A milestone fires only when the count equals its number exactly. With milestones at 5 and
    // 10, stroke 5 changes the picture and hides the other layers, stroke 10 only changes the
    // picture, and the strokes between do neither.
    for (std::size_t m = 0; m < row.milestones.size(); ++m) {
        if (row.milestones[m].count != count) continue;
        if (parts_.layers[0]) parts_.layers[0]->setTexture(row.milestones[m].picture);
        if (m == 0)
            for (std::size_t i = 1; i < parts_.layers.size(); ++i)
                if (parts_.layers[i]) parts_.layers[i]->setVisible(false);
    }
    if (count < row.lastCount) return Stroke::Counted;

    if (row.inputOffAtLast) step_->TouchStatus(false);
    // The tool is marked as no longer held before its exit begins, so its actions and the finger
    // do not compete for its position.
    handOver_->isToolHeld = 0;
    stopWaves();
    tool->setTexture(row.restPicture);
    if (parts_.pictureFlag) parts_.pictureFlag->setTag(kFlagClear);
    // The lambda captures this local copy of the pointer, so the queued action does not depend on
    // the counter itself.
    LevelFrame* step = step_;
    std::vector<engine::ActionPtr> exit{engine::callFunc([step] { step->DelaySound(kStopAllSounds); })};
    if (row.exitSeconds > 0) exit.push_back(engine::moveTo(row.exitSeconds, step_->design(row.exitPoint)));
    // completion_() is called now to build its actions, but these play only after the sound stop
    // and the optional exit move.
    if (completion_)
        for (engine::ActionPtr& action : completion_()) exit.push_back(std::move(action));
    tool->runAction(engine::sequence(exit));
    return Stroke::Finished;
}

void StirCounter::release(std::function<void()> handIndication) {
    if (!row_ || !step_ || !parts_.tool) return;
    handOver_->letGo();
    stopWaves();
    parts_.tool->setTexture(row_->restPicture);
    if (parts_.soundFlag) parts_.soundFlag->setTag(kFlagClear);
    if (parts_.pictureFlag) parts_.pictureFlag->setTag(kFlagClear);
    LevelFrame* step = step_;
    std::vector<engine::ActionPtr> back{engine::callFunc([step] { step->DelaySound(kStopAllSounds); }),
                                        engine::moveTo(ToolHandOver::kHomeSeconds, step_->design(row_->home))};
    // Placed last in the sequence, so the callback runs only once the tool has reached home.
    if (handIndication) back.push_back(engine::callFunc(std::move(handIndication)));
    parts_.tool->runAction(engine::sequence(back));
}

}  // namespace kitchen
