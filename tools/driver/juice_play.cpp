/*
 * Plays the three juice scenes by finding nodes by name, sending touches to them and waiting for
 * the screen to answer before the next move. A step's helpers record the reason for a miss and
 * return false, so its chains of conditions stop there. The input coming back on is the usual sign
 * that an animation is over and the next touch will be heard. Each step begins by waiting for its
 * own scene and ends by opening the one the next step expects, so they run in order.
 */
#include "tools/driver/juice_play.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/event_dispatcher.h"
#include "engine/node.h"
#include "levels/frame/level_frame.h"
#include "tools/driver/session.h"

namespace driver {
namespace juice_play {
namespace {

// The began and ended events of a hold carry the same id, which makes them one touch to the
// dispatcher.
constexpr int kFingerId = 7;

LevelFrame* runningStep(Session& session) {
    engine::Scene* scene = session.scene();
    if (!scene) return nullptr;
    for (const engine::NodePtr& child : scene->getChildren())
        if (auto* step = dynamic_cast<LevelFrame*>(child.get())) return step;
    return nullptr;
}

struct Play {
    Session& session;
    std::string& failure;

    // Keeps the first reason, so a later failure cannot hide the cause. A string that is not empty
    // on entry is therefore left as it is.
    bool fail(const std::string& why) {
        if (failure.empty()) failure = why;
        return false;
    }
    // A null result has already filled `failure`, so callers need only return false.
    engine::Node* node(const std::string& name) {
        engine::Node* found = session.find(name);
        if (!found) fail("no " + name + " in " + session.sceneName());
        return found;
    }
    bool waitShown(const std::string& name, double timeout) {
        if (session.waitUntil([this, &name] { return session.isShown(name); }, timeout)) return true;
        return fail(name + " did not show in " + session.sceneName());
    }
    // Also false while no step is in the scene or its listener is not yet made, so it can be
    // polled during a scene change.
    bool inputOn() {
        LevelFrame* step = runningStep(session);
        return step && step->touchListener && step->touchListener->isEnabled();
    }
    bool waitInput(double timeout) {
        if (session.waitUntil([this] { return inputOn(); }, timeout)) return true;
        // Looked up again after the timeout, so that the message describes the scene as it is now:
        // menu bar on, menu bar off, or no step at all.
        LevelFrame* step = runningStep(session);
        return fail("the input of " + session.sceneName() + " did not come on" +
                    (step ? (step->menuBar && step->menuBar->isEnabled() ? " (menu bar on)" : " (menu bar off)")
                          : " (no step)"));
    }
    // Until nothing that `name` runs is left (its slide, its stroke).
    bool waitIdle(const std::string& name, double timeout) {
        // Looked up once and then polled through the same pointer, so the node must stay in the
        // scene for the whole wait.
        engine::Node* found = node(name);
        if (!found) return false;
        if (session.waitUntil([found] { return found->getNumberOfRunningActions() == 0; }, timeout)) return true;
        return fail(name + " did not come to rest");
    }
    float scaleX() const { return session.visibleSize().width / 1024; }
    float scaleY() const { return session.visibleSize().height / 768; }
    // A shifted design point (the juice steps centre on x 512) in world coordinates.
    engine::Vec2 shifted(float x, float y) const {
        // The smaller scale is used for x, and the spare width is split evenly around the centre.
        // In a 1280 by 768 view the scales are 1.25 and 1, so x 512 lands at 128 + 512 = 640, the
        // middle, and x 850 at 978.
        const float b = std::min(scaleX(), scaleY());
        return {(scaleX() - b) * 512 + x * b, y * scaleY()};
    }
    // A finger held down on a point for `seconds`, then lifted.
    void hold(engine::Vec2 world, double seconds) {
        engine::EventDispatcher& dispatch = engine::director().eventDispatcher();
        dispatch.queueTouchBegan(kFingerId, session.worldToView(world));
        session.advance(seconds);
        dispatch.queueTouchEnded(kFingerId, session.worldToView(world));
        // The ended event is only queued above; this frame delivers it.
        session.frames(1);
    }
    bool next(const std::string& nextScene, double timeout) {
        engine::Node* button = node("nextButton");
        if (!button) return false;
        session.tap(button);
        if (session.waitForScene(nextScene, timeout)) return true;
        return fail(nextScene + " did not open");
    }
};

}  // namespace

bool playStep1(Session& session, std::string& failure, const Moment& moment, int fruit) {
    Play play{session, failure};
    if (!session.waitForScene("Juice_Level1", 8.0)) return play.fail("juice step 1 did not open");
    // The recipe note closes, the list slides in.
    if (!play.waitInput(8.0) || !play.waitIdle("itemPanel", 2.0)) return false;
    engine::Node* button = play.node("itemButtons" + std::to_string(fruit));
    if (!button) return false;
    session.tap(button);
    if (!play.waitShown("hintHand", 5.0) || !play.waitIdle("knife", 1.0)) return false;

    // Each cut: the knife dragged so that its blade's probe meets the marker.
    const int cuts = fruit == 1 ? 2 : fruit <= 3 ? 3 : 5;
    // Fruit 6 takes five cuts like 4 and 5 but is marked by a node of its own name.
    const std::string marker = fruit == 6 ? "bananaCutMarker" : "cutMarker";
    for (int k = 1; k <= cuts; ++k) {
        // The positions of knife and marker are read right after this, so both must be in place: a
        // drag begun on a sliding knife would start from a stale point.
        if (!play.waitInput(3.0) || !play.waitShown(marker, 3.0) || !play.waitIdle("knife", 3.0)) return false;
        engine::Node* knife = play.node("knife");
        engine::Node* sign = play.node(marker);
        if (!knife || !sign) return false;
        // The probe lies right of and above the knife's centre, so the drag ends short of the
        // marker by that offset. In a 1280 by 768 view it is (100, 135), and a marker at (600,
        // 400) puts the finger at (500, 265).
        const engine::Vec2 probeOffset{80 * play.scaleX(), 135 * play.scaleY()};
        session.dragBetween(Session::centreOf(knife), Session::centreOf(sign) - probeOffset, 0.3);
    }
    // The jug comes in; the pieces are carried onto it (piece 1 leads, 15 or 30 units right of
    // the finger).
    if (!play.waitIdle("jugFront", 6.0) || !play.waitInput(3.0)) return false;
    engine::Node* second = play.node("fruitPieces2");
    if (!second) return false;
    // The lead is taken off the finger's end point so that piece 1, not the held piece 2, comes
    // over the jug. With five cuts in a 1280 by 768 view it is 37.5, and the finger stops at 978 -
    // 37.5 = 940.5.
    const float lead = (cuts == 5 ? 30.0f : 15.0f) * play.scaleX();
    const engine::Vec2 overJug = play.shifted(850, 500);
    session.dragBetween(Session::centreOf(second), {overJug.x - lead, overJug.y}, 0.5);
    if (!play.waitShown("nextButton", 5.0)) return false;
    session.advance(0.5);
    // Called before Next is pressed, while this scene still runs; an empty callback is skipped.
    if (moment) moment("cut-and-jug");
    return play.next("Juice_Level2", 2.0);
}

bool playStep2(Session& session, std::string& failure, const Moment& moment) {
    Play play{session, failure};
    if (!session.waitForScene("Juice_Level2", 2.0)) return play.fail("juice step 2 did not open");
    if (!play.waitIdle("waterGlass", 2.0) || !play.waitInput(3.0)) return false;
    engine::Node* glass = play.node("waterGlass");
    engine::Node* jug = play.node("dropTarget");
    if (!glass || !jug) return false;
    session.drag(glass, jug, 0.4);
    // The pour, the jug onto the mixer, the cap on.
    if (!play.waitInput(12.0)) return false;
    engine::Node* button = play.node("mixerButton");
    if (!button) return false;
    session.tap(button);
    if (!play.waitInput(8.0)) return false;  // the juice has risen
    if (moment) moment("blended");
    // The second tap on the same button must wait for the input to return, or it would fall into
    // the blending.
    session.tap(button);
    if (!play.waitShown("nextButton", 5.0)) return false;
    session.advance(0.5);
    return play.next("Juice_Level3", 2.0);
}

bool playStep3(Session& session, std::string& failure, const Moment& moment, int straw) {
    Play play{session, failure};
    if (!session.waitForScene("Juice_Level3", 2.0)) return play.fail("juice step 3 did not open");
    if (!play.waitInput(2.0)) return false;
    engine::Node* jug = play.node("jugBack");
    engine::Node* glass = play.node("dropTarget");
    if (!jug || !glass) return false;
    session.drag(jug, glass, 0.4);
    // The pour; the glass grows and the straw list comes in.
    if (!play.waitInput(12.0)) return false;
    // Looked up only after the pour, since the straw list comes in at its end.
    engine::Node* button = play.node("itemButtons" + std::to_string(straw));
    if (!button) return false;
    session.tap(button);
    if (!play.waitShown("nextButton", 3.0)) return false;
    session.advance(0.5);
    if (moment) moment("poured-with-straw");
    // Tapped directly and not through `next`, because this press stays in the same scene and
    // waiting for another one would fail.
    session.tap(play.node("nextButton"));  // serve: the photo, the label
    if (!play.waitInput(6.0)) return false;
    engine::Node* strawInGlass = play.node("glassStraw");
    if (!strawInGlass) return false;
    // Drinking takes a finger kept down on the straw, so a plain tap is not used here.
    play.hold(Session::centreOf(strawInGlass), 1.0);
    if (!play.waitShown("nextButton", 2.0)) return false;
    session.advance(1.0);
    if (moment) moment("drunk");
    return play.next("LastScreen", 2.0);
}

// Stops at the first step that fails, leaving its reason in `failure`; fruit and straw are left at
// their defaults.
bool playDish(Session& session, std::string& failure, const Moment& moment) {
    return playStep1(session, failure, moment) && playStep2(session, failure, moment) &&
           playStep3(session, failure, moment);
}

}  // namespace juice_play
}  // namespace driver
