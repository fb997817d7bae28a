#include "tools/driver/eggmuffin_play.h"

#include <cstdint>
#include <string>

#include "engine/node.h"
#include "levels/kitchen/kitchen_sprites.h"
#include "levels/kitchen/oven_knobs.h"
#include "tools/driver/session.h"
#include "tools/driver/step_play.h"

namespace driver {
namespace eggmuffin_play {
namespace {

using kitchen::kReadyTag;
using kitchen::kUsedTag;

constexpr int kMoves = 30;           // finger moves per carry
constexpr int kStirFrames = 60 * 20;  // longest stirring, a move a frame
constexpr int kKnobMoves = 40;       // more than a knob needs to turn to its mark
constexpr int kEggs = 3;
constexpr int kCups = 6;

struct Play : StepPlay {
    bool idle(const std::string& name) const {
        const engine::Node* n = node(name);
        return n && n->getNumberOfRunningActions() == 0;
    }
    // The tool's task has started (its drop, its pour).
    auto used(const std::string& tool) const {
        return [this, tool] { return tag(tool) == kUsedTag; };
    }
    bool openStep(const std::string& scene) {
        return session.waitForScene(scene, 3.0) || fail(scene + " did not open");
    }
    // `tool` has come to rest with its ready tag and the input is on.
    bool takeable(const std::string& tool) const { return inputOn() && tag(tool) == kReadyTag && idle(tool); }
    // ... and the hint points at it.
    bool ready(const std::string& tool, double timeout, const std::function<bool()>& also = {}) {
        return waitFor(tool + " ready", [this, &tool, &also] {
            return takeable(tool) && session.isShown("hintHand") && (!also || also());
        }, timeout);
    }
    // Takes `tool` at its middle and carries it towards `target` until `done`, then lets go.
    bool carry(const std::string& tool, const std::string& target, const std::function<bool()>& done) {
        if (!present(tool) || !present(target)) return false;
        finger.down(centre(tool));
        const bool arrived = finger.slideTo(centre(target), kMoves, done);
        finger.up();
        return arrived || fail(tool + " over " + target + " did nothing in " + session.sceneName());
    }
    // With the whisk over the bowl, small strokes a frame until the stirring is done.
    bool stir() {
        if (!present("whisk") || !present("dropTarget")) return false;
        finger.down(centre("whisk"));
        const engine::Vec2 middle = centre("dropTarget");
        for (int frame = 0; frame < kStirFrames && tag("whisk") != kUsedTag; ++frame)
            finger.moveTo(middle + engine::Vec2(frame % 2 ? 4.0f : -4.0f, 0));
        finger.up();
        return tag("whisk") == kUsedTag || fail("the stirring did not end in " + session.sceneName());
    }
    // Taps `name` once the input is on and it carries `wantedTag`.
    bool tapWhen(const std::string& name, int wantedTag, double timeout) {
        return waitFor(name, [this, &name, wantedTag] { return inputOn() && tag(name) == wantedTag; }, timeout) &&
               tap(name);
    }
    // After the stirring the bowl jumps to the middle of the table.
    bool bowlInTheMiddle() {
        session.advance(1.5);  // its jump's delay
        return waitFor("the bowl at rest", [this] { return idle("bowlBack"); }, 2.0);
    }
    bool nextShown(double timeout) {
        return waitFor("the Next button", [this] { return session.isShown("nextButton") && inputOn(); }, timeout);
    }
};

}  // namespace

bool playStep1(Session& session, std::string& failure, const Moment& moment) {
    Play play{{session, failure}};
    if (!play.openStep("Egg_Muffin_1")) return false;
    // The flour and the milk, each carried over the bowl until it pours.
    for (const char* tool : {"flourBag", "milkCarton"})
        if (!play.ready(tool, 10.0) || !play.carry(tool, "dropTarget", play.used(tool))) return false;
    // Three eggs, each dragged from the tray onto the bowl and cracked there by a tap.
    const auto eggWaits = [&play] { return play.tag("heldEgg") == kReadyTag; };
    for (int egg = 1; egg <= kEggs; ++egg) {
        const auto trayOpen = [&] {
            return play.inputOn() && session.isShown("hintHand") && !eggWaits() && play.idle("eggTray");
        };
        if (!play.waitFor("an egg to take", trayOpen, 10.0) ||
            !play.carry("trayEggs" + std::to_string(egg), "dropTarget", eggWaits) ||
            !play.waitFor("the input over the waiting egg", [&play] { return play.inputOn(); }, 2.0) ||
            !play.tap("crackEgg"))
            return false;
        if (eggWaits()) return play.fail("egg " + std::to_string(egg) + " did not crack");
    }
    if (!play.ready("whisk", 6.0) || !play.stir() || !play.nextShown(4.0) || !play.bowlInTheMiddle()) return false;
    if (moment) moment("batter-whisked");
    return play.next("Egg_Muffin_2");
}

bool playStep2(Session& session, std::string& failure, const Moment& moment) {
    Play play{{session, failure}};
    if (!play.openStep("Egg_Muffin_2")) return false;
    // The chili, the cucumber and the tomato: the plate carried over the bowl pours on the way.
    for (int vegetable = 0; vegetable < 3; ++vegetable)
        if (!play.ready("plate", 10.0) || !play.carry("plate", "pourTarget", play.used("plate")))
            return false;
    if (!play.ready("whisk", 10.0) || !play.stir() || !play.nextShown(4.0) || !play.bowlInTheMiddle()) return false;
    if (moment) moment("vegetables-stirred");
    return play.next("Egg_Muffin_3");
}

bool playStep3(Session& session, std::string& failure, const Moment& moment) {
    Play play{{session, failure}};
    if (!play.openStep("Egg_Muffin_3")) return false;
    // Each cup: a tap on the empty spoon scoops, the loaded spoon carried over the mould pours.
    const auto spoonIs = [&play](std::uint8_t flag) {
        return [&play, flag] { return play.node("spoon") && play.node("spoon")->getOpacity() == flag; };
    };
    for (int cup = 1; cup <= kCups; ++cup) {
        if (!play.ready("spoon", 10.0, spoonIs(kitchen::kFlagOff)) || !play.tap("spoon")) return false;
        if (!play.ready("spoon", 3.0, spoonIs(kitchen::kFlagOn)) ||
            !play.carry("spoon", "moldBack", play.used("spoon")))
            return false;
    }
    if (!play.nextShown(8.0)) return false;
    if (moment) moment("cups-filled");
    return play.next("Egg_Muffin_4");
}

bool playStep4(Session& session, std::string& failure, const Moment& moment) {
    Play play{{session, failure}};
    if (!play.openStep("Egg_Muffin_4")) return false;
    // The door opened, the mould carried in, the door shut.
    if (!play.tapWhen("closedDoorSpot", kReadyTag, 10.0)) return false;
    if (!play.waitFor("the mould", [&play] { return play.takeable("outerTray"); }, 3.0) ||
        !play.carry("outerTray", "dropTarget", play.used("outerTray")) || !play.tapWhen("openDoorSpot", kReadyTag, 3.0))
        return false;
    // Both knobs of the popup turned to their marks.
    if (!play.knobPopupOpen()) return false;
    for (const char* knob : {"popupKnobs1", "popupKnobs2"}) {
        if (!play.present(knob)) return false;
        const engine::Vec2 grab = play.centre(knob);
        play.finger.down(grab);
        for (int move = 1; move <= kKnobMoves && play.tag(knob) != kUsedTag; ++move)
            play.finger.moveTo(grab + engine::Vec2(static_cast<float>(move), 0));
        play.finger.up();
        if (play.tag(knob) != kUsedTag) return play.fail(std::string(knob) + " did not turn to its mark");
    }
    // Baked between power on and off; the door opened and the mould taken out.
    if (!play.tapWhen("powerButton", kitchen::OvenKnobs::kPowerOn, 3.0) ||
        !play.tapWhen("powerButton", kitchen::OvenKnobs::kPowerOff, 10.0) ||
        !play.tapWhen("closedDoorSpot", kReadyTag, 3.0) || !play.nextShown(5.0))
        return false;
    if (moment) moment("muffins-baked");
    return play.next("Egg_Muffin_5");
}

bool playStep5(Session& session, std::string& failure, const Moment& moment) {
    Play play{{session, failure}};
    if (!play.openStep("Egg_Muffin_5")) return false;
    if (!play.waitFor("the input", [&play] { return play.inputOn(); }, 6.0) || !play.present("servedMuffin") ||
        !play.present("sauceBowl"))
        return false;
    // Seven bites over the muffin and the sauce; the camera comes with the seventh.
    struct Bite {
        const char* on;
        float x, y;  // fractions of its box
    };
    const Bite bites[] = {{"servedMuffin", 0.3f, 0.6f}, {"servedMuffin", 0.7f, 0.6f}, {"sauceBowl", 0.5f, 0.5f},
                          {"servedMuffin", 0.5f, 0.4f}, {"servedMuffin", 0.3f, 0.3f}, {"sauceBowl", 0.3f, 0.6f},
                          {"servedMuffin", 0.7f, 0.3f}};
    for (const Bite& bite : bites) {
        session.tapAt(Session::withinBox(play.node(bite.on), bite.x, bite.y));
        session.advance(0.5);
    }
    if (!play.nextShown(3.0)) return false;
    session.advance(1.0);  // the last voice
    if (moment) moment("eaten");
    return play.next("Certificate");
}

}  // namespace eggmuffin_play
}  // namespace driver
