#include "tools/driver/cornflakes_play.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "tools/driver/session.h"
#include "tools/driver/step_play.h"

namespace driver {
namespace cornflakes_play {
namespace {

constexpr int kCheckPoints = 10;
constexpr int kBites = 9;

struct Play : StepPlay {
    std::string layer;  // the running step's name

    // The hint is up with the input back and `tool` is ready.
    bool ready(const std::string& tool, double timeout) {
        return waitFor(tool + " ready", [this, &tool] {
            const engine::Node* step = node(layer);
            const engine::Node* item = node(tool);
            return inputOn() && step && step->getNumberOfRunningActions() == 0 && session.isShown("hintHand") && item &&
                   item->getTag() == 10;
        }, timeout);
    }
    // Drags the ready tool onto the drop target; the drop counts on the way.
    bool carry(const std::string& tool, double timeout) {
        if (!ready(tool, timeout) || !present("dropTarget")) return false;
        session.dragBetween(centre(tool), centre("dropTarget"), 0.6);
        return true;
    }
};

}  // namespace

bool playStep1(Session& session, std::string& failure, const Moment& moment) {
    Play play{{session, failure}, "CornFlakes_Level1"};
    if (!session.waitForScene(play.layer, 3.0)) return play.fail("corn-flakes step 1 did not open");

    // The stove, then the water, the flakes and the sugar.
    if (!play.ready("knob", 10.0)) return false;
    session.tap(play.node("knob"));
    for (const char* tool : {"waterJug", "flakesBox", "sugarJar"})
        if (!play.carry(tool, 10.0)) return false;

    // Twenty strokes over the pan, a little to and fro for twelve seconds.
    if (!play.ready("spoon", 10.0) || !play.present("dropTarget")) return false;
    const engine::Vec2 pan = play.centre("dropTarget");
    std::vector<engine::Vec2> strokes{play.centre("spoon")};
    for (int i = 0; i < 48; ++i) strokes.push_back(pan + engine::Vec2(i % 2 ? 8.0f : -8.0f, 10.0f));
    session.strokeThrough(strokes, 12.0);

    // The cooking, then the scoop over the pan and the laying on the colander in one drag.
    if (!play.ready("spoon", 12.0)) return false;
    session.strokeThrough({play.centre("spoon"), play.centre("dropTarget"), session.designToWorld({724, 281})}, 1.0);

    // Spreading: the brush lies left of and below the finger; one point at a time.
    if (!play.ready("spoon", 3.0) || !play.present("snapshotTexture")) return false;
    const engine::Vec2 brushOffset(40 * session.visibleSize().width / 1024, 90 * session.visibleSize().height / 768);
    for (int tries = 0; tries < 3 * kCheckPoints && play.node("snapshotTexture")->isVisible(); ++tries) {
        std::string point;
        for (int n = 1; n <= kCheckPoints && point.empty(); ++n)
            if (play.node("spreadCheckPoints" + std::to_string(n))->getTag() != 10) point = "spreadCheckPoints" + std::to_string(n);
        if (point.empty() || !play.ready("spoon", 5.0)) break;
        session.dragBetween(play.centre("spoon"), play.centre(point) + brushOffset, 0.3);
        session.advance(0.7);
    }
    if (session.isShown("snapshotTexture")) return play.fail("the flakes were not all spread");
    if (!play.waitFor("the Next button", [&] { return session.isShown("nextButton") && play.inputOn(); }, 5.0)) return false;
    if (moment) moment("spread");
    return play.next("CornFlakes_Level2");
}

bool playStep2(Session& session, std::string& failure, const Moment& moment) {
    Play play{{session, failure}, "CornFlakes_Level2"};
    if (!session.waitForScene(play.layer, 3.0)) return play.fail("corn-flakes step 2 did not open");
    if (!play.carry("colander", 10.0) || !play.carry("milkCarton", 12.0)) return false;

    // Each bite: the finger passes over the resting spoon.
    for (int bite = 1; bite <= kBites; ++bite) {
        if (!play.waitFor("the spoon", [&] {
                const engine::Node* spoon = play.node("spoon");
                return play.inputOn() && spoon && spoon->getTag() == 10 && spoon->getNumberOfRunningActions() == 0;
            }, 12.0))
            return false;
        const engine::Vec2 spoon = play.centre("spoon");
        session.dragBetween(spoon, spoon + engine::Vec2(2, 0), 0.05);
    }
    session.advance(1.5);
    if (moment) moment("eaten");
    return play.next("Certificate");
}

}  // namespace cornflakes_play
}  // namespace driver
