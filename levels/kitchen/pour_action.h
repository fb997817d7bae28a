#pragma once
#include <functional>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/progress_timer.h"
#include "levels/frame/level_frame.h"

// A pour after a successful drop: the tool jumps to its pour point, tilts, holds, tilts back
// and goes to its resting place, where it may take its closed picture and leave for its
// parking spot; meanwhile a stream shows with its looped sound, the level in the tool may run
// down, the content leaving the tool may shrink, drops may show where it lands, and the
// receiving layer grows or fades in; the layer's end brings the success burst and, a moment
// later, the next task. Every pour is one row of data with the nodes it moves; the step does
// the drop's common start (the tool's tag, the input off) and any start of its own. Pours that
// differ (a piece that slides, a shaker that shakes) add their own sequences around these.
namespace kitchen {

// A part that starts `delay` seconds after the drop and lasts `seconds`; 0 seconds: the pour
// has no such part.
struct PourSpan {
    float delay = 0;
    float seconds = 0;
};

struct PourRow {
    // --- the tool ---
    float toolDelay;          // before it jumps to the pour point (0: at once)
    engine::Vec2 pourPoint;   // centred design point: (shiftX + x * baseScale, y * scaleY)
    float tiltAngle;
    float tiltSeconds;
    float holdSeconds;
    float backSeconds;
    engine::Vec2 rest;        // design point (x * scaleX, y * scaleY) it then moves to
    float restSeconds;
    // --- then, once home: PourParts::atRest, and after `leaveDelay` it moves to `park` (design
    // point) in `leaveSeconds` and runs PourParts::afterLeaving; 0 seconds: it stays home ---
    float leaveDelay;
    engine::Vec2 park;
    float leaveSeconds;
    // --- the stream: shown with the looped sound (DelaySound), hidden with every effect stopped ---
    PourSpan stream;
    int streamSound;
    // --- the level bar in the tool: the full picture hides and the bar shows at `level.delay`,
    // the bar waits `levelHold`, then runs from 100 % to 0 % in `level.seconds` ---
    PourSpan level;
    float levelHold;
    PourSpan emptying;        // the content leaving the tool shrinks to nothing
    PourSpan drops;           // drops shown where the pour lands
    // --- the receiving layer grows to its full scale (or fades in), then the burst and the next task ---
    PourSpan fill;
    bool fillFades;
    float burstDelay;         // after the layer is full
    float burstOffsetX;       // the burst lies this far right of the middle of its parent
    float nextDelay;          // after the burst
};

// The nodes of one pour; any but the tool, the stream and the layer may be missing.
struct PourParts {
    engine::Node* tool = nullptr;
    engine::Node* stream = nullptr;
    engine::Node* levelPicture = nullptr;        // the full level the bar takes over from
    engine::ProgressTimer* levelBar = nullptr;
    engine::Node* emptying = nullptr;
    std::vector<engine::Node*> drops;
    engine::Node* layer = nullptr;
    float fillScale = 1;                         // the layer's scale when full
    engine::Node* burstParent = nullptr;         // read when the burst plays; null: the layer
    std::function<void()> next;                  // the next task (the step's ToolEntry), after the burst
    std::function<void()> atRest;                // the tool is home (its closed picture)
    std::function<void()> afterLeaving;          // the tool is parked (NotesAction, the next task)
};

// Starts every part of the pour at once.
void pour(LevelFrame& step, const PourRow& row, const PourParts& parts);

// The pours of the corn-flakes steps: the tool tilts to -50 degrees in 0.5 s, holds 5.5 s,
// tilts back in 0.2 s and rests 0.5 s later; the stream shows for 5 s; the layer grows for 5 s;
// the burst comes at once and the next task 1.3 s after it. No level bar, emptying or drops:
// the caller adds those its pour has.
PourRow tiltedPour(engine::Vec2 pourPoint, engine::Vec2 rest, float toolDelay, float streamDelay, int streamSound,
                   float fillDelay);

// The pours into the croissant's and egg muffin's bowls: the tool tilts in 0.5 s, holds, tilts
// back in 0.2 s, is home 0.5 s later, waits 0.5 s and leaves in 0.5 s; the stream shows from
// `streamOn` to `streamOff` seconds after the drop; the layer fades in for 5 s from `fillDelay`
// and bursts `burstDelay` later. The next task follows the tool's leaving (PourParts::afterLeaving).
PourRow leavingPour(engine::Vec2 pourPoint, float tiltAngle, float holdSeconds, engine::Vec2 rest, engine::Vec2 park,
                    float streamOn, float streamOff, int streamSound, float fillDelay, float burstDelay);

}  // namespace kitchen
