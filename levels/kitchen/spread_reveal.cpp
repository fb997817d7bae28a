/*
 * Turns finger moves into counted rubs over a set of check points. attach() stores the nodes,
 * arm() gives the points their waiting tag, and each rub() then places the brush, looks for
 * touched points and counts at most one of them. Between calls the state lies in the points' tags,
 * the count and whatever action still runs on the gate node.
 */
#include "levels/kitchen/spread_reveal.h"

#include <utility>

#include "engine/action.h"
#include "engine/log.h"
#include "levels/kitchen/snapshot_erase.h"

namespace kitchen {

void SpreadReveal::attach(LevelFrame& step, const SpreadRow& row, engine::RenderTexture* snapshot, engine::Sprite* brush,
                          std::vector<engine::Sprite*> points, std::vector<engine::Sprite*> flakes, engine::Node* gate) {
    step_ = &step;
    // Only the address is kept, so the row must outlive this object.
    row_ = &row;
    snapshot_ = snapshot;
    brush_ = brush;
    points_ = std::move(points);
    flakes_ = std::move(flakes);
    gate_ = gate;
}

void SpreadReveal::arm() {
    for (engine::Sprite* point : points_)
        if (point) point->setTag(kWaitingTag);
}

SpreadReveal::Rub SpreadReveal::rub(engine::Vec2 touchPoint, const std::function<void(int)>& counted) {
    if (!step_ || !row_ || !brush_) return Rub::None;
    brush_->setPosition(touchPoint.x + row_->brushOffset.x * step_->scaleX, touchPoint.y + row_->brushOffset.y * step_->scaleY);
    for (std::size_t index : rub_reveal::touchedPoints(points_, brush_)) {
        engine::Sprite* point = points_[index];
        if (point->getTag() == kDoneTag) continue;
        // A busy gate ends the whole call, and the point keeps its waiting tag for a later move.
        if (!gate_ || gate_->getNumberOfRunningActions() != 0) return Rub::None;

        step_->DelaySound(row_->soundNumber);
        point->setTag(kDoneTag);
        ++count;
        snapshot_erase::erase(snapshot_, brush_);
        engine::log("value is %d", count);
        const int number = static_cast<int>(index);
        // Point 3 reads groups[2]. Point 0 and points past the table show no flakes but still
        // count.
        if (number >= 1 && static_cast<std::size_t>(number) <= row_->groups.size())
            for (int flake : row_->groups[static_cast<std::size_t>(number - 1)])
                if (flake >= 1 && static_cast<std::size_t>(flake) < flakes_.size() && flakes_[static_cast<std::size_t>(flake)])
                    flakes_[static_cast<std::size_t>(flake)]->setVisible(true);
        if (counted) counted(number);
        gate_->runAction(engine::delayTime(row_->gateSeconds));
        return count >= row_->lastCount ? Rub::Finished : Rub::Counted;
    }
    return Rub::None;
}

}  // namespace kitchen
