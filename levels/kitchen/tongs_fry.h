#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "levels/frame/level_frame.h"

// Frying with the tongs (bacon-and-ham steps 1 and 2, fried-egg step 1): the player drags the
// tongs; an invisible detector at their tips meets one of two invisible targets (over the
// plates, over the pan) and so takes a raw item, puts it into a frying place of the pan, flips
// it, takes it out fried and lands it on the serving plate. The tongs never go home: a release
// leaves them where they are and points the hint at them. The mechanics are written once here;
// each step gives its row and decides the order of the passes, where the targets stand for
// each item and what happens between passes.
namespace kitchen {

enum class FrySoundAt {
    FirstPutDownBeforeWait,  // the loop starts with the first put-down of the step
    EachPutDownBeforeWait,   // every put-down starts a loop (the slot's old actions stopped first)
    FirstPutDownAfterWait,   // the first put-down, once the 1 s wait has passed
};
enum class Landing {
    JumpInPlace,    // a 0.75 s move to the slot's own place, then a 0.75 s jump there (height 15, twice)
    TurnOntoPlate,  // from the plate's centre, turning and moving to `landingPoint` in 0.75 s
};

struct TongsRow {
    int heldValue;           // heldItem while the finger holds the tongs
    engine::Vec2 itemAt;     // tongsItem in the tongs (node units)
    float armDrop;           // tongsArm this far below the tongs' middle
    const char* rawPicture;  // tongsItem at the start
    std::vector<std::string> fryFrames;  // 1.0 s each, after a 1 s wait
    int frySound;                        // the DelaySound number of the frying loop
    FrySoundAt frySoundAt;
    std::vector<std::vector<engine::Vec2>> jiggles;  // offsets by put-down (the last repeats), 0.15 s each
    const char* flipPicture;   // tongsItem while it lifts the item at a flip
    float flipWait;            // before the mirror
    float mirrorSeconds;
    const char* afterHop;      // the slot's picture after the hop; null: unchanged
    const char* carriedPicture;
    bool carriedMirrored;      // the carried item hangs mirrored (scale x -1)
    Landing landing;
    std::vector<float> landingAngles;  // TurnOntoPlate: by landing
    engine::Vec2 landingPoint;         // TurnOntoPlate: node units of the plate
    int stopEffectsAtLanding;          // every effect stops before this landing (1-based); 0 never
    bool movedSounds;                  // pick-up and put-down sounds while the tongs follow the finger
};

class TongsFry {
public:
    static constexpr int kEmpty = 0;
    static constexpr int kHolding = 1;
    static constexpr int kFlippedTag = 99;
    static constexpr const char* kPickUp = "tool_pick_up.mp3";
    static constexpr const char* kPutDown = "tool_back_to_place.mp3";

    // The tongs ("bacon_chipyo1.png", anchor (1, 1), hidden, tag 0) with tongsItem and tongsArm,
    // on the step layer at z 0, at `at`. The detector and the targets are the step's.
    void build(LevelFrame& step, const TongsRow& row, engine::Vec2 at, engine::Sprite* hintHand,
               engine::Sprite* toolTipDetector);

    engine::Sprite* tongs = nullptr;
    engine::Sprite* tongsItem = nullptr;
    engine::Sprite* tongsArm = nullptr;
    engine::Sprite* toolTipDetector = nullptr;
    engine::Sprite* hintHand = nullptr;

    bool holding() const { return tongs && tongs->getTag() == kHolding; }
    bool isHeld(int heldItem) const { return row_ && heldItem == row_->heldValue; }

    // Began: a touch on the tongs takes them (heldItem = the row's value). True when it did.
    bool grab(engine::Vec2 touchPoint, int& heldItem);
    // The hint 80 x baseScale above a target.
    void pointAbove(const engine::Node* target);
    // Moved: the tongs' corner at the finger, the detector 130 x baseScale left of and below it.
    void follow(engine::Vec2 touchPoint);
    // The detector's box meets the target's.
    bool tipsMeet(const engine::Node* target) const;

    // Takes `source` (hidden) into the tongs, showing `picture`, and points at `destination`.
    void take(engine::Sprite* source, const char* picture, const engine::Node* destination);
    // Takes a fried item out of the pan with the row's carried picture.
    void takeFried(engine::Sprite* slot, const engine::Node* destination);
    // Puts the held item into `slot` of the pan, the `putDown`-th of the step (1-based): shown,
    // frying and jiggling; the tongs are empty again. The step adds its own effects.
    void putInPan(engine::Sprite* slot, int putDown);
    // Flips `slot`: the tongs lift it from `above`, rest at their resting point, the item is
    // mirrored while it hops; input off for 2 s, then the hint at `hint` and input on.
    void flip(engine::Sprite* slot, engine::Vec2 above, engine::Vec2 hint);
    // Lands the held item on `plateSlot`, the `landing`-th (1-based): input off while it lands;
    // unless `last`, the hint then points beside the tongs and the input comes back.
    void land(engine::Sprite* plateSlot, int landing, bool last);
    // Ended with the tongs held: the put-down sound, the hint hidden; in an unfinished pass the
    // hint comes back beside the tongs (input off until it does).
    void release(bool unfinished);

    // The place a slot fries at (where it was put down).
    engine::Vec2 placeOf(const engine::Sprite* slot) const;
    // An endless jiggle of `seconds` moves to `offsets` around `place`.
    static engine::ActionPtr jiggle(engine::Vec2 place, const std::vector<engine::Vec2>& offsets, float seconds);
    // Beside the tongs: 70 x baseScale left of and 50 x baseScale above their corner.
    engine::Vec2 besideTongs() const;

private:
    void emptied();

    LevelFrame* step_ = nullptr;
    const TongsRow* row_ = nullptr;
    std::map<const engine::Sprite*, engine::Vec2> places_;
};

}  // namespace kitchen
