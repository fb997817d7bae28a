/*
 * Turns a row of pour timings into action sequences, one per node, started in one call and kept in
 * step only by their delays. The two builders fill in what a family of pours shares and leave the
 * other fields at zero, which makes pour skip the level, emptying, drops and leaving. The
 * callbacks run long after the call, so they take copies of row values, but hold bare pointers to
 * the step and the burst's parent, which must outlive the sequences.
 */
#include "levels/kitchen/pour_action.h"

#include <cstdint>
#include <utility>

#include "engine/action.h"

namespace kitchen {

namespace {

constexpr int kStopAllSounds = 99;
constexpr std::uint8_t kOpaque = 255;

}  // namespace

PourRow tiltedPour(engine::Vec2 pourPoint, engine::Vec2 rest, float toolDelay, float streamDelay, int streamSound,
                   float fillDelay) {
    // The braces zero the fields that have no default, so level, emptying, drops and leaveSeconds
    // stay 0 and fillFades stays false: the layer grows by scale.
    PourRow row{};
    row.toolDelay = toolDelay;
    row.pourPoint = pourPoint;
    row.tiltAngle = -50;
    row.tiltSeconds = 0.5f;
    row.holdSeconds = 5.5f;
    row.backSeconds = 0.2f;
    row.rest = rest;
    row.restSeconds = 0.5f;
    // The tool is fully tilted from toolDelay + 0.5 to toolDelay + 6.0, so a 5 s stream stays
    // within the tilt when streamDelay is 0.5 to 1.0 s more than toolDelay.
    row.stream = {streamDelay, 5.0f};
    row.streamSound = streamSound;
    row.fill = {fillDelay, 5.0f};
    row.burstDelay = 0;
    row.burstOffsetX = 0;
    row.nextDelay = 1.3f;
    return row;
}

PourRow leavingPour(engine::Vec2 pourPoint, float tiltAngle, float holdSeconds, engine::Vec2 rest, engine::Vec2 park,
                    float streamOn, float streamOff, int streamSound, float fillDelay, float burstDelay) {
    // toolDelay stays 0, so the tool is placed at once and its times count from the drop.
    PourRow row{};
    row.pourPoint = pourPoint;
    row.tiltAngle = tiltAngle;
    row.tiltSeconds = 0.5f;
    row.holdSeconds = holdSeconds;
    row.backSeconds = 0.2f;
    row.rest = rest;
    row.restSeconds = 0.5f;
    row.leaveDelay = 0.5f;
    row.park = park;
    row.leaveSeconds = 0.5f;
    // A span holds a length, not an end time: on at 1 and off at 4 gives {1, 3}, so streamOff must
    // be the later one.
    row.stream = {streamOn, streamOff - streamOn};
    row.streamSound = streamSound;
    row.fill = {fillDelay, 5.0f};
    row.fillFades = true;
    row.burstDelay = burstDelay;
    return row;
}

void pour(LevelFrame& step, const PourRow& row, const PourParts& parts) {
    LevelFrame* frame = &step;
    const engine::Vec2 pourPoint(step.shiftX + row.pourPoint.x * step.baseScale, row.pourPoint.y * step.scaleY);
    const engine::Vec2 rest = step.design(row.rest);

    if (parts.tool) {
        std::vector<engine::ActionPtr> moves;
        // A delayed jump has to be part of the sequence; setPosition would move the tool
        // immediately.
        if (row.toolDelay > 0) {
            moves.push_back(engine::delayTime(row.toolDelay));
            moves.push_back(engine::place(pourPoint));
        } else {
            parts.tool->setPosition(pourPoint);
        }
        moves.push_back(engine::rotateTo(row.tiltSeconds, row.tiltAngle));
        moves.push_back(engine::delayTime(row.holdSeconds));
        moves.push_back(engine::rotateTo(row.backSeconds, 0));
        moves.push_back(engine::moveTo(row.restSeconds, rest));
        if (parts.atRest) moves.push_back(engine::callFunc(parts.atRest));
        if (row.leaveSeconds > 0) {
            moves.push_back(engine::delayTime(row.leaveDelay));
            moves.push_back(engine::moveTo(row.leaveSeconds, step.design(row.park)));
        }
        // Outside the leaving block on purpose of order: with leaveSeconds 0 it still runs,
        // straight after atRest.
        if (parts.afterLeaving) moves.push_back(engine::callFunc(parts.afterLeaving));
        parts.tool->runAction(engine::sequence(moves));
    }
    if (parts.stream) {
        const int sound = row.streamSound;
        // Sound and picture share one sequence, so they start and stop together: delay 1 and 5
        // seconds show the stream from 1 to 6.
        parts.stream->runAction(engine::sequence(
            engine::delayTime(row.stream.delay), engine::show(), engine::callFunc([frame, sound] { frame->DelaySound(sound); }),
            engine::delayTime(row.stream.seconds), engine::hide(),
            engine::callFunc([frame] { frame->DelaySound(kStopAllSounds); })));
    }
    // The picture hides after the same delay that shows the bar, so one replaces the other in
    // place; both depend on level.seconds.
    if (parts.levelPicture && row.level.seconds > 0)
        parts.levelPicture->runAction(engine::sequence(engine::delayTime(row.level.delay), engine::hide()));
    if (parts.levelBar && row.level.seconds > 0)
        parts.levelBar->runAction(engine::sequence(engine::delayTime(row.level.delay), engine::show(),
                                                   engine::delayTime(row.levelHold),
                                                   engine::progressFromTo(row.level.seconds, 100, 0)));
    if (parts.emptying && row.emptying.seconds > 0)
        parts.emptying->runAction(engine::sequence(engine::delayTime(row.emptying.delay), engine::scaleTo(row.emptying.seconds, 0)));
    if (row.drops.seconds > 0)
        for (engine::Node* drop : parts.drops)
            if (drop)
                drop->runAction(engine::sequence(engine::delayTime(row.drops.delay), engine::show(),
                                                 engine::delayTime(row.drops.seconds), engine::hide()));
    // The burst and next hang on this sequence, so without a layer neither happens.
    if (parts.layer) {
        engine::Node* burstParent = parts.burstParent ? parts.burstParent : parts.layer;
        const float offsetX = row.burstOffsetX;
        std::function<void()> next = parts.next;
        // Only the end value is set here; the caller must have left the layer transparent or small
        // for the change to be seen.
        std::vector<engine::ActionPtr> moves{engine::delayTime(row.fill.delay),
                                             row.fillFades ? engine::fadeTo(row.fill.seconds, kOpaque)
                                                           : engine::scaleTo(row.fill.seconds, parts.fillScale)};
        if (row.burstDelay > 0) moves.push_back(engine::delayTime(row.burstDelay));
        // The size is read when the burst plays. A parent of 200 by 100 with offset 20 gets it at
        // (120, 50).
        moves.push_back(engine::callFunc([frame, burstParent, offsetX] {
            if (!burstParent) return;
            const engine::Size size = burstParent->getContentSize();
            frame->DelayParticle(1, burstParent, {size.width / 2 + offsetX, size.height / 2});
        }));
        // With a fill of {1, 5}, no burstDelay and nextDelay 1.3, the burst comes at 6 s and next
        // at 7.3 s.
        if (next) {
            moves.push_back(engine::delayTime(row.nextDelay));
            moves.push_back(engine::callFunc(next));
        }
        parts.layer->runAction(engine::sequence(moves));
    }
}

}  // namespace kitchen
