#pragma once
#include <functional>
#include <memory>

#include "engine/sprite.h"
#include "levels/kitchen/kitchen_test.h"
#include "levels/kitchen/tongs_fry.h"

// Driving the tongs of the bacon-and-ham steps: the finger holds the tongs' corner, their tips
// (the detector) lie 130 x baseScale left of and below it.
class BaconHamTest : public KitchenScreenTest {
protected:
    template <class Step>
    Step* openStep(const char* name) {
        auto* step = static_cast<Step*>(open(name));
        if (step) finger = std::make_unique<Finger>(game());
        return step;
    }
    // The finger point that puts the tips on the middle of `target`.
    engine::Vec2 tipsOn(const engine::Node* target) const {
        const float tip = 130 * baseScale();
        return worldCentre(target) + engine::Vec2(tip, tip);
    }
    // Slides the held tongs until their tips reach `target` and `done` holds; false if it never did.
    bool carryTo(const engine::Node* target, const std::function<bool()>& done) {
        return finger->slideTo(tipsOn(target), 30, done);
    }
    bool waitForInput(LevelFrame* step, double timeout) {
        return game().waitUntil([step] { return inputOn(step); }, timeout);
    }
    static engine::Vec2 handAt(const engine::Sprite* hand) { return hand->getPosition(); }

    std::unique_ptr<Finger> finger;
};
