#pragma once
#include <functional>
#include <vector>

#include "engine/event_dispatcher.h"
#include "engine/geometry.h"
#include "engine/sprite.h"
#include "levels/frame/level_frame.h"

// The tool hand-over of the tool-driven steps (omelet steps 1 and 2, corn-flakes steps 1 and
// 2, the croissant and egg-muffin steps and their oven): one task at a time a tool comes on stage, a hint hand points at it and the input comes
// back, the player picks the tool up and drags it, and the drop counts the moment the tool's
// box meets the invisible drop target's box, during the drag; a release anywhere else sends
// the tool home. The step keeps the task order, the tools and what each drop starts; this
// keeps the shared members and moves.
namespace kitchen {

// How the hint shows what to touch next.
enum class HintStyle {
    BobbingHands,  // a hint hand and a drop hand, each bobbing 20 x scaleY in 0.7 s moves
    ArrowHand,     // one hand (0.7 x baseScale, z 16), pointed with the frame's ArrowMove (210, kind 2)
};

// Where the steps differ in the hand-over itself.
struct HandOverRow {
    engine::Vec2 dropTargetAt;  // design point of the drop target at the start
    engine::Vec2 dropHandAt;    // design point of the drop hand at the start
    int handDrawOrder;          // of both hands
    bool readyTagByHint;        // the hint gives the tool its ready tag (else the task's entry does)
    bool pickOnlyWhenFree;      // no tool is taken while another is held
    HintStyle hint = HintStyle::BobbingHands;
};

class ToolHandOver {
public:
    // The drop target ("web_close.png" under the background), the hint hand and, with
    // bobbing hands, the drop hand (which bobs, hidden, from now on), on the step layer.
    void build(LevelFrame& step, const HandOverRow& row);

    // --- the members the steps share ---
    int phaseCount = 0;      // the counter inside the current task
    int isToolHeld = 0;      // 1 from a pick-up until the drop or the release
    engine::Vec2 touchPoint;  // the current touch in the step layer's coordinates
    engine::Sprite* dropTarget = nullptr;
    engine::Sprite* hintHand = nullptr;
    engine::Sprite* dropHand = nullptr;  // null with the arrow hand

    // The hand-over's first move: the task counter clears, the step's toolPhase advances.
    void beginTask();
    // HandIndication: the input comes back 0.3 s later; where the hint gives the ready tag,
    // the tool gets it; the hint hand bobs over `point` (a layer point) for ever.
    void indicate(engine::Node* tool, engine::Vec2 point);
    // The input comes back 0.3 s from now (the first half of HandIndication).
    void rearm();
    // TapCommonAction: the click, the tool is held, the hint hand stops and hides, and the drop
    // hand shows over the drop area unless the task does without it.
    void pickUp(bool showDropHand);
    // The arrow hand: shown at `point` (a layer point), turned and bobbing (the frame's ArrowMove).
    void pointAt(engine::Vec2 point);
    void hideHint();
    // Refreshes touchPoint from the first touch.
    void follow(const engine::Touches& touches);

    // A tool the finger may take: its box holds touchPoint and it is ready (and, where the step
    // says so, nothing is held).
    bool canPick(const engine::Node* tool) const;
    // The tool's box meets the drop target's box.
    bool meetsTarget(const engine::Node* tool) const;
    // The held tool follows the finger (touchPoint); true when it now meets the drop target
    // and is ready, so the step drops it.
    bool carry(engine::Node* tool) const;
    // The common start of every drop and of every wrong release: nothing is held, the input
    // goes off, the drop hand (the arrow hand) hides.
    void letGo();
    // A wrong release: letGo, then the tool flies home in 0.5 s, the restore call runs where
    // there is one, then the hint.
    void sendHome(engine::Node* tool, engine::Vec2 home, std::function<void()> restore,
                  std::function<void()> handIndication);

    // The drop target moves to a new drop area (a layer point).
    void placeDropTarget(engine::Vec2 point);
    // The drop hand goes to a new place (a layer point) and bobs there, hidden.
    void moveDropHand(engine::Vec2 point);

    // The bob of both hands: 0.7 s up by 20 × scaleY and 0.7 s back, for ever, from `point`.
    engine::ActionPtr bob(engine::Vec2 point, bool showing) const;

    static constexpr float kHintDelay = 0.3f;
    static constexpr float kHomeSeconds = 0.5f;

private:
    LevelFrame* step_ = nullptr;
    const HandOverRow* row_ = nullptr;
};

}  // namespace kitchen
