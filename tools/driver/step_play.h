#pragma once
#include <functional>
#include <string>

#include "engine/menu.h"
#include "engine/node.h"
#include "tools/driver/finger.h"
#include "tools/driver/session.h"

namespace driver {

// What the dishes' play functions share while a step runs: its nodes by name, its input (the
// menu bar), waits that say what did not come, and the Next press. The first failure is the
// one kept.
struct StepPlay {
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
    int tag(const std::string& name) const {
        const engine::Node* n = node(name);
        return n ? n->getTag() : -1;
    }
    bool inputOn() const {
        const auto* bar = dynamic_cast<const engine::Menu*>(node("menuBar"));
        return bar && bar->isEnabled();
    }
    auto inputOff() const {
        return [this] { return !inputOn(); };
    }
    bool waitFor(const std::string& what, const std::function<bool()>& condition, double timeout) {
        if (session.waitUntil(condition, timeout)) return true;
        return fail(what + " did not come in " + session.sceneName());
    }
    bool tap(const std::string& name) {
        if (!present(name)) return false;
        session.tap(node(name));
        return true;
    }
    // Once the Next button (or the camera) shows with the input on: its firework, the press, the
    // next scene.
    bool next(const std::string& nextScene) {
        if (!waitFor("the Next button", [this] { return session.isShown("nextButton") && inputOn(); }, 5.0)) return false;
        session.advance(0.5);
        return tap("nextButton") && (session.waitForScene(nextScene, 3.0) || fail(nextScene + " did not open"));
    }
};

}  // namespace driver
