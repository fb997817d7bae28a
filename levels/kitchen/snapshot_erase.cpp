/*
 * Draws live nodes into a render texture and later cuts transparent holes in it with a brush. Both
 * jobs draw between begin() and end(), which sends the output to the texture instead of the
 * screen.
 */
#include "levels/kitchen/snapshot_erase.h"

namespace snapshot_erase {

void takeSnapshot(engine::RenderTexture* texture, engine::Size visibleSize, const Snapshot& snapshot) {
    if (!texture) return;
    texture->setVisible(true);
    texture->clear(0, 0, 0, 1);
    if (snapshot.during) snapshot.during();
    texture->begin();
    for (engine::Node* node : snapshot.nodes)
        if (node) texture->drawNode(node);
    texture->end();
    texture->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    if (snapshot.after) snapshot.after();
}

void erase(engine::RenderTexture* texture, engine::Sprite* brush) {
    if (!texture || !brush) return;
    texture->begin();
    texture->setColorMask(engine::ColorMask::alphaOnly());
    texture->drawNode(brush);
    // The mask must go back to all channels, or later drawing would write alpha only.
    texture->setColorMask(engine::ColorMask::all());
    texture->end();
}

void eraseAt(engine::RenderTexture* texture, engine::Sprite* brush, engine::Vec2 position) {
    if (brush) brush->setPosition(position);
    erase(texture, brush);
}

}  // namespace snapshot_erase
