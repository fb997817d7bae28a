#include "tools/driver/dish_pick.h"

#include <algorithm>
#include <cmath>

#include "engine/menu.h"
#include "engine/node.h"
#include "tools/driver/session.h"

namespace driver {
namespace dish_pick {

bool pickDish(Session& session, std::string& failure, int dishButton) {
    auto fail = [&failure](const std::string& why) {
        if (failure.empty()) failure = why;
        return false;
    };
    auto inputOn = [&session] {
        const auto* bar = dynamic_cast<const engine::Menu*>(session.find("menuBar"));
        return bar && bar->isEnabled();
    };
    const std::string button = "dishButtons" + std::to_string(dishButton);
    if (!session.waitUntil([&] {
            const engine::Node* screen = session.find("LevelSelect");
            return session.sceneName() == "LevelSelect" && inputOn() && screen && screen->getNumberOfRunningActions() == 0;
        }, 30.0))
        return fail("the dish selection did not come");
    if (!session.find(button)) return fail("no " + button + " in " + session.sceneName());
    const float middle = session.visibleSize().width / 2;
    const float y = session.visibleSize().height * 0.35f;
    for (int tries = 0; tries < 12; ++tries) {
        const float delta = middle - Session::centreOf(session.find(button)).x;
        if (std::abs(delta) < 40) break;
        const float step = std::max(-0.6f * middle * 2, std::min(0.6f * middle * 2, delta));
        session.dragBetween({middle - step / 2, y}, {middle + step / 2, y}, 0.3);
        session.advance(0.5);
    }
    session.tap(session.find(button));
    // Locked behind a rewarded video: the player watches it (the host reports it watched), the
    // badge goes, and the dish is picked again.
    session.advance(0.3);
    if (session.isShown("videoButton")) {
        session.tap(session.find("videoButton"));
        session.host("myCppFunction");
        if (!session.waitUntil([&] { return !session.find("videoButton") && inputOn(); }, 3.0))
            return fail("the unlocked dish did not come in " + session.sceneName());
        session.tap(session.find(button));
    }
    return true;
}

}  // namespace dish_pick
}  // namespace driver
