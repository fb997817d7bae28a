#pragma once
#include <algorithm>
#include <functional>
#include <string>

#include "engine/menu.h"
#include "engine/node.h"
#include "tools/driver/finger.h"
#include "tools/driver/session.h"

namespace driver {

// What the dishes' play functions share while a step runs: its nodes by name, its input (the
// menu bar), waits that say what did not come, taps, carries (the tongs' tips onto a target,
// the pan's tasks) and the Next press. The first failure is the one kept.
struct StepPlay {
    static constexpr int kMoves = 30;  // finger moves per carry

    Session& session;
    std::string& failure;
    Finger finger{session};

    bool fail(const std::string& why) {
        if (failure.empty()) failure = why;
        return false;
    }
    engine::Node* node(const std::string& name) const { return session.find(name); }
    engine::Vec2 centre(const std::string& name) const { return Session::centreOf(node(name)); }
    bool present(const std::string& name) { return node(name) || fail("no " + name + " in " + session.sceneName()); }
    bool shown(const std::string& name) const { return session.isShown(name); }
    bool inputOn() const {
        const auto* bar = dynamic_cast<const engine::Menu*>(node("menuBar"));
        return bar && bar->isEnabled();
    }
    bool waitFor(const std::string& what, const std::function<bool()>& condition, double timeout) {
        if (session.waitUntil(condition, timeout)) return true;
        return fail(what + " did not come in " + session.sceneName());
    }
    // The input on and the hint pointing at what comes next.
    bool waitInput(double timeout) {
        return waitFor("the input", [this] { return inputOn() && session.isShown("hintHand"); }, timeout);
    }
    int tag(const std::string& name) const {
        const engine::Node* n = node(name);
        return n ? n->getTag() : -1;
    }
    float baseScale() const {
        const engine::Size size = session.visibleSize();
        return std::min(size.width / kDesignWidth, size.height / kDesignHeight);
    }
    // The finger point that puts a probe `offset` x baseScale left of and below the finger on
    // the middle of `target`.
    engine::Vec2 probeOn(const std::string& target, engine::Vec2 offset) const {
        return centre(target) + offset * baseScale();
    }
    // With the tongs held, carries their tips (130 x baseScale left of and below the finger)
    // to `target` until `done`.
    bool tipsTo(const std::string& target, const std::function<bool()>& done) {
        return (present(target) && finger.slideTo(probeOn(target, {130, 130}), kMoves, done)) ||
               fail("the tongs at " + target + " did nothing in " + session.sceneName());
    }
    bool grabTongs() {
        if (!present("tongs")) return false;
        finger.down(centre("tongs"));
        return true;
    }
    auto holding() const {
        return [this] { return tag("tongs") == 1; };
    }
    auto empty() const {
        return [this] { return tag("tongs") == 0; };
    }
    auto inputOff() const {
        return [this] { return !inputOn(); };
    }
    // Takes `tool` and carries the finger to `to` until `done`; the finger stays down.
    bool carry(const std::string& tool, const std::function<engine::Vec2()>& to, const std::function<bool()>& done) {
        if (!present(tool)) return false;
        finger.down(centre(tool));
        return finger.slideTo(to(), kMoves, done) || fail(tool + " did nothing in " + session.sceneName());
    }
    // Carries `tool` over the pan's target until its drop turns the input off, lets go and
    // waits for the next hint.
    bool dropOnPan(const std::string& tool) {
        if (!carry(tool, [this] { return centre("panTarget"); }, inputOff())) return false;
        finger.up();
        return waitInput(10.0);
    }
    // The oven's knob popup grown to full size with the input on.
    bool knobPopupOpen() {
        return waitFor("the knob popup", [this] {
            const engine::Node* popup = node("knobPopup");
            return popup && popup->getScale() == 1.0f && inputOn();
        }, 3.0);
    }
    // Picks the butter up in the pan, rubs it over enough check points (11) and lets go.
    bool greasePan() {
        if (!present("panButter")) return false;
        finger.down(centre("panButter"));
        for (int point = 0; point < 11; ++point) {
            const std::string name = "greaseCheckPoints" + std::to_string(point);
            if (!present(name)) return false;
            finger.moveTo(centre(name));
        }
        finger.up();
        return waitInput(4.0);
    }
    // All `strips` from the raw plate into the pan (a drag each), all flipped, all onto the
    // serving plate; then the stove off and the Next button with the input on.
    bool fryStripsThenStoveOff(int strips) {
        for (int strip = 0; strip < strips; ++strip) {
            if (!grabTongs() || !tipsTo("plateTarget", holding()) || !tipsTo("panTarget", empty())) return false;
            finger.up();
            if (!waitInput(6.0)) return false;
        }
        for (int strip = 0; strip < strips; ++strip) {
            if (!grabTongs() || !tipsTo("panTarget", inputOff())) return false;
            finger.up();
            if (!waitInput(3.0)) return false;
        }
        for (int strip = 0; strip < strips; ++strip) {
            if (!grabTongs() || !tipsTo("panTarget", holding()) || !tipsTo("plateTarget", inputOff())) return false;
            finger.up();
            if (!waitInput(4.0)) return false;
        }
        return tap("knob") &&
               waitFor("the Next button", [this] { return session.isShown("nextButton") && inputOn(); }, 4.0);
    }
    bool tap(const std::string& name) {
        if (!present(name)) return false;
        session.tap(node(name));
        return true;
    }
    // Waits for the Next (or camera) button with the input on, lets its firework play, presses
    // it and waits for `nextScene`.
    bool next(const std::string& nextScene) {
        if (!waitFor("the Next button", [this] { return session.isShown("nextButton") && inputOn(); }, 5.0)) return false;
        session.advance(0.5);
        return tap("nextButton") && (session.waitForScene(nextScene, 3.0) || fail(nextScene + " did not open"));
    }
};

}  // namespace driver
