/*
 * Scrolls the dish selection until the wanted button is near the middle, taps it, and goes through
 * the video offer if one appears. Waits on the screen's state separate the taps, and the first
 * that runs out ends the pick with a reason. Success means only that the last tap was sent; the
 * dish's first step waits for its own scene.
 */
#include "tools/driver/dish_pick.h"

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "tools/driver/session.h"

namespace driver {

bool pickDish(Session& s, int index, std::string& failure, const std::function<void(const std::string&)>& said) {
    // Keeps the first reason, so a failure already filled in is not overwritten.
    auto fail = [&failure](const std::string& why) {
        if (failure.empty()) failure = why;
        return false;
    };
    auto inputOn = [&s] {
        const auto* bar = dynamic_cast<const engine::Menu*>(s.find("menuBar"));
        return bar && bar->isEnabled();
    };
    const std::string button = "dishButtons" + std::to_string(index);
    auto selectionReady = [&s, &inputOn] {
        const engine::Node* screen = s.find("LevelSelect");
        return s.sceneName() == "LevelSelect" && !engine::director().isTransitioning() && inputOn() && screen &&
               screen->getNumberOfRunningActions() == 0;
    };
    if (!s.waitUntil(selectionReady, 30.0)) return fail("the dish selection did not come");
    if (!s.find(button)) return fail("no " + button + " on the dish selection");
    const float middle = s.visibleSize().width / 2;
    const float y = s.visibleSize().height * 0.35f;
    for (int tries = 0; tries < 12; ++tries) {
        const float delta = middle - Session::centreOf(s.find(button)).x;
        if (std::abs(delta) < 40) break;
        // Limits a drag to 60% of the width, keeping both ends on screen: at width 1000, a button
        // at x = 1400 gives -900, cut to -600, so the finger goes from 800 to 200.
        const float step = std::max(-1.2f * middle, std::min(1.2f * middle, delta));
        s.dragBetween({middle - step / 2, y}, {middle + step / 2, y}, 0.3);
        s.advance(0.5);
    }
    if (said) said("pick the dish");
    s.tap(s.find(button));
    // Locked behind a rewarded video: the player watches it (the host reports it watched), the
    // badge goes, and the dish is picked again.
    if (s.waitUntil([&] { return s.isShown("videoButton"); }, 1.0)) {
        if (said) said("watch the video that unlocks the dish");
        s.tap(s.find("videoButton"));
        s.advance(0.5);
        s.host("myCppFunction");
        if (!s.waitUntil([&] { return !s.isShown("videoButton") && selectionReady(); }, 30.0))
            return fail("the video offer did not close");
        if (said) said("pick the dish");
        s.tap(s.find(button));
    }
    // Also reached when no offer showed within the second.
    return true;
}

}  // namespace driver
