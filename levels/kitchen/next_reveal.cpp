/*
 * Brings in the step's Next button as one timed action sequence, in a short form and in a form
 * that also gives the input back. The sequence runs on the button itself, and both functions do
 * nothing when the step has no such button.
 */
#include "levels/kitchen/next_reveal.h"

#include "engine/action.h"
#include "levels/frame/level_frame.h"

void revealNextButton(LevelFrame& step, bool praise) {
    engine::MenuItemImage* next = step.nextButton;
    if (!next) return;
    next->setEnabled(true);
    const engine::Size size = next->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    LevelFrame* frame = &step;
    // Counted from the call, the button and burst come at 0.5 s and the praise, if asked for, at
    // 1.5 s. The burst point is in the button's own coordinates.
    std::vector<engine::ActionPtr> moves{
        engine::delayTime(0.5f), engine::show(),
        engine::callFunc([frame, next, centre] { frame->DelayParticle(2, next, centre); })};
    if (praise) {
        moves.push_back(engine::delayTime(1.0f));
        moves.push_back(engine::callFunc([frame] { frame->onFeedBackSound(); }));
    }
    next->runAction(engine::sequence(moves));
}

// Show, burst, input and voice follow one another with no delay after the first second. Without a
// button the input is not switched on here either.
void revealNextButtonWithInput(LevelFrame& step) {
    engine::MenuItemImage* next = step.nextButton;
    if (!next) return;
    next->setEnabled(true);
    const engine::Size size = next->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    LevelFrame* frame = &step;
    next->runAction(engine::sequence(engine::delayTime(1.0f), engine::show(),
                                     engine::callFunc([frame, next, centre] { frame->DelayParticle(2, next, centre); }),
                                     engine::callFunc([frame] { frame->TouchStatus(true); }),
                                     engine::callFunc([frame] { frame->onFeedBackSound(); })));
}
