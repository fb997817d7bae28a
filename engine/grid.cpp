/*
 * Wave actions write their current state into the target GridNode, each under its own address, and
 * the node reads those entries back as a grid size and a summed depth. An action takes its weak
 * handle at start, refreshes its entry on update and erases it on stop.
 */
#include "engine/grid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}

GridSize GridNode::meshSize() const {
    const WaveState* newest = nullptr;
    for (const auto& entry : effects_)
        if (!newest || entry.second.order > newest->order) newest = &entry.second;
    return newest ? newest->grid : GridSize();
}

float GridNode::depthAt(Vec2 p) const {
    float sum = 0.0f;
    float largest = 0.0f;
    for (const auto& entry : effects_) {
        const WaveState& w = entry.second;
        // One wave is a full sine turn over time 0..1; x + y shifts the phase, so points along a
        // diagonal differ.
        sum += std::sin(kPi * w.time * static_cast<float>(w.waves) * 2.0f + (p.x + p.y) * 0.01f) * w.amplitude;
        largest = std::max(largest, std::fabs(w.amplitude));
    }
    // Amplitudes 10 and 4 peaking together give 14, held to 10; with no effects both bounds are 0.
    return std::clamp(sum, -largest, largest);
}

void GridNode::setEffect(const void* effect, WaveState state) {
    auto it = effects_.find(effect);
    // Updates keep the first number, so refreshing an older effect doesn't make it the newest; the
    // caller's order is ignored.
    state.order = it != effects_.end() ? it->second.order : nextOrder_++;
    effects_[effect] = state;
}

void GridNode::removeEffect(const void* effect) { effects_.erase(effect); }

namespace {

class Waves3D final : public ActionInterval {
public:
    Waves3D(float duration, GridSize grid, int waves, float amplitude)
        : ActionInterval(duration), grid_(grid), waves_(waves), amplitude_(amplitude) {}

    ActionPtr clone() const override { return std::make_shared<Waves3D>(duration_, grid_, waves_, amplitude_); }

    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        gridHandle_.reset();
        // This check is what makes the static_cast in liveGrid() valid; any other target leaves
        // the handle empty.
        if (dynamic_cast<GridNode*>(target)) gridHandle_ = target->weak();
    }

    void update(float t) override {
        if (GridNode* grid = liveGrid()) grid->setEffect(this, {grid_, waves_, amplitude_, t, 0});
    }

    void onStop() override {
        // A grid node being destroyed no longer locks: nothing to take back then.
        if (GridNode* grid = liveGrid()) grid->removeEffect(this);
        gridHandle_.reset();
    }

private:
    GridNode* liveGrid() const {
        std::shared_ptr<Node> node = gridHandle_.lock();
        return node ? static_cast<GridNode*>(node.get()) : nullptr;
    }

    GridSize grid_;
    int waves_;
    float amplitude_;
    std::weak_ptr<Node> gridHandle_;
};

}  // namespace

ActionPtr waves3D(float duration, GridSize gridSize, int waves, float amplitude) {
    gridSize.columns = std::max(1, gridSize.columns);
    gridSize.rows = std::max(1, gridSize.rows);
    return std::make_shared<Waves3D>(duration, gridSize, waves, amplitude);
}

}  // namespace engine
