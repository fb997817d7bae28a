#pragma once
#include <functional>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/event_dispatcher.h"
#include "engine/geometry.h"
#include "tools/driver/session.h"

namespace driver {

// One finger on the engine's touch dispatch. Each gesture queues one event and plays one
// frame, so the event has been handled (and that frame's actions updated) when it returns.
class Finger {
public:
    explicit Finger(Session& game) : game_(game) {}

    void down(engine::Vec2 world) {
        at_ = world;
        dispatcher().queueTouchBegan(kId, game_.worldToView(world));
        game_.frames(1);
    }
    void moveTo(engine::Vec2 world) {
        at_ = world;
        dispatcher().queueTouchMoved(kId, game_.worldToView(world));
        game_.frames(1);
    }
    void up() {
        dispatcher().queueTouchEnded(kId, game_.worldToView(at_));
        game_.frames(1);
    }
    void cancel() {
        dispatcher().queueTouchCancelled(kId, game_.worldToView(at_));
        game_.frames(1);
    }
    // Moves in a straight line, one move a frame, in `moves` steps; stops early once `done`
    // holds after a move. True when it stopped early.
    bool slideTo(engine::Vec2 world, int moves, const std::function<bool()>& done = {}) {
        const engine::Vec2 from = at_;
        for (int i = 1; i <= moves; ++i) {
            moveTo(from + (world - from) * (static_cast<float>(i) / static_cast<float>(moves)));
            if (done && done()) return true;
        }
        return false;
    }
    engine::Vec2 at() const { return at_; }

private:
    static constexpr int kId = 5;
    static engine::EventDispatcher& dispatcher() { return engine::director().eventDispatcher(); }
    Session& game_;
    engine::Vec2 at_;
};

}  // namespace driver
