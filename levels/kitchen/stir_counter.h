#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/action.h"
#include "engine/grid.h"
#include "engine/sprite.h"
#include "levels/frame/level_frame.h"
#include "levels/kitchen/tool_handover.h"

// Counted stirring with the bowl waves (the whisk of omelet step 1, the spoon of corn-flakes
// step 1, the whisk and the first roll of croissant steps 1 and 2): while the stirring tool is held it follows the finger inside a clamp box, and a
// stroke counts on a move event when the tool's box meets the drop target's, the tool is
// ready and the gate node runs no action; the gate then waits, so strokes come at most once
// per wait. Each stroke sets the three content layers' grid nodes waving (or, where the
// stirring sound has a gate of its own, each opening of that gate does); the content
// pictures change at fixed counts and the task ends at the last count.
namespace kitchen {

struct StirMilestone {
    int count;
    const char* picture;  // of the first content layer
};

struct StirRow {
    const char* stirringPicture;  // the tool while it stirs
    const char* restPicture;      // the tool at rest
    float clampLeft, clampRight, clampBottom, clampTop;  // design; bounds count
    engine::Vec2 dropArea;   // design centre of the drop target in the stirring task
    float gateSeconds;
    int requiredPhase;       // a stroke needs toolPhase to be this; 0: no such condition
    engine::GridSize grid;
    float waveSeconds;
    int waves;
    float amplitude;
    int soundNumber;          // the looped stirring sound (DelaySound)
    bool fadeSeasoning;       // the first stroke fades layers 2 and 3 (once a task)
    std::uint8_t fadeOpacity;
    std::vector<StirMilestone> milestones;  // the first also hides layers 2 and 3
    int lastCount;
    bool inputOffAtLast;
    engine::Vec2 exitPoint;   // design
    float exitSeconds;        // 0: the step's completion moves the tool itself
    engine::Vec2 home;        // design, after a release
    // Where > 0: the sound gate (StirParts::soundGate) plays the stirring sound once and
    // starts the waves at most once per this time, apart from the stroke gate.
    float soundGateSeconds = 0;
};

// The nodes of one stirring task.
struct StirParts {
    engine::Sprite* tool = nullptr;
    engine::Node* gate = nullptr;  // strokeGate
    std::array<engine::GridNode*, 3> grids{};  // the content layer's first, then the seasonings'
    std::array<engine::Sprite*, 3> layers{};
    engine::Node* soundFlag = nullptr;  // tag 10 while the stirring sound runs
    engine::Node* fadeFlag = nullptr;   // tag 10 once the seasonings have faded
    engine::Node* soundGate = nullptr;  // the sound gate's node, with StirRow::soundGateSeconds
    engine::Node* pictureFlag = nullptr;  // tag 10 while the tool shows its stirring picture, else 9
};

// The whisk's way out of the croissant and egg-muffin bowls once the stirring is done: after
// 0.2 s a burst over `burstOn`, down to `down` and off to the right at that height (0.5 s
// each, design points), then the Next button's burst and the input back on.
std::vector<engine::ActionPtr> whiskLeaves(LevelFrame& step, engine::Node* burstOn, engine::Vec2 down);
// The bowl's parts jump to the middle of the screen 1.3 s from now (1 s, 50 high, once).
void bowlToMiddle(LevelFrame& step, std::initializer_list<engine::Sprite*> parts);

class StirCounter {
public:
    // A grid node holding `layer` (its only child, at `position`), added to `parent`.
    static engine::GridNode* addGrid(engine::Node& parent, const char* name, engine::Sprite*& layer,
                                     const char* picture, const char* layerName, engine::Vec2 position);

    // `completion` gives the step's actions that follow the tool's exit at the last count.
    void attach(LevelFrame& step, const StirRow& row, ToolHandOver& handOver, const StirParts& parts,
                std::function<std::vector<engine::ActionPtr>()> completion);

    enum class Stroke { None, Counted, Finished };
    // A move event while the stirring tool is held.
    Stroke move();
    // A release while it is held: the waves and the sound stop and the tool goes home, then
    // `handIndication` runs. The count and the pictures stay.
    void release(std::function<void()> handIndication);

    int count() const { return handOver_ ? handOver_->phaseCount : 0; }
    const StirRow* row() const { return row_; }
    engine::Vec2 clampMin() const;
    engine::Vec2 clampMax() const;

private:
    void startWaves();
    void stopWaves();

    LevelFrame* step_ = nullptr;
    ToolHandOver* handOver_ = nullptr;
    const StirRow* row_ = nullptr;
    StirParts parts_;
    std::function<std::vector<engine::ActionPtr>()> completion_;
};

}  // namespace kitchen
