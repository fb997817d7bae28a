#pragma once
#include <functional>

#include "engine/geometry.h"
#include "engine/grid.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "levels/frame/level_frame.h"
#include "levels/kitchen/tool_handover.h"

// Stirring paced by several busy gates at once (egg-muffin step 2): while the whisk is held it
// follows the finger inside a clamp box, and on every move event while its box meets the drop
// target and it is ready, three gates are tried, each a node that is busy while a wait runs on
// it: the sound gate plays the stirring sound and starts one wave on the grid; the circling
// gate flips its node and lets the step move its pieces on; the stage gate first only arms the
// stroke (stirring picture, flag tag 10), and from then on each opening is a stage. Pausing or
// leaving the target only delays the gates; a release keeps the stage reached.
namespace kitchen {

// A busy gate: when `gate` runs no action it opens, runs a wait of `seconds` and yields true.
bool openGate(engine::Node* gate, float seconds);

struct GatedStirRow {
    float clampLeft, clampRight, clampBottom, clampTop;  // design; bounds count
    float soundSeconds;
    int soundNumber;  // DelaySound
    float waveSeconds;
    engine::GridSize grid;
    int waves;
    float amplitude;
    float waveTail;        // a wait after each wave
    float circleSeconds;   // half with the node flipped, half not
    float stageSeconds;
    const char* stirringPicture;
    const char* restPicture;
    engine::Vec2 home;     // design, after a release
    float homeSeconds;
};

struct GatedStirParts {
    engine::Sprite* tool = nullptr;
    engine::Node* soundGate = nullptr;
    engine::GridNode* grid = nullptr;
    engine::Sprite* circleGate = nullptr;
    engine::Node* stageGate = nullptr;  // its tag is the stroke's flag: 10 armed, 9 not
};

class GatedStir {
public:
    // `circle` runs at each opening of the circling gate, `stage` at each stage.
    void attach(LevelFrame& step, const GatedStirRow& row, ToolHandOver& handOver, const GatedStirParts& parts,
                std::function<void()> circle, std::function<void()> stage);

    // A move event while the whisk is held.
    void move();
    // A release while it is held: touches off, the stroke's flag cleared, the waves stopped,
    // the whisk home, then `handIndication`. The stage and the running gates stay.
    void release(std::function<void()> handIndication);
    // The end of the stirring: the flag cleared, the waves stopped, the resting picture.
    void finish();

private:
    LevelFrame* step_ = nullptr;
    ToolHandOver* handOver_ = nullptr;
    const GatedStirRow* row_ = nullptr;
    GatedStirParts parts_;
    std::function<void()> circle_;
    std::function<void()> stage_;
};

}  // namespace kitchen
