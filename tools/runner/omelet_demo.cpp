/*
 * Plays the omelet dish from the dish selection to the saved photo by repeating one cycle: wait
 * for a state of the scene, touch nodes looked up by name, let the session's clock run on. play()
 * goes through the stages in order and turns the first one that fails into text for the caller.
 * Selection and steps 1 and 2 are played here, while steps 3 to 5 go to driver::omelet_play. Two
 * strings tie the stages together: layer_ names the node whose actions must come to rest before
 * the next touch, and missing_ keeps what a failed wait was waiting for.
 */
#include "tools/runner/omelet_demo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "tools/driver/omelet_play.h"

namespace runner {

namespace {

// A node's content rectangle in world coordinates.
engine::Rect worldBox(const engine::Node* node) {
    // A missing node gives a default rectangle, so callers can ask for a centre without a check;
    // the waits before each touch are what make sure that the node is there.
    if (!node) return {};
    const engine::Size size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
}

class OmeletDemo {
public:
    // Both arguments are held by reference and must outlive the object.
    OmeletDemo(driver::Session& session, const std::function<void(const std::string&)>& shot)
        : s_(session), shot_(shot) {}

    std::string play() {
        // Each part starts only if the one before it succeeded. A tap that had no effect shows up
        // in the next enter(), so a dish that did not open is reported as "the end of omelet step
        // 1 (Omelet_Level1)".
        if (!pickTheOmelet()) return "the omelet on the dish selection";
        if (!enter("Omelet_Level1") || !step1()) return "the end of omelet step 1 (" + missing_ + ")";
        if (!enter("Omelet_Level2") || !step2()) return "the end of omelet step 2 (" + missing_ + ")";
        if (!enter("Omelet_Level3")) return "omelet step 3";
        // Steps 3 to 5 and the photo screen (tools/driver/omelet_play.h).
        std::string failure;
        // Builds the screenshot callback for one step: moment("omelet3") called with "start" takes
        // omelet3_start.png. The inner lambda keeps only the pointer to the step's name, so pass a
        // literal or text that lives as long as the callback.
        auto moment = [this](const char* step) {
            return [this, step](const std::string& what) { shot_(std::string(step) + "_" + what + ".png"); };
        };
        say("toppings");
        if (!driver::omelet_play::playStep3(s_, failure, moment("omelet3")))
            return "the end of omelet step 3 (" + failure + ")";
        say("table-ware");
        if (!driver::omelet_play::playStep4(s_, failure, moment("omelet4")))
            return "the end of omelet step 4 (" + failure + ")";
        say("eat");
        if (!driver::omelet_play::playStep5(s_, failure, moment("omelet5"))) return "the photo screen (" + failure + ")";
        s_.advance(1.0);  // the photo spins in
        shot_("omelet_photo_screen.png");
        // Reaching the photo screen is not enough: the run succeeds only if the photo file exists
        // by now, after the second given to the screen above.
        if (!s_.fileExists("RenderedImage.jpg")) return "the dish photo RenderedImage.jpg";
        say("the dish photo is writable/RenderedImage.jpg");
        return {};
    }

private:
    engine::Node* node(const std::string& name) const { return s_.find(name); }
    engine::Vec2 centre(const std::string& name) const { return worldBox(node(name)).center(); }
    void say(const char* what) { std::printf("[%8.3f] demo: %s\n", s_.time(), what); }

    // Each wait in this class goes through here, so missing_ holds the wait that timed out when
    // play() builds its message. A wait that succeeds leaves missing_ as it was.
    bool waitFor(const char* what, const std::function<bool()>& condition, double timeout) {
        if (s_.waitUntil(condition, timeout)) return true;
        missing_ = what;
        return false;
    }

    // The step's hint is up with the touches back and, where named, the tool is ready.
    bool ready(const char* tool = nullptr) {
        // Nodes are looked up again on each check, because a pointer kept from an earlier one
        // could belong to a node that has since been removed. A node that is absent just means not
        // ready yet. With a tool named, its tag must also be 10.
        return waitFor(tool ? tool : "the hint", [this, tool] {
            const auto* bar = dynamic_cast<const engine::Menu*>(node("menuBar"));
            const engine::Node* layer = node(layer_);
            const engine::Node* item = tool ? node(tool) : nullptr;
            return bar && bar->isEnabled() && layer && layer->getNumberOfRunningActions() == 0 &&
                   s_.isShown("hintHand") && (!tool || (item && item->getTag() == 10));
        }, 30.0);
    }

    // The Next button shows with the touches on; half a second more for its firework.
    bool nextShown(double timeout) {
        // Unlike ready(), this does not ask for the layer's actions to be over, only for the
        // button and an enabled menu bar. The caller sets the timeout since the time up to the
        // button differs: 8 seconds after whisking, 5 after plating.
        if (!waitFor("the Next button", [this] {
                const auto* bar = dynamic_cast<const engine::Menu*>(node("menuBar"));
                return s_.isShown("nextButton") && bar && bar->isEnabled();
            }, timeout))
            return false;
        s_.advance(0.5);
        return true;
    }

    bool enter(const char* scene) {
        // Set before the wait, as ready() looks for a node with the same name as the scene.
        // Without it the step's waits would watch the previous screen's layer.
        layer_ = scene;
        return waitFor(scene, [this, scene] {
            return s_.sceneName() == scene && !engine::director().isTransitioning();
        }, 5.0);
    }

    // Drags the tool onto the drop target; the drop counts on the way.
    void carry(const char* tool) { s_.dragBetween(centre(tool), centre("dropTarget"), 0.6); }

