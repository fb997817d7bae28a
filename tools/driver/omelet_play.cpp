/*
 * Drives three omelet steps by looking nodes up by name and tapping them through the session. Each
 * step function first waits for its own scene, makes a fixed set of choices, calls the moment hook
 * if there is one, and then presses Next and waits for the following scene. A helper object
 * carries the session and the failure text, and its methods return false on failure so that the
 * calls can be chained with && and stop at the first one that goes wrong.
 */
#include "tools/driver/omelet_play.h"

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/event_dispatcher.h"
#include "engine/node.h"
#include "levels/frame/level_frame.h"
#include "tools/driver/session.h"

namespace driver {
namespace omelet_play {
namespace {

// A world point at a fraction of a node's box (in its parent, which is the step layer).
engine::Vec2 within(const engine::Node* node, float fx, float fy) {
    // The box is in the parent's coordinates, so the parent must do the conversion, and the node
    // must have one. A box at (100, 50) sized 200 x 80 with fractions 0.25 and 0.5 gives (150, 90)
    // in the parent.
    const engine::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace(
        {box.origin.x + box.size.width * fx, box.origin.y + box.size.height * fy});
}

struct Play {
    Session& session;
    std::string& failure;

    // Keeps the first reason only, and returns false so that callers can write "return fail(...)".
    // Text already in `failure` when the step starts is kept too.
    bool fail(const std::string& why) {
        if (failure.empty()) failure = why;
        return false;
    }
    bool tap(const std::string& name) {
        engine::Node* node = session.find(name);
        if (!node) return fail("no " + name + " in " + session.sceneName());
        session.tap(node);
        return true;
    }
    bool tapWithin(const std::string& name, float fx, float fy) {
        engine::Node* node = session.find(name);
        if (!node) return fail("no " + name + " in " + session.sceneName());
        session.tapAt(within(node, fx, fy));
        return true;
    }
    bool waitShown(const std::string& name, double timeout) {
        if (session.waitUntil([this, &name] { return session.isShown(name); }, timeout)) return true;
        return fail(name + " did not show in " + session.sceneName());
    }
    bool waitInput(double timeout) {
        // The step is looked up again on every check, because the layer or its listener may not
        // exist yet when the wait begins.
        auto on = [this] {
            LevelFrame* step = runningStep(session);
            return step && step->touchListener && step->touchListener->isEnabled();
        };
        if (session.waitUntil(on, timeout)) return true;
        return fail("the input of " + session.sceneName() + " did not come on");
    }
    // Chooses item `item` of `category` in the scroller (an unlocked one among the first rows).
    bool choose(int category, int item) {
        // Thumb names join category and item in one number: category 2, item 1 is "itemThumbs201".
        // The category is tapped first.
        return tap("categoryButtons" + std::to_string(category)) &&
               tap("itemThumbs" + std::to_string(100 * category + item));
    }
    // `timeout` covers only the change of scene; the button has its own two seconds to show.
    bool next(const std::string& nextScene, double timeout) {
        return waitShown("nextButton", 2.0) && tap("nextButton") && waitForScene(session, nextScene, timeout);
    }
};

}  // namespace

LevelFrame* runningStep(Session& session) {
    engine::Scene* scene = session.scene();
    if (!scene) return nullptr;
    for (const engine::NodePtr& child : scene->getChildren())
        if (auto* step = dynamic_cast<LevelFrame*>(child.get())) return step;
    return nullptr;
}

bool waitForScene(Session& session, const std::string& scene, double timeout) {
    return session.waitUntil(
        [&session, &scene] { return session.sceneName() == scene && !engine::director().isTransitioning(); },
        timeout);
}

bool playStep3(Session& session, std::string& failure, const Moment& moment) {
    Play play{session, failure};
    if (!waitForScene(session, "Omelet_Level3", 2.0)) return play.fail("omelet step 3 did not open");
    // A fruit, a vegetable and a meat, each placed on the omelet.
    const struct {
        int category, item;
        float fx, fy;
    } toppings[] = {{1, 1, 0.25f, 0.6f}, {1, 3, 0.45f, 0.8f}, {2, 1, 0.7f, 0.65f}, {3, 3, 0.5f, 0.3f}};
    // The thumb is chosen before the omelet is tapped, once per topping; the fractions spread the
    // four over the box.
    for (const auto& topping : toppings)
        if (!play.choose(topping.category, topping.item) || !play.tapWithin("omeletTapArea", topping.fx, topping.fy))
            return false;
    if (!play.waitShown("nextButton", 2.0)) return false;
    session.advance(1.2);  // the praise voice
    if (moment) moment("toppings");
    return play.next("Omelet_Level4", 15.0);
}

bool playStep4(Session& session, std::string& failure, const Moment& moment) {
    Play play{session, failure};
    if (!waitForScene(session, "Omelet_Level4", 2.0)) return play.fail("omelet step 4 did not open");
    session.advance(0.4);  // the start switches the input on once more
    if (!play.choose(1, 3) || !play.choose(2, 3)) return false;
    session.advance(2.1);
    if (!play.choose(3, 1)) return false;
    session.advance(1.0);
    if (moment) moment("table-ware");
    return play.next("Omelet_Level5", 2.0);
}

bool playStep5(Session& session, std::string& failure, const Moment& moment) {
    Play play{session, failure};
    if (!waitForScene(session, "Omelet_Level5", 2.0)) return play.fail("omelet step 5 did not open");
    if (!play.waitInput(3.0)) return false;  // the photo is taken and the label has dropped
    // Four spots as fractions of the brush node's box, with half a second of play after each tap.
    const float bites[][2] = {{0.3f, 0.4f}, {0.45f, 0.55f}, {0.6f, 0.35f}, {0.75f, 0.6f}};
    for (const auto& bite : bites) {
        if (!play.tapWithin("omeletBrush", bite[0], bite[1])) return false;
        session.advance(0.5);
    }
    session.advance(1.5);
    if (moment) moment("eaten");
    return play.next("Certificate", 2.0);
}

}  // namespace omelet_play
}  // namespace driver
