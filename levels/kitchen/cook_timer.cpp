/*
 * Counts ticks on the step's scheduler and, at the last one, hands over to a sequence on the step
 * that plays the burst and then calls `then`.
 */
#include "levels/kitchen/cook_timer.h"

#include <utility>

#include "engine/action.h"

namespace kitchen {

namespace {

// Far outside any screen.
const engine::Vec2 kParked{100000, 100000};


}  // namespace

// The count is not reset here: a second start goes on from the old one, and ends at its first tick
// if that had already reached lastTick. The row is kept by pointer, which running() reads even
// after the last tick, so it must live as long as the timer is used.
void CookTimer::start(LevelFrame& step, const CookTimerRow& row, engine::Sprite* content, engine::Node* steam,
                      engine::Node* panFront, std::function<void()> then) {
    step_ = &step;
    row_ = &row;
    content_ = content;
    steam_ = steam;
    panFront_ = panFront;
    then_ = std::move(then);
    step.schedule([this](float) { tick(); }, kTickSeconds, row_->tickName);
}

bool CookTimer::running() const { return step_ && row_ && step_->isScheduled(row_->tickName); }

void CookTimer::tick() {
    const CookTimerRow& row = *row_;
    // Counted before the tests, so a picture set for tick 3 appears 1.5 s after the start.
    ++ticks;
    if (row.steam && steam_) steam_->setVisible(true);
    for (const CookPicture& change : row.pictures)
        if (change.tick == ticks && content_) content_->setTexture(change.picture);
    if (ticks < row.lastTick) return;

    if (row.steam && steam_) {
        steam_->setVisible(false);
        steam_->setPosition(kParked);
    }
    step_->unschedule(row.tickName);
    // The closing sequence captures copies, so it no longer needs the timer. running() is already
    // false here, though `then` comes 0.3 + 1.1 = 1.4 s later.
    LevelFrame* step = step_;
    engine::Node* front = panFront_;
    const engine::Vec2 at = front ? engine::Vec2(front->getContentSize().width / 2 + kBurstOffsetX,
                                                 front->getContentSize().height / 2)
                                  : engine::Vec2();
    std::function<void()> then = then_;
    step->runAction(engine::sequence(engine::delayTime(kBurstDelay),
                                     engine::callFunc([step, front, at] { step->DelayParticle(1, front, at); }),
                                     engine::delayTime(kThenDelay), engine::callFunc([then] {
                                         if (then) then();
                                     })));
}

}  // namespace kitchen
