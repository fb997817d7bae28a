#pragma once
#include <functional>

#include "engine/geometry.h"
#include "engine/node.h"

class LevelFrame;

// The automatic pour of the croissant and egg-muffin steps (pourAction): once a tool has been
// dropped on the bowl it jumps to its pour point, tilts, holds, tilts back, goes back to its
// rest point, takes its closed picture, waits and leaves for its parking spot, then the next
// task begins. Meanwhile its stream (a particle system inside it) shows with a looped sound
// for a fixed window, and the ingredient's layer in the bowl fades in and ends in the
// success burst. Three sequences that start together; the pours that differ (a piece that
// slides, a shaker that shakes) add their own sequences around the tool's.
namespace kitchen {

struct TiltPourRow {
    engine::Vec2 pourPoint;  // centred design point: (shiftX + x * baseScale, y * scaleY)
    float angle;
    float holdSeconds;
    float streamOn, streamOff;  // seconds from the drop
    int soundNumber;            // the looped pouring sound (DelaySound)
    float layerDelay, layerFade;
    float burstDelay;           // after the fade, before the layer's success burst
};

struct TiltPourParts {
    engine::Node* tool = nullptr;
    engine::Node* stream = nullptr;  // null: no stream
    engine::Node* layer = nullptr;   // null: no layer of the generic kind
    engine::Vec2 rest;               // layer points
    engine::Vec2 park;
    std::function<void()> closedPicture;  // DelayTask(2)
    std::function<void()> notesAction;    // NotesAction, or none
    std::function<void()> next;           // ToolEntry
};

// The tilt of 0.5 s and the way back: 0.2 s tilt, 0.5 s home, 0.5 s wait, 0.5 s out.
constexpr float kPourTilt = 0.5f;
constexpr float kPourTiltBack = 0.2f;
constexpr float kPourHome = 0.5f;
constexpr float kPourWait = 0.5f;
constexpr float kPourLeave = 0.5f;

// Starts the three sequences of one pour on `step`'s nodes.
void runTiltPour(LevelFrame& step, const TiltPourRow& row, const TiltPourParts& parts);

}  // namespace kitchen
