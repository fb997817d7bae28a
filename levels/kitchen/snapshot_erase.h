#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"

// Freezing part of a kitchen into one full-screen picture shown over the live scene, and
// erasing parts of that picture so that what the live scene holds underneath shows through:
// bites of a dish, rubbing a pan, spreading flakes, the omelet's window. The steps give the
// data of their use (which nodes, which brush, where); the technique is written once here.
// The textures and brushes themselves are made by the step's set-up (levels/kitchen/
// step_setup.h): a hidden visible-size render texture at the centre, brushes with the erase
// blend at z -50.
namespace snapshot_erase {

// Brushes placed by touch code wait here, unscaled, far outside the visible area.
const engine::Vec2 kParked{100000.0f, 100000.0f};
// Brushes lie under the full-screen background, so they are never seen themselves.
constexpr int kBrushDrawOrder = -50;

// One snapshot: what is drawn, in order, and the live changes around it.
struct Snapshot {
    std::vector<engine::Node*> nodes;  // drawn in this order, each with its subtree
    std::function<void()> during;      // before drawing: live parts that must not be captured as they are
    std::function<void()> after;       // after drawing: hide what the picture now stands for, undo `during`
};

// Shows the texture, clears it to opaque black, applies `during`, draws the nodes as they are
// now, places the texture at the centre of the visible area and applies `after`. Complete
// when it returns (the engine draws at once), so the texture may be saved right after.
void takeSnapshot(engine::RenderTexture* texture, engine::Size visibleSize, const Snapshot& snapshot);

// Draws the brush into the texture with only alpha written: where the brush is opaque the
// texture becomes transparent, its colour kept. Complete when it returns.
void erase(engine::RenderTexture* texture, engine::Sprite* brush);
// The same after placing the brush at `position` (in its parent's space).
void eraseAt(engine::RenderTexture* texture, engine::Sprite* brush, engine::Vec2 position);

}  // namespace snapshot_erase