    bool pickTheOmelet() {
        layer_ = "LevelSelect";
        if (!waitFor("the dish selection", [this] {
                const auto* bar = dynamic_cast<const engine::Menu*>(node("menuBar"));
                const engine::Node* screen = node("LevelSelect");
                return s_.sceneName() == "LevelSelect" && bar && bar->isEnabled() && screen &&
                       screen->getNumberOfRunningActions() == 0;
            }, 30.0))
            return false;
        // Drag the strip until the omelet's button is in the middle.
        const float middle = s_.visibleSize().width / 2;
        const float y = s_.visibleSize().height * 0.35f;
        // Each pass measures the button afresh and drags by what is left, at most 0.6 of the
        // screen width. With a width of 960 the middle is 480 and the limit 576: a button at x
        // 1200 gives a delta of -720, cut to -576, so the drag runs from 768 to 192. Within 40
        // units of the middle is close enough, and twelve passes bound the loop if the strip does
        // not follow.
        for (int tries = 0; tries < 12; ++tries) {
            const float delta = middle - centre("dishButtons0").x;
            if (std::abs(delta) < 40) break;
            const float step = std::max(-0.6f * middle * 2, std::min(0.6f * middle * 2, delta));
            s_.dragBetween({middle - step / 2, y}, {middle + step / 2, y}, 0.3);
            s_.advance(0.5);
        }
        say("pick the omelet");
        s_.tap(node("dishButtons0"));
        return true;
    }

    bool step1() {
        if (!ready()) return false;
        shot_("omelet1_tray.png");
        // The eggs in the order 3, 1, 2: each taken where no egg before it on the tray lies.
        for (int egg : {3, 1, 2}) {
            // For egg 3 the boxes of eggs 1 and 2 are collected, for egg 1 none. Eggs no longer
            // shown are left out, since they cannot cover anything.
            const engine::Rect box = worldBox(node("trayEggs" + std::to_string(egg)));
            std::vector<engine::Rect> before;
            for (int other = 1; other < egg; ++other)
                if (s_.isShown("trayEggs" + std::to_string(other))) before.push_back(worldBox(node("trayEggs" + std::to_string(other))));
            engine::Vec2 at = box.center();
            // Tries the centre, then two corners 2 units inside the box, and takes the first point
            // outside the collected boxes. If all three are covered, the centre stays.
            for (const engine::Vec2& p : {box.center(), engine::Vec2(box.minX() + 2, box.minY() + 2),
                                          engine::Vec2(box.maxX() - 2, box.minY() + 2)}) {
                bool free = true;
                for (const engine::Rect& other : before) free = free && !other.containsPoint(p);
                if (free) {
                    at = p;
                    break;
                }
            }
            say("crack an egg");
            s_.dragBetween(at, centre("dropTarget"), 0.6);
            if (!ready()) return false;
        }
        shot_("omelet1_eggs.png");
        for (const char* shaker : {"saltShaker", "pepperShaker"}) {
            if (!ready(shaker)) return false;
            say(shaker);
            carry(shaker);
            s_.advance(1.6);
            shot_(std::string("omelet1_") + shaker + ".png");
        }
        if (!ready("whisk")) return false;
        say("whisk");
        const engine::Vec2 target = centre("dropTarget");
        std::vector<engine::Vec2> strokes{centre("whisk")};
        // Swings the whisk 8 units to either side of the target: after the start at the whisk come
        // 40 points, first -8, then +8 and so on, so each swing after the first is 16 units long.
        // The finger stays down for the whole stroke.
        for (int i = 0; i < 40; ++i) strokes.push_back(target + engine::Vec2(i % 2 ? 8.0f : -8.0f, 0));
        s_.strokeThrough(strokes, 7.0);
        if (!nextShown(8.0)) return false;
        shot_("omelet1_next.png");
        say("next");
        s_.tap(node("nextButton"));
        return true;
    }

    bool step2() {
        if (!ready("knob")) return false;
        shot_("omelet2_pan.png");
        say("light the stove");
        s_.tap(node("knob"));
        // Each spoonful takes two touches, a tap to dip and a drag to the pan, with a wait between
        // them because the spoon must be ready again before it can be carried. Only the first is
        // photographed.
        for (int spoonful = 0; spoonful < 2; ++spoonful) {
            if (!ready("spoon")) return false;
            say("oil");
            s_.tap(node("spoon"));  // dips it
            if (!ready("spoon")) return false;
            carry("spoon");
            if (spoonful == 0) {
                s_.advance(1.5);
                shot_("omelet2_oil.png");
            }
        }
        if (!ready("butterPlate")) return false;
        say("butter");
        carry("butterPlate");
        if (!ready("mixingBowl")) return false;
        say("pour the eggs");
        carry("mixingBowl");
        // The two pictures fall 3 and 13 seconds after the pour. The wait for the knob then allows
        // up to 30 more seconds for the cooking to end.
        s_.advance(3.0);
        shot_("omelet2_pour.png");
        s_.advance(10.0);
        shot_("omelet2_cooking.png");
        if (!ready("knob")) return false;
        say("put the flame out");
        s_.tap(node("knob"));
        if (!ready("spatula")) return false;
        say("plate the omelet");
        s_.tap(node("spatula"));  // scoops it
        if (!ready("spatula")) return false;
        carry("spatula");
        if (!nextShown(5.0)) return false;
        shot_("omelet2_next.png");
        say("next");
        s_.tap(node("nextButton"));
        return true;
    }

    driver::Session& s_;
    const std::function<void(const std::string&)>& shot_;
    // Set on entering a screen and read by ready(); it must name a node of the running scene or
    // ready() times out.
    std::string layer_;
    std::string missing_;
};

}  // namespace

// The player object is a temporary that ends with this call, so its references to the arguments
// stay valid throughout.
std::string playOmeletDemo(driver::Session& session, const std::function<void(const std::string&)>& shot) {
    return OmeletDemo(session, shot).play();
}

}  // namespace runner
