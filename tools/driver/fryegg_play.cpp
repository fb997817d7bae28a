#include "tools/driver/fryegg_play.h"

#include <string>

#include "tools/driver/dish_pick.h"
#include "tools/driver/session.h"
#include "tools/driver/step_play.h"

namespace driver {
namespace fryegg_play {
namespace {

constexpr int kFriedEggButton = 3;  // the fourth dish of the selection

using Play = StepPlay;

}  // namespace

bool playDish(Session& session, std::string& failure, const Moment& moment) {
    return pickDish(session, kFriedEggButton, failure) && playStep1(session, failure, moment) &&
           playStep2(session, failure, moment);
}

bool playStep1(Session& session, std::string& failure, const Moment& moment, int mould) {
    Play play{session, failure};
    if (!session.waitForScene("FryEgg_Level1", 3.0)) return play.fail("fried-egg step 1 did not open");
    if (!play.waitFor("the mould board", [&play] { return play.inputOn(); }, 3.0)) return false;
    const std::string choice = "mouldChoices" + std::to_string(mould);
    const std::string badge = "videoBadges" + std::to_string(30 + mould / 2);
    if (mould % 2 == 0 && play.shown(badge)) {
        // Locked: the offer, the video watched, the badge gone on the next frame.
        if (!play.tap(choice)) return false;
        session.host("myCppFunction");
        if (!play.waitFor("the unlock", [&] { return !play.shown(badge) && play.inputOn(); }, 2.0)) return false;
    }
    if (!play.tap(choice) || !play.waitInput(5.0) || !play.tap("knob")) return false;

    // The butter into the pan, then rubbed over the check points.
    if (!play.dropOnPan("butterPlate") || !play.greasePan()) return false;

    // The egg cracked into the mould, salt, pepper, the mould lifted.
    if (!play.dropOnPan("wholeEgg") || !play.dropOnPan("saltShaker") || !play.dropOnPan("pepperShaker")) return false;
    if (!play.tap("panMould") || !play.waitInput(5.0)) return false;

    // The spoon scoops the egg out of the pan and lays it on the serving plate; letting go
    // sends the spoon away and brings the bacon.
    const engine::Vec2 bowl{70, 120};  // the spoon's bowl, left of and below the finger
    if (!play.carry("spoon", [&] { return play.probeOn("plateTarget", bowl); }, [&] { return !play.shown("mouldEgg"); }))
        return false;
    if (!play.finger.slideTo(play.probeOn("plateTarget", bowl), Play::kMoves, [&] { return play.node("plateEgg") != nullptr; }))
        return play.fail("the egg was not laid on the plate");
    play.finger.up();
    if (!play.waitInput(4.0)) return false;

    // Two strips into the pan, flipped and plated, a drag each; the stove off.
    if (!play.fryStripsThenStoveOff(2)) return false;
    if (moment) moment("egg and bacon plated");
    return play.next("FryEgg_Level2");
}

bool playStep2(Session& session, std::string& failure, const Moment& moment) {
    Play play{session, failure};
    if (!session.waitForScene("FryEgg_Level2", 3.0)) return play.fail("fried-egg step 2 did not open");
    if (!play.waitFor("the input", [&play] { return play.inputOn(); }, 3.0) || !play.present("plateGroup")) return false;
    const engine::Rect box = play.node("plateGroup")->getBoundingBox();
    const float bites[][2] = {{0.35f, 0.5f}, {0.5f, 0.6f}, {0.65f, 0.45f}, {0.3f, 0.3f}};
    for (const auto& bite : bites) {
        session.tapAt({box.origin.x + box.size.width * bite[0], box.origin.y + box.size.height * bite[1]});
        session.advance(0.5);
    }
    session.advance(1.5);
    if (moment) moment("eaten");
    return play.next("Certificate");
}

}  // namespace fryegg_play
}  // namespace driver
