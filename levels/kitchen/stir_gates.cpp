/*
 * Drives stirring from move events with three independent gates, each closed for as long as an
 * action runs on its node. move() places the tool, checks that it is ready over the target, then
 * tries the sound, circle and stage gates in that order. The stage gate comes last because its
 * branches leave the function early. finish() resets the stroke's flag, waves and picture, and
 * release() calls it before sending the tool home.
 */
#include "levels/kitchen/stir_gates.h"

#include <utility>
#include <vector>

#include "engine/action.h"
#include "levels/kitchen/kitchen_sprites.h"

namespace kitchen {

bool openGate(engine::Node* gate, float seconds) {
    // A null gate counts as closed, so its effect is simply left out.
    if (!gate || gate->getNumberOfRunningActions() != 0) return false;
    gate->runAction(engine::delayTime(seconds));
    return true;
}

void GatedStir::attach(LevelFrame& step, const GatedStirRow& row, ToolHandOver& handOver, const GatedStirParts& parts,
                       std::function<void()> circle, std::function<void()> stage) {
    step_ = &step;
    row_ = &row;
    handOver_ = &handOver;
    parts_ = parts;
    circle_ = std::move(circle);
    stage_ = std::move(stage);
}

void GatedStir::move() {
    // attach() sets the step, row and hand-over together, so testing the step covers all three.
    if (!step_ || !parts_.tool) return;
    const GatedStirRow& row = *row_;
    engine::Sprite* tool = parts_.tool;
    const engine::Vec2 at = handOver_->touchPoint;
    const engine::Vec2 low = step_->design({row.clampLeft, row.clampBottom});
    const engine::Vec2 high = step_->design({row.clampRight, row.clampTop});
    if (at.x >= low.x && at.x <= high.x && at.y >= low.y && at.y <= high.y) tool->setPosition(at);

    if (!handOver_->meetsTarget(tool) || tool->getTag() != kReadyTag) return;
    if (openGate(parts_.soundGate, row.soundSeconds)) {
        step_->DelaySound(row.soundNumber);
        // A new wave may start while the one before still runs.
        if (parts_.grid)
            parts_.grid->runAction(engine::sequence(engine::waves3D(row.waveSeconds, row.grid, row.waves, row.amplitude),
                                                    engine::delayTime(row.waveTail)));
    }
    if (parts_.circleGate && parts_.circleGate->getNumberOfRunningActions() == 0) {
        const float half = row.circleSeconds / 2;
        // The sequence is itself the wait that keeps this gate closed. With circleSeconds 0.5 the
        // node stays flipped for 0.25 s and unflipped for 0.25 s, then the gate can open again.
        parts_.circleGate->runAction(engine::sequence(engine::flipX(true), engine::delayTime(half), engine::flipX(false),
                                                      engine::delayTime(half)));
        if (circle_) circle_();
    }
    engine::Node* gate = parts_.stageGate;
    if (!gate || gate->getNumberOfRunningActions() != 0) return;
    if (gate->getTag() != kReadyTag) {
        // The first qualifying event of a stroke only arms it.
        tool->setTexture(row.stirringPicture);
        // No wait is started here, so the next qualifying move can already open the first stage.
        gate->setTag(kReadyTag);
        return;
    }
    handOver_->hideHint();
    // The gate is closed before the callback, so stage_ runs with the wait already in place.
    gate->runAction(engine::delayTime(row.stageSeconds));
    if (stage_) stage_();
}

void GatedStir::finish() {
    if (parts_.stageGate) parts_.stageGate->setTag(kUsedTag);
    if (parts_.grid) parts_.grid->stopAllActions();
    if (parts_.tool) parts_.tool->setTexture(row_->restPicture);
}

void GatedStir::release(std::function<void()> handIndication) {
    if (!step_ || !parts_.tool) return;
    handOver_->isToolHeld = 0;
    handOver_->hideHint();
    step_->DelaySound(99);
    step_->TouchStatus(false);
    // Clearing the flag here means the next stroke must arm again before it can reach a stage.
    finish();
    std::vector<engine::ActionPtr> back{engine::moveTo(row_->homeSeconds, step_->design(row_->home))};
    if (handIndication) back.push_back(engine::callFunc(std::move(handIndication)));
    parts_.tool->runAction(engine::sequence(back));
}

}  // namespace kitchen
