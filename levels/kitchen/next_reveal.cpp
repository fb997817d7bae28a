#include "levels/kitchen/next_reveal.h"

#include <utility>
#include <vector>

#include "engine/action.h"
#include "levels/frame/level_frame.h"

namespace {

// Enables the button; the moves that show it with the end burst.
std::vector<engine::ActionPtr> showMoves(LevelFrame& step, engine::MenuItemImage* next) {
    next->setEnabled(true);
    const engine::Size size = next->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    LevelFrame* frame = &step;
    return {engine::show(), engine::callFunc([frame, next, centre] { frame->DelayParticle(2, next, centre); })};
}

}  // namespace

void revealNextButton(LevelFrame& step, bool praise) {
    engine::MenuItemImage* next = step.nextButton;
    if (!next) return;
    std::vector<engine::ActionPtr> moves{engine::delayTime(0.5f)};
    for (engine::ActionPtr& move : showMoves(step, next)) moves.push_back(std::move(move));
    LevelFrame* frame = &step;
    if (praise) {
        moves.push_back(engine::delayTime(1.0f));
        moves.push_back(engine::callFunc([frame] { frame->onFeedBackSound(); }));
    }
    next->runAction(engine::sequence(moves));
}

void revealNextButtonWithInput(LevelFrame& step) {
    engine::MenuItemImage* next = step.nextButton;
    if (!next) return;
    std::vector<engine::ActionPtr> moves{engine::delayTime(1.0f)};
    for (engine::ActionPtr& move : showMoves(step, next)) moves.push_back(std::move(move));
    LevelFrame* frame = &step;
    moves.push_back(engine::callFunc([frame] { frame->TouchStatus(true); }));
    moves.push_back(engine::callFunc([frame] { frame->onFeedBackSound(); }));
    next->runAction(engine::sequence(moves));
}

void showNextButton(LevelFrame& step, const std::function<void()>& touchesOn, bool praise) {
    engine::MenuItemImage* next = step.nextButton;
    if (!next) return;
    std::vector<engine::ActionPtr> moves = showMoves(step, next);
    LevelFrame* frame = &step;
    if (touchesOn) moves.push_back(engine::callFunc(touchesOn));
    if (praise) moves.push_back(engine::callFunc([frame] { frame->onFeedBackSound(); }));
    next->runAction(engine::sequence(moves));
}
