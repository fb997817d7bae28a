/*
 * Plays one automatic pour as up to three action sequences started together: the tool's, the
 * stream's and the layer's. They don't wait for one another, so the row's delays alone keep
 * picture, sound and fade in step. The next task hangs on the end of the tool's sequence, however
 * long the layer still needs.
 */
#include "levels/kitchen/tilt_pour.h"

#include <vector>

#include "engine/action.h"
#include "levels/frame/level_frame.h"
#include "levels/kitchen/kitchen_sprites.h"

namespace kitchen {

namespace {
constexpr int kStopAllSounds = 99;
constexpr int kSuccessBurst = 1;
constexpr std::uint8_t kOpaque = 255;
}  // namespace

void runTiltPour(LevelFrame& step, const TiltPourRow& row, const TiltPourParts& parts) {
    // Without a tool the whole call does nothing, so stream, sound and layer stay still too.
    if (!parts.tool) return;
    const engine::Vec2 pourAt{step.shiftX + row.pourPoint.x * step.baseScale, row.pourPoint.y * step.scaleY};
    std::vector<engine::ActionPtr> tool{engine::moveTo(0, pourAt), engine::rotateTo(kPourTilt, row.angle),
                                        engine::delayTime(row.holdSeconds), engine::rotateTo(kPourTiltBack, 0),
                                        engine::moveTo(kPourHome, parts.rest)};
    if (parts.closedPicture) tool.push_back(engine::callFunc(parts.closedPicture));
    tool.push_back(engine::delayTime(kPourWait));
    tool.push_back(engine::moveTo(kPourLeave, parts.park));
    if (parts.notesAction) tool.push_back(engine::callFunc(parts.notesAction));
    if (parts.next) tool.push_back(engine::callFunc(parts.next));
    parts.tool->runAction(engine::sequence(tool));

    LevelFrame* frame = &step;
    if (parts.stream) {
        const int sound = row.soundNumber;
        // Delays in a sequence add up, so the second wait is the difference: on at 1.5 and off at
        // 1.8 gives 1.5 s hidden, then 0.3 s shown.
        parts.stream->runAction(engine::sequence(
            engine::delayTime(row.streamOn), engine::show(), engine::callFunc([frame, sound] { frame->DelaySound(sound); }),
            engine::delayTime(row.streamOff - row.streamOn), engine::hide(),
            engine::callFunc([frame] { frame->DelaySound(kStopAllSounds); })));
    }
    if (parts.layer) {
        engine::Node* layer = parts.layer;
        std::vector<engine::ActionPtr> fill{engine::delayTime(row.layerDelay), engine::fadeTo(row.layerFade, kOpaque)};
        // Zero or less puts the burst right after the fade.
        if (row.burstDelay > 0) fill.push_back(engine::delayTime(row.burstDelay));
        fill.push_back(engine::callFunc(
            [frame, layer] { frame->DelayParticle(kSuccessBurst, layer, contentCentre(layer)); }));
        layer->runAction(engine::sequence(fill));
    }
}

}  // namespace kitchen
