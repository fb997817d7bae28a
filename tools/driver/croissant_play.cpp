#include "tools/driver/croissant_play.h"

#include <vector>

#include "engine/node.h"
#include "levels/frame/level_frame.h"
#include "tools/driver/dish_pick.h"
#include "tools/driver/session.h"
#include "tools/driver/step_play.h"

namespace driver {
namespace croissant_play {
namespace {

constexpr int kCroissantButton = 5;  // the sixth dish of the selection
constexpr int kReadyTag = 10;
constexpr int kBitesForCamera = 10;


// The croissant steps' input is the touch listener and the menu bar both.
struct Play : StepPlay {
    bool inputOn() const {
        LevelFrame* step = runningStep();
        return step && step->touchListener && step->touchListener->isEnabled() && step->menuBar &&
               step->menuBar->isEnabled();
    }
    // Task `task` is on with the input back, the step idle and `ready` (if named) ready.
    bool task(int number, const std::string& ready, double timeout) {
        return waitFor("task " + std::to_string(number) + (ready.empty() ? "" : " (" + ready + ")"), [this, number, &ready] {
            LevelFrame* step = runningStep();
            const engine::Node* item = ready.empty() ? nullptr : node(ready);
            return step && step->toolPhase == number && inputOn() && step->getNumberOfRunningActions() == 0 &&
                   (ready.empty() || (item && item->getTag() == kReadyTag));
        }, timeout);
    }
    bool taskIs(int number) const {
        LevelFrame* step = runningStep();
        return step && step->toolPhase == number;
    }
    // Drags the ready tool onto the drop target; the drop counts on the way.
    bool carry(int number, const std::string& tool, double timeout) {
        if (!task(number, tool, timeout) || !present("dropTarget")) return false;
        session.dragBetween(centre(tool), centre("dropTarget"), 0.6);
        return true;
    }
    // Takes the ready tool to the drop target and works it to and fro there for `seconds`.
    bool work(int number, const std::string& tool, double seconds, double timeout) {
        if (!task(number, tool, timeout) || !present("dropTarget")) return false;
        const engine::Vec2 target = centre("dropTarget");
        std::vector<engine::Vec2> path{centre(tool), target};
        const int strokes = static_cast<int>(seconds * 6);
        for (int i = 0; i < strokes; ++i) path.push_back(target + engine::Vec2(i % 2 ? 10.0f : -10.0f, 0));
        session.strokeThrough(path, seconds);
        return true;
    }
    // Works the tool until its task is done (the step moves on or shows Next); a tool let go
    // too early comes back and is taken again.
    bool workUntilDone(int number, const std::string& tool, double seconds, double timeout) {
        for (int tries = 0; tries < 3; ++tries) {
            if (!work(number, tool, seconds, timeout)) return false;
            auto done = [this, number] { return !taskIs(number) || session.isShown("nextButton"); };
            auto again = [this, &tool] {
                const engine::Node* item = node(tool);
                return inputOn() && item && item->getTag() == kReadyTag;
            };
            session.waitUntil([&] { return done() || again(); }, 3.0);
            if (done()) return true;
        }
        return fail(tool + " did not finish task " + std::to_string(number));
    }
    bool tapReady(int number, const std::string& name, double timeout) {
        if (!task(number, name, timeout)) return false;
        session.tap(node(name));
        return true;
    }
    bool next(const std::string& nextScene, double timeout) {
        if (!waitFor("the Next button", [this] { return session.isShown("nextButton") && inputOn(); }, 6.0)) return false;
        session.advance(0.5);  // its burst
        session.tap(node("nextButton"));
        if (session.waitForScene(nextScene, timeout)) return true;
        return fail(nextScene + " did not open");
    }
};

// Step 3 once: the cut, a topping, the four roll taps in order, the croissant onto the plate.
bool shapeOne(Play& play, int category, int item) {
    if (!play.carry(1, "doughCutter", 9.0)) return false;
    if (!play.task(2, "", 4.0)) return false;
    if (category != 1) play.session.tap(play.node("categoryButtons" + std::to_string(category)));
    const std::string thumb = "itemThumbs" + std::to_string(100 * category + item);
    if (!play.present(thumb)) return false;
    play.session.tap(play.node(thumb));
    for (int k = 1; k <= 4; ++k)
        if (!play.tapReady(3, "rollTargets" + std::to_string(k), 6.0)) return false;
    return play.carry(4, "rolledCroissant", 4.0);
}

}  // namespace

bool playDish(Session& session, std::string& failure, const Moment& moment) {
    return pickDish(session, kCroissantButton, failure) && playStep1(session, failure, moment) &&
           playStep2(session, failure, moment) && playStep3(session, failure, moment) &&
           playStep4(session, failure, moment) && playStep5(session, failure, moment);
}

bool playStep1(Session& session, std::string& failure, const Moment& moment) {
    Play play{{session, failure}};
    if (!session.waitForScene("Croissant_Level1", 3.0)) return play.fail("croissant step 1 did not open");
    // Six ingredients poured in turn (the note closes first).
    const char* const tools[] = {"flourBag", "sugarBag", "yeastBag", "butterPlate", "saltShaker", "milkCarton"};
    for (int task = 1; task <= 6; ++task)
        if (!play.carry(task, tools[task - 1], 10.0)) return false;
    // The whisk: five stages, at most one a second.
    if (!play.workUntilDone(7, "whisk", 7.0, 10.0)) return false;
    if (moment) moment("dough mixed");
    return play.next("Croissant_Level2", 2.0);
}

bool playStep2(Session& session, std::string& failure, const Moment& moment) {
    Play play{{session, failure}};
    if (!session.waitForScene("Croissant_Level2", 3.0)) return play.fail("croissant step 2 did not open");
    // The dusting and the dough come by themselves; then twelve rolls, a second apart.
    if (!play.workUntilDone(3, "rollingPin", 13.0, 14.0)) return false;
    if (!play.carry(4, "butterPlate", 6.0)) return false;
    for (int k = 1; k <= 4; ++k)
        if (!play.tapReady(5, "foldCorners" + std::to_string(k), 6.0)) return false;
    // The second roll counts move events.
    if (!play.workUntilDone(6, "rollingPin", 2.0, 4.0)) return false;
    for (int cut = 1; cut <= 4; ++cut)
        if (!play.carry(7, "doughCutter", 9.0)) return false;
    if (moment) moment("dough cut");
    return play.next("Croissant_Level3", 3.0);
}

bool playStep3(Session& session, std::string& failure, const Moment& moment) {
    Play play{{session, failure}};
    if (!session.waitForScene("Croissant_Level3", 3.0)) return play.fail("croissant step 3 did not open");
    const LevelFrame* first = runningStep();
    if (!shapeOne(play, 1, 1)) return false;
    // The second croissant: a new scene of the same step.
    if (!play.waitFor("the second croissant", [&] {
            const LevelFrame* step = runningStep();
            return step && step != first && session.sceneName() == "Croissant_Level3";
        }, 4.0))
        return false;
    if (!shapeOne(play, 3, 1)) return false;
    if (moment) moment("croissants shaped");
    return play.next("Croissant_Level4", 3.0);
}

bool playStep4(Session& session, std::string& failure, const Moment& moment) {
    Play play{{session, failure}};
    if (!session.waitForScene("Croissant_Level4", 3.0)) return play.fail("croissant step 4 did not open");
    if (!play.tapReady(1, "closedDoorSpot", 10.0) || !play.carry(2, "outerTray", 3.0) ||
        !play.tapReady(3, "openDoorSpot", 3.0))
        return false;
    // Each knob turned to its mark in the popup, the finger moving right of where it took it.
    if (!play.knobPopupOpen()) return false;
    for (const char* knob : {"popupKnobs1", "popupKnobs2"}) {
        if (!play.present(knob)) return false;
        const engine::Vec2 grab = play.centre(knob);
        session.strokeThrough({grab, grab + engine::Vec2(40, 0)}, 0.5);
    }
    if (!play.tapReady(4, "powerButton", 3.0)) return false;
    if (!play.task(5, "", 7.0)) return false;  // the bake
    session.tap(play.node("powerButton"));
    if (!play.tapReady(6, "closedDoorSpot", 3.0)) return false;
    if (moment) moment("baked");
    return play.next("Croissant_Level5", 3.0);
}

bool playStep5(Session& session, std::string& failure, const Moment& moment) {
    Play play{{session, failure}};
    if (!session.waitForScene("Croissant_Level5", 3.0)) return play.fail("croissant step 5 did not open");
    if (!play.waitFor("the input", [&] { return play.inputOn(); }, 9.0)) return false;  // the recipe note
    // An unlocked plate and sauce.
    for (const char* name : {"itemThumbs103", "categoryButtons2", "itemThumbs203"}) {
        if (!play.present(name)) return false;
        session.tap(play.node(name));
    }
    if (!play.waitFor("the Next button", [&] { return session.isShown("nextButton") && play.inputOn(); }, 3.0))
        return false;
    if (moment) moment("served");
    session.advance(0.5);
    session.tap(play.node("nextButton"));
    // The label drops and hides itself; then ten bites from the plate, the croissant and the sauce.
    if (!play.waitFor("the eating", [&] { return play.inputOn(); }, 6.0)) return false;
    const char* const bites[] = {"servedCroissants1", "dishPlate", "saucePicture"};
    for (int bite = 0; bite < kBitesForCamera; ++bite) {
        session.tap(play.node(bites[bite % 3]));
        session.advance(0.3);
    }
    if (!play.waitFor("the camera", [&] { return session.isShown("nextButton") && play.inputOn(); }, 3.0)) return false;
    session.advance(1.0);  // its burst and the praise
    if (moment) moment("eaten");
    session.tap(play.node("nextButton"));
    if (session.waitForScene("Certificate", 2.0)) return true;
    return play.fail("the photo screen did not open");
}

}  // namespace croissant_play
}  // namespace driver
