#include "tools/driver/baconham_play.h"

#include <algorithm>
#include <string>

#include "engine/node.h"
#include "tools/driver/dish_pick.h"
#include "tools/driver/session.h"
#include "tools/driver/step_play.h"

namespace driver {
namespace baconham_play {
namespace {

constexpr int kBaconHamButton = 1;  // the second dish of the selection
constexpr int kMoves = 30;          // finger moves per carry
constexpr int kGreasePoints = 11;   // enough check points to grease the pan

struct Play : StepPlay {
    bool waitInput(double timeout) {
        return waitFor("the input", [this] { return inputOn() && session.isShown("hintHand"); }, timeout);
    }
    // The finger point that puts the tongs' tips (130 x baseScale left of and below the
    // finger) on the middle of `target`.
    engine::Vec2 tipsOn(const std::string& target) const {
        const engine::Size size = session.visibleSize();
        const float tip = 130 * std::min(size.width / kDesignWidth, size.height / kDesignHeight);
        return centre(target) + engine::Vec2(tip, tip);
    }
    // With the tongs held, carries their tips to `target` until `done`.
    bool tipsTo(const std::string& target, const std::function<bool()>& done) {
        return (present(target) && finger.slideTo(tipsOn(target), kMoves, done)) ||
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
};

}  // namespace

bool playDish(Session& session, std::string& failure, const Moment& moment) {
    return pickDish(session, kBaconHamButton, failure) && playStep1(session, failure, moment) &&
           playStep2(session, failure, moment) && playStep3(session, failure, moment);
}

bool playStep1(Session& session, std::string& failure, const Moment& moment) {
    Play play{{session, failure}};
    if (!session.waitForScene("BaconHam_Level1", 3.0)) return play.fail("bacon-and-ham step 1 did not open");
    if (!play.waitInput(10.0) || !play.tap("knob")) return false;
    // Three strips from the raw plate into the pan, a drag each.
    for (int strip = 0; strip < 3; ++strip) {
        if (!play.grabTongs() || !play.tipsTo("plateTarget", play.holding()) || !play.tipsTo("panTarget", play.empty()))
            return false;
        play.finger.up();
        if (!play.waitInput(5.0)) return false;
    }
    // Three flips, then the three strips onto the serving plate.
    for (int strip = 0; strip < 3; ++strip) {
        if (!play.grabTongs() || !play.tipsTo("panTarget", play.inputOff())) return false;
        play.finger.up();
        if (!play.waitInput(3.0)) return false;
    }
    for (int strip = 0; strip < 3; ++strip) {
        if (!play.grabTongs() || !play.tipsTo("panTarget", play.holding()) || !play.tipsTo("plateTarget", play.inputOff()))
            return false;
        play.finger.up();
        if (!play.waitInput(4.0)) return false;
    }
    if (!play.tap("knob")) return false;
    if (!play.waitFor("the Next button", [&] { return session.isShown("nextButton") && play.inputOn(); }, 4.0)) return false;
    if (moment) moment("bacon fried");
    return play.next("BaconHam_Level2");
}

bool playStep2(Session& session, std::string& failure, const Moment& moment) {
    Play play{{session, failure}};
    if (!session.waitForScene("BaconHam_Level2", 3.0)) return play.fail("bacon-and-ham step 2 did not open");
    if (!play.waitInput(10.0) || !play.tap("knob")) return false;
    // The butter plate over the pan, then the butter rubbed over the check points.
    if (!play.present("butterPlate") || !play.present("panTarget")) return false;
    play.finger.down(play.centre("butterPlate"));
    if (!play.finger.slideTo(play.centre("panTarget"), kMoves, play.inputOff())) return play.fail("the butter did not drop");
    play.finger.up();
    if (!play.waitInput(5.0) || !play.present("panButter")) return false;
    play.finger.down(play.centre("panButter"));
    for (int point = 0; point < kGreasePoints; ++point) {
        const std::string name = "greaseCheckPoints" + std::to_string(point);
        if (!play.present(name)) return false;
        play.finger.moveTo(play.centre(name));
    }
    play.finger.up();
    if (!play.waitInput(4.0)) return false;
    // Three ham slices, one after the other: in, flipped, onto the serving plate.
    for (int slice = 0; slice < 3; ++slice) {
        if (!play.grabTongs() || !play.tipsTo("plateTarget", play.holding()) || !play.tipsTo("panTarget", play.inputOff()))
            return false;
        play.finger.up();
        if (!play.waitInput(5.0) || !play.grabTongs() || !play.tipsTo("panTarget", play.inputOff())) return false;
        play.finger.up();
        if (!play.waitInput(3.0) || !play.grabTongs() || !play.tipsTo("panTarget", play.holding()) ||
            !play.tipsTo("plateTarget", play.inputOff()))
            return false;
        play.finger.up();
        if (!play.waitInput(4.0)) return false;
    }
    if (!play.tap("knob")) return false;
    if (!play.waitFor("the Next button", [&] { return session.isShown("nextButton") && play.inputOn(); }, 4.0)) return false;
    if (moment) moment("ham fried");
    return play.next("BaconHam_Level3");
}

bool playStep3(Session& session, std::string& failure, const Moment& moment) {
    Play play{{session, failure}};
    if (!session.waitForScene("BaconHam_Level3", 3.0)) return play.fail("bacon-and-ham step 3 did not open");
    if (!play.waitFor("the input", [&] { return play.inputOn(); }, 3.0)) return false;
    // Two strips eaten where they lie; the camera comes.
    for (const char* item : {"mealItems0", "mealItems1"}) {
        if (!play.tap(item)) return false;
        session.advance(0.5);
    }
    if (!play.waitFor("the camera", [&] { return session.isShown("nextButton") && play.inputOn(); }, 3.0)) return false;
    session.advance(1.5);  // the eating ends
    if (moment) moment("eaten");
    return play.next("Certificate");
}

}  // namespace baconham_play
}  // namespace driver
