#pragma once
#include <cstddef>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "levels/frame/level_frame.h"

// Rubbing to reveal: a snapshot of the kitchen as it was lies over the live scene that already
// holds the result, and the player rubs it away; progress is counted on hidden check points,
// each once, when a probe that follows the finger touches it. Two forms share the counting
// loop and the erase (levels/kitchen/snapshot_erase.h): greasing a pan with butter (here) and
// spreading (levels/kitchen/spread_reveal.h).
namespace rub_reveal {

// The counting loop: the check points (in index order) whose boxes meet the probe's box.
std::vector<std::size_t> touchedPoints(const std::vector<engine::Sprite*>& points, const engine::Node* probe);

}  // namespace rub_reveal

// The greasing form (bacon-and-ham step 2, fried-egg step 1): a touch on the butter lying in
// the pan picks it up (the first one takes the snapshot of the dry pan); each move inside the
// rub box erases the snapshot under the finger and counts the check points the probe touches;
// a release with 11 or more counted completes it, one with fewer points the hint at the butter.
namespace kitchen {

class PanGreasing {
public:
    static constexpr int kButterHeld = 2;  // heldItem while the butter is held
    static constexpr int kCountedTag = 99;
    static constexpr int kThreshold = 11;
    static constexpr std::size_t kPointCount = 15;

    // What the step built and the greasing works with.
    struct Parts {
        engine::Sprite* panBack = nullptr;
        engine::Sprite* panButter = nullptr;    // its box (in the pan) picks the butter up
        engine::Sprite* butterBlock = nullptr;  // follows the finger while rubbing
        engine::Sprite* oilLayer = nullptr;     // the greased pan under the snapshot
        engine::Sprite* probe = nullptr;        // toolTipDetector
        engine::Sprite* brush = nullptr;        // eraseBrush
        engine::RenderTexture* snapshot = nullptr;  // snapshotTexture
        engine::Sprite* hintHand = nullptr;
        std::vector<engine::Node*> drawn;       // the snapshot: background, stove, pan
    };

    // The 15 hidden greaseCheckPoints (0.75 x baseScale, z 11, tag 0) on the step layer.
    void build(LevelFrame& step);
    // The brush at 0.8 x baseScale, parked until the first rub.
    void attach(const Parts& parts);

    Parts parts;
    std::vector<engine::Sprite*> greaseCheckPoints;
    int greasedPointCount = 0;
    bool snapshotTaken = false;

    // Began: a touch on the butter's place in the pan picks it up. True when it did.
    bool start(engine::Vec2 touchPoint, int& heldItem, engine::Vec2& homePos);
    // The dry pan over the greased one (taken once, at the first pick-up).
    void takeSnapshot();
    // Moved with the butter held.
    void rub(engine::Vec2 touchPoint);
    // Ended with the butter held: the sound; true when enough points are counted (the step
    // then does its own first action and calls finish), else the hint at the butter.
    bool release();
    // The whole pan greased: snapshot and butter hidden, a burst on the pan, a praise voice,
    // the input off (the step's next tools turn it on again).
    void finish();

    bool inRubBox(engine::Vec2 touchPoint) const;

private:
    LevelFrame* step_ = nullptr;
};

}  // namespace kitchen
