#pragma once
#include <string>
#include <vector>

#include "levels/frame/level_frame.h"
#include "levels/frame/step_data.h"

// The kitchen side of the set-up of the omelet, bacon-and-ham, corn-flakes and fried-egg
// steps: the columns of their set-up that the frame's tables (levels/frame/step_data.h: banner,
// preload, recipe note, input switch, start hook) do not hold. A step of these dishes sets
// itself up with setUpStep(kitchenOf(kStep)); the frame then builds the rows' sprites at their
// places in its set-up order.
namespace kitchen {

// A node of the set-up's last stage ("other set-up"), named after its member.
enum class ExtraKind {
    Brush,          // a picture drawn with the erase blend, at z -50 (brushes, stamps, masks)
    RenderTexture,  // of the visible size, at the visible area's centre, hidden
};
struct SetUpExtra {
    ExtraKind kind;
    const char* name;     // the member's name; with a count, name1 .. nameN
    const char* picture;  // brushes; "%d" is replaced by 1 .. count
    int count;            // 1, or the number of numbered brushes
    int drawOrder;        // render textures: 10, or 12 for omelet step 5's table
};

struct StepSetUp {
    StepId step;
    const char* background;
    float shiftConstant;   // shiftX = (scaleX - baseScale) * this; 0 where nothing is shifted
    float shiftConstant2;  // the corn-flakes steps' second centred group; 0 elsewhere
    bool hintHand;         // the set-up builds the step's hint hand before the menu bar
    std::vector<SetUpExtra> extras;
};

// The row of one of the twelve steps, or null for a step of another dish.
const StepSetUp* stepSetUp(StepId step);
const std::vector<StepSetUp>& allStepSetUps();

// What the step passes to the frame's set-up.
LevelFrame::Kitchen kitchenOf(StepId step);

// shiftX2 = (scaleX - baseScale) * C2, once the scale factors are set.
float shiftX2Of(const LevelFrame& step);

// The set-up hand ("Indication_Hand.png", baseScale, z 12, hidden); it is the frame's
// hintHand[6], which the frame's start hooks point with ArrowMove. Built by kitchenOf's set-up.
constexpr int kSetUpHandZ = 12;
engine::Sprite* addSetUpHintHand(LevelFrame& step);

// The row's extras, added to the step layer (built by kitchenOf's set-up); the step finds them
// by name to fill its members.
std::vector<engine::Node*> addSetUpExtras(LevelFrame& step);

}  // namespace kitchen
