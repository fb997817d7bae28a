#pragma once
#include <map>
#include <memory>

#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {

// Columns and rows of a deformation grid.
struct GridSize {
    int columns = 1;
    int rows = 1;
    constexpr GridSize() = default;
    constexpr GridSize(int c, int r) : columns(c), rows(r) {}
};

// A transparent group whose subtree is drawn through a deformable grid covering the whole
// target. Its wave effects are actions (they count in getNumberOfRunningActions); several may
// run at once, their depths add up (clamped to the largest amplitude), and once none runs (they
// ended or were stopped) the subtree draws flat again.
class GridNode : public Node {
public:
    static std::shared_ptr<GridNode> create() { return makeNode<GridNode>(); }

    bool isDeformed() const { return !effects_.empty(); }
    std::size_t activeEffectCount() const { return effects_.size(); }
    // The grid of the newest effect.
    GridSize meshSize() const;
    // The depth (towards the viewer) of a target point, summed over the effects.
    float depthAt(Vec2 targetPoint) const;

    // --- for the effect actions ---
    struct WaveState {
        GridSize grid;
        int waves = 0;
        float amplitude = 0.0f;
        float time = 0.0f;  // 0..1 through the effect
        std::uint64_t order = 0;
    };
    void setEffect(const void* effect, WaveState state);
    void removeEffect(const void* effect);

private:
    std::map<const void*, WaveState> effects_;
    std::uint64_t nextOrder_ = 1;
};

// The 3-D wave effect: `waves` sine waves across the grid through the effect's duration, with
// depth `amplitude` (pixels). The target must be a GridNode (else the action only runs its time).
ActionPtr waves3D(float duration, GridSize gridSize, int waves, float amplitude);

}  // namespace engine
