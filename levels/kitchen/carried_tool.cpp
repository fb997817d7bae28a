/*
 * Plays the two moves that end a carry over the pan: a tool going back to where it was picked up,
 * and the butter plate emptying itself. Both hide the hint and switch the input off at once and
 * then return; the rest happens in timed actions, whose last callbacks give the hint and the input
 * back.
 */
#include "levels/kitchen/carried_tool.h"

#include "engine/action.h"
#include "levels/kitchen/kitchen_sprites.h"

namespace kitchen {

void sendToolHome(LevelFrame& step, engine::Sprite* tool, engine::Vec2 home, engine::Sprite* hintHand,
                  engine::Vec2 hint) {
    playOnce(kToolPutDown);
    if (hintHand) hintHand->setVisible(false);
    step.TouchStatus(false);
    if (!tool) return;
    LevelFrame* frame = &step;
    tool->runAction(engine::sequence(engine::moveTo(kToolHomeSeconds, home),
                                     engine::callFunc([frame] { frame->TouchStatus(true); }),
                                     engine::callFunc([frame, hintHand, hint] { frame->ArrowMove(hintHand, hint, 180, 2); })));
}

// Three sprites run their own sequences, matched only by their delays, so a change to one needs
// the others changed too. The plate has tilted after 1 s; its butter slides off from 1 s to 1.75 s
// while the pan's butter fades in from 1.25 s to 1.75 s; the plate starts back at 2.3 s, is home
// at 3.05 s and has left at 4.05 s.
void tipButterIntoPan(LevelFrame& step, const ButterPlate& butter) {
    if (butter.hintHand) butter.hintHand->setVisible(false);
    step.TouchStatus(false);
    if (butter.bar)
        butter.bar->runAction(engine::sequence(
            engine::delayTime(1.0f), engine::spawn(engine::progressFromTo(0.75f, 100, 0), engine::moveBy(0.75f, {-30, -15}))));
    if (butter.panButter) butter.panButter->runAction(engine::sequence(engine::delayTime(1.25f), engine::fadeTo(0.5f, 255)));
    engine::Sprite* plate = butter.plate;
    if (!plate) return;
    LevelFrame* frame = &step;
    engine::Sprite* hand = butter.hintHand;
    const engine::Vec2 butterHint{step.shiftX + 310 * step.baseScale, 405 * step.scaleY};
    const engine::Vec2 home = butter.home;
    plate->runAction(engine::sequence(
        engine::spawn(engine::rotateTo(1.0f, -30), engine::moveTo(0.75f, {step.shiftX + 461 * step.baseScale, 472 * step.scaleY})),
        engine::delayTime(1.3f), engine::spawn(engine::moveTo(0.75f, home), engine::rotateTo(0.5f, 0)),
        engine::callFunc([frame, plate] { frame->DelayParticle(1, plate, contentCentre(plate)); }),
        engine::callFunc([frame] { frame->onFeedBackSound(); }), engine::delayTime(0.5f),
        engine::moveTo(0.5f, {1500 * step.scaleX, home.y}),
        engine::callFunc([frame, hand, butterHint] { frame->ArrowMove(hand, butterHint, 180, 2); }),
        engine::callFunc([frame] { frame->TouchStatus(true); })));
}

}  // namespace kitchen
