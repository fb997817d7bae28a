#pragma once
#include <functional>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "levels/frame/level_frame.h"
#include "levels/kitchen/rub_reveal.h"

// The spreading form (the chocolate mixture over the colander of corn-flakes step 1): the
// brush itself is the probe and sits at a fixed offset from the finger; a point counts only
// while the gate node is idle, and each count erases the snapshot under the brush once, shows
// the point's group of flakes and closes the gate for a while; the last point finishes at once.
namespace kitchen {

struct SpreadRow {
    engine::Vec2 brushOffset;  // design units from the finger (x scaleX, y scaleY)
    float gateSeconds;
    int soundNumber;           // DelaySound, once per counted point
    int lastCount;             // the count that finishes
    // The flakes (numbers from 1) that each check point (from 1) shows; points past the
    // table's end show none.
    std::vector<std::vector<int>> groups;
};

class SpreadReveal {
public:
    // Tags of the check points: rubbable (waiting) and not rubbable or already counted.
    static constexpr int kWaitingTag = 9;
    static constexpr int kDoneTag = 10;

    // `points` and `flakes` are counted from 1 (entry 0 is unused).
    void attach(LevelFrame& step, const SpreadRow& row, engine::RenderTexture* snapshot, engine::Sprite* brush,
                std::vector<engine::Sprite*> points, std::vector<engine::Sprite*> flakes, engine::Node* gate);

    // Every point becomes rubbable (the mixture has been laid).
    void arm();

    enum class Rub { None, Counted, Finished };
    // A move with the spreading tool held: the brush goes to its offset from the finger and
    // the first waiting point it touches counts, while the gate is idle. `counted` runs with
    // the point's number after the count.
    Rub rub(engine::Vec2 touchPoint, const std::function<void(int)>& counted = {});

    int count = 0;  // points counted; the step's hand-over sets it back to 0

private:
    LevelFrame* step_ = nullptr;
    const SpreadRow* row_ = nullptr;
    engine::RenderTexture* snapshot_ = nullptr;
    engine::Sprite* brush_ = nullptr;
    std::vector<engine::Sprite*> points_;
    std::vector<engine::Sprite*> flakes_;
    engine::Node* gate_ = nullptr;
};

}  // namespace kitchen
