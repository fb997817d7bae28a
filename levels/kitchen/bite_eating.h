#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"

class LevelFrame;

// The end of a dish: the tap-to-eat label drops in, each bite erases a piece of the finished
// dish from its snapshot (levels/kitchen/snapshot_erase.h) with a crunch, crumbs and, for the
// first bites, a voice; the finished dish is kept as the photo that the photo screen shows.
// Written once; the steps give their data.
namespace bite_eating {

// The dish photo, in the writable folder.
constexpr const char* kPhotoFile = "RenderedImage.jpg";
constexpr const char* kCrunch = "eat_sound_effect.mp3";
constexpr const char* kCrumbs = "biting.plist";

// --- the tap-to-eat label (tapToEatLabel) ---

struct LabelDrop {
    const char* picture;  // "tap_to_eat.png", "drag_to_eat.png"
    float startDesignY;   // above the top edge: 900 (x scaleY)
    float dropSeconds;    // the first move, after which the step's touches come on
    float bounceSeconds;  // each of the three bounces
    float rest;           // a: the resting height above the dish, x baseScale
    float high;           // b: the first bounce
    float low;            // c: the second bounce
    int drawOrder;
    float delay = 0;          // before the drop
    float scale = 1;          // x baseScale
    bool overEverything = false;  // global draw order 1: over the menu bar too
    bool hidesAtEnd = false;  // hides after the bounces, and only then are the touches on
};
// The omelet, corn-flakes and fried-egg steps: 1.5 s, then three 0.75 s bounces.
LabelDrop slowDrop(const char* picture, float rest, float high, float low, int drawOrder);
// The croissant, juice and egg-muffin steps: from 1200 (x scaleY) after `delay`, 1 s onto the
// dish, bounces 30 x baseScale down, up and back of 0.75 s each, then hidden; scale 0.9, z 12,
// over everything.
LabelDrop hidingDrop(const char* picture, float delay);

// Adds the label named `name` at (x, startDesignY x scaleY), scale `scale` x baseScale; null
// when its picture cannot be read.
engine::Sprite* addLabel(LevelFrame& step, const LabelDrop& drop, float x, const char* name = "tapToEatLabel");

// Drops the label onto `dish` (its position read now): to (dish x, dish y + rest x baseScale),
// bounces to +high, +low and back to +rest; the step's touches come on after the drop, or
// after the hiding (`touchesOn`, or the step's TouchStatus(true)).
void dropLabel(LevelFrame& step, engine::Sprite* label, const engine::Node* dish, const LabelDrop& drop,
               std::function<void()> touchesOn = {});

// --- bites ---

// The voice that follows a bite, by the count when it plays: 1 "yummy.mp3", 2 "tasty.mp3",
// 3 "my_favorite-02.mp3", none after.
void playBiteVoice(int biteCount);

// Crumbs ("biting.plist") at `position` on `parent`; they remove themselves once their last
// particle has died, so endless eating does not grow the scene. Null when the definition
// cannot be read.
engine::Node* addCrumbs(engine::Node* parent, engine::Vec2 position, int drawOrder);

// What a tap bite works on.
struct TapBite {
    // A touch held by the bounding box of any of these, in its parent's space, takes a bite.
    std::vector<engine::Node*> dishAreas;
    engine::Sprite* label = nullptr;           // hidden by the first bite
    engine::Sprite* stamp = nullptr;           // the bite brush (biteStamp), moved to the touch
    engine::RenderTexture* texture = nullptr;  // the dish snapshot that is bitten
    std::function<void()> delayedVoice;        // run 0.3 s after the bite (the step's DelayTask(5))
    int crumbsDrawOrder = 14;
    bool notesGuard = true;                    // ignore touches while the notes popup is open
    int bitesForCamera = 1;                    // the Next (camera) button comes from this bite on
    bool* cameraShown = nullptr;               // set: the button comes once, and this records it
};

// A touch began at `touchPoint` (step layer coordinates): a bite when a dish area holds it;
// then, once `bitesForCamera` bites have been taken, the Next button's reveal while it is
// hidden (without `cameraShown`, each touch in the 0.5 s before it shows starts another).
// True when a bite was taken.
bool tapBite(LevelFrame& step, const TapBite& bite, engine::Vec2 touchPoint, int& biteCount);

// What spoon bites work on (corn-flakes step 2): the finger passing over the resting spoon
// takes a bite; the spoon carries its spoonful up and each bite erases its own fixed mask.
struct SpoonBites {
    engine::Sprite* spoon = nullptr;           // ready (tag 10) while it rests
    engine::Sprite* label = nullptr;           // hidden by the first bite
    engine::Sprite* hintHand = nullptr;        // stopped and hidden by each bite
    std::vector<engine::Sprite*> masks;        // the bite masks, bite 1 first
    std::vector<engine::Sprite*> loads;        // the spoonfuls on the spoon, bite 1 first
    engine::RenderTexture* texture = nullptr;  // the dish snapshot that is eaten
    engine::Vec2 firstLift;                    // where the spoon lifts the first bite to (a layer point)
    engine::Vec2 lift;                         // where it lifts the later ones to
    std::vector<engine::Vec2> dips;            // where it dips for bites 2, 3, ... (layer points)
    engine::Node* dishFront = nullptr;         // the last bite's sparkle plays in its middle
    std::function<void()> handIndication;      // brings the hint and the input back
};

// A touch moved at `touchPoint` (step layer coordinates): a bite when the spoon's box holds it,
// the spoon is ready and runs no action, and bites are left (at most one per mask). `biteCount`
// is the bite's number afterwards. True when a bite started.
bool spoonBite(LevelFrame& step, const SpoonBites& bites, engine::Vec2 touchPoint, int& biteCount);

// --- the dish photo (photoCapture) ---

// Saves a finished snapshot as the dish photo (JPEG), one of the run's own files: the photo
// screen shows this dish whatever the folder does. When the folder refuses it, the photo is
// kept in memory; when no photo could be made, the previous one is removed, so the photo
// screen shows none rather than an older dish. True when saved to the folder.
bool savePhoto(engine::RenderTexture& snapshot);

// Takes the dish photo: `hidden` are hidden, `nodes` (each with its subtree) are drawn in order
// into `texture` cleared to opaque black, or into a new visible-size texture when it is null;
// the photo is written (savePhoto) before this returns, so the photo screen never reads a part
// of it; then `hidden` show again. True when saved.
bool capturePhoto(LevelFrame& step, engine::RenderTexture* texture, const std::vector<engine::Node*>& nodes,
                  const std::vector<engine::Node*>& hidden = {});

// The photo at the camera press (bacon-and-ham step 3, fried-egg step 2): "title.png" at
// design (512, 525), scale 0.75 x baseScale, z 21; `restore` shows the whole dish; a
// visible-size render texture (kept here until saved) draws the background, `dish` and the
// title; saved; the title hidden; `undo` reverts `restore`; `then` runs 0.1 s later.
void takeCameraPhoto(LevelFrame& step, const std::vector<engine::Node*>& dish, const std::function<void()>& restore,
                     const std::function<void()>& undo, std::function<void()> then);

}  // namespace bite_eating
