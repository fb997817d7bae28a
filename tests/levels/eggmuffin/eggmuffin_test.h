#pragma once
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/particle_system.h"
#include "levels/croissant/croissant_test.h"

// Egg-muffin steps driven through the touch dispatch; the hand-over helpers are the
// croissant's, whose kits the dish shares.
class EggMuffinStepTest : public CroissantStepTest {
protected:
    static int particleChildren(const engine::Node* node) {
        int count = 0;
        for (const engine::NodePtr& child : node->getChildren())
            count += dynamic_cast<const engine::ParticleSystem*>(child.get()) != nullptr;
        return count;
    }
    static int shownTicks(const LevelFrame* step) {
        int shown = 0;
        for (const engine::Sprite* tick : step->ticks) shown += tick->isVisible() ? 1 : 0;
        return shown;
    }
    // Taps at a world point.
    void tapAt(engine::Vec2 world) {
        finger->down(world);
        finger->up();
    }
};
