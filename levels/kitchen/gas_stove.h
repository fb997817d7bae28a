#pragma once
#include <functional>
#include <vector>

#include "engine/geometry.h"
#include "engine/sprite.h"
#include "levels/frame/level_frame.h"

// The gas stove of the cooking steps: the stove picture with its flickering flame, the front
// over the flame and the knob. The player taps the knob to light the flame and, where the step
// has it, taps it again to put the flame out. Two ways of driving the knob:
//   OwnState (omelet step 2, corn-flakes step 1): the knob's tag says whether it may be tapped
//     (ready tag from the step's hint), its opacity whether it is on;
//   TaskNumber (bacon-and-ham steps 1 and 2, fried-egg step 1): it answers only at the step's
//     two stove task numbers.
namespace kitchen {

enum class KnobDrive { OwnState, TaskNumber };
enum class StovePlace { Plain, Centred };  // (x × scaleX, y × scaleY) or (shiftX + x × baseScale, y × scaleY)

struct StoveRow {
    StovePlace place;
    engine::Vec2 at;  // design
    KnobDrive drive;
    int onTask, taskAfterOn;    // TaskNumber: the task that lights the flame, and the next one
    int offTask, taskAfterOff;  // TaskNumber: the task that puts it out, and the next one
    const char* knobSound;
    const char* burningSound;   // looped while lit; null where the stove makes no sound
};

class GasStove {
public:
    // Builds the stove on the step layer at z 0 (before the pan, which draws over it).
    void build(LevelFrame& step, const StoveRow& row);

    engine::Sprite* stoveBody = nullptr;
    engine::Sprite* stoveFlame = nullptr;
    engine::Sprite* stoveFront = nullptr;
    engine::Sprite* knob = nullptr;

    bool isLit() const;
    // The knob's box (in the stove's coordinates) holds this point of the stove's coordinates.
    bool knobContains(engine::Vec2 stoveTouch) const;
    // The ready tag that lets the OwnState knob be tapped once.
    void arm();

    // OwnState: a tap at `stoveTouch`. False (the touch goes on to the tools) unless it lies on
    // the ready knob; then the knob turns on or off, the hint hand stops (and hides when the
    // flame lights), and `toolEntry` runs on the next update.
    bool tapOwnState(engine::Vec2 stoveTouch, engine::Sprite* hintHand, std::function<void()> toolEntry);

    enum class Tap { Missed, Ignored, On, Off };
    // TaskNumber: a tap at `stoveTouch` at `taskNumber`. On: the hint goes to `nextHint`
    // (through the frame's ArrowMove); Off: the hint hides, every effect stops, and
    // `delayTask(1)` runs on the Next button 1 s later.
    Tap tapByTask(engine::Vec2 stoveTouch, int& taskNumber, engine::Sprite* hintHand, engine::Vec2 nextHint,
                  std::function<void(int)> delayTask);

    static constexpr float kTurnSeconds = 1.0f;
    static constexpr float kOnAngle = 90.0f;
    static constexpr float kOffAngle = -90.0f;

private:
    LevelFrame* step_ = nullptr;
    const StoveRow* row_ = nullptr;
};

}  // namespace kitchen
