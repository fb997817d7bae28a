#include "tools/driver/baconham_play.h"

#include <algorithm>
#include <string>

#include "tools/driver/dish_pick.h"
#include "tools/driver/session.h"
#include "tools/driver/step_play.h"

namespace driver {
namespace baconham_play {
namespace {

constexpr int kBaconHamButton = 1;  // the second dish of the selection

using Play = StepPlay;

}  // namespace

bool playDish(Session& session, std::string& failure, const Moment& moment) {
    return pickDish(session, kBaconHamButton, failure) && playStep1(session, failure, moment) &&
           playStep2(session, failure, moment) && playStep3(session, failure, moment);
}

bool playStep1(Session& session, std::string& failure, const Moment& moment) {
    Play play{session, failure};
    if (!session.waitForScene("BaconHam_Level1", 3.0)) return play.fail("bacon-and-ham step 1 did not open");
    if (!play.waitInput(10.0) || !play.tap("knob")) return false;
    // Three strips into the pan, flipped and plated, a drag each; the stove off.
    if (!play.fryStripsThenStoveOff(3)) return false;
    if (moment) moment("bacon fried");
    return play.next("BaconHam_Level2");
}

bool playStep2(Session& session, std::string& failure, const Moment& moment) {
    Play play{session, failure};
    if (!session.waitForScene("BaconHam_Level2", 3.0)) return play.fail("bacon-and-ham step 2 did not open");
    if (!play.waitInput(10.0) || !play.tap("knob")) return false;
    // The butter plate over the pan, then the butter rubbed over the check points.
    if (!play.dropOnPan("butterPlate") || !play.greasePan()) return false;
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
    Play play{session, failure};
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
