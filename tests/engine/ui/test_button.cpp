/*
 * Sends touches to buttons placed in a scene and checks who reacts: the button, another button it
 * overlaps, or a layer below. Clicks are logged as button tags, and the layer's events as letters,
 * "b" for began and "e" for ended. press, moveTo, release and cancel queue input that the next
 * frame delivers, so a frame has to run before their effect is checked; tap needs no extra frame.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "touch_fixture.h"

using namespace engine;

namespace {

using Heard = std::vector<std::string>;
using Clicks = std::vector<int>;

class ButtonTest : public TouchFixture {};

TEST_F(ButtonTest, ClicksOnlyWithBothSwitchesOnAndOtherwiseLetsTheTapThrough) {
    struct Case {
        bool enabled, touchEnabled;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << ", touch enabled " << c.touchEnabled);
        // Each case starts from an empty scene, so that a button or listener of the previous case
        // cannot take the tap.
        scene()->removeAllChildren();
        auto below = Layer::create();
        scene()->addChild(below);
        Heard heard;
        listenOn(below.get(), heard);
        Clicks clicks;
        ButtonPtr button = addButton(scene(), {300, 300}, 80, 40, 5, clicks);
        button->setEnabled(c.enabled);
        button->setTouchEnabled(c.touchEnabled);

        tap({300, 300});
        const bool live = c.enabled && c.touchEnabled;
        // The braces matter: Clicks{5} holds the one tag 5, whereas Clicks(5) would be five zeros.
        EXPECT_EQ(clicks, live ? Clicks{5} : Clicks{});
        EXPECT_EQ(heard, live ? Heard{} : (Heard{"b", "e"}));  // a live button swallows the tap
    }
}

TEST_F(ButtonTest, SwitchedOffWhilePressedDoesNotClickOnRelease) {
    Clicks clicks;
    ButtonPtr button = addButton(scene(), {300, 300}, 80, 40, 5, clicks);
    press({300, 300});
    // The press has to reach the button while it is still enabled. Without this frame the button
    // would already be off when the press arrives, and no press would be interrupted.
    frames(1);
    button->setEnabled(false);
    release({300, 300});
    frames(1);
    button->setEnabled(true);
    tap({300, 300});  // the switch-off left no press behind
    EXPECT_EQ(clicks, Clicks{5});
}

TEST_F(ButtonTest, ClicksOnReleaseInsideAndZoomsOnlyWhileTheFingerIsOnIt) {
    Clicks clicks;
    ButtonPtr button = addButton(scene(), {300, 300}, 80, 40, 5, clicks);
    button->setScale(0.5f);
    button->setPressZoom(0.1f);  // the 80 x 40 picture covers 280..320 x 290..310 at rest

    press({300, 300});
    frames(1);
    EXPECT_TRUE(button->isPressed());
    // The zoom multiplies the button's own scale: 0.5 * (1 + 0.1) = 0.55, not 0.5 + 0.1 = 0.6.
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.55f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 0.55f);
    moveTo({400, 300});
    frames(1);
    EXPECT_FALSE(button->isPressed());
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.5f);
    release({400, 300});
    frames(1);
    EXPECT_TRUE(clicks.empty());  // released outside

    press({300, 300});
    moveTo({400, 300});
    moveTo({310, 300});  // back over the button
    frames(1);
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.55f);
    release({310, 300});
    frames(1);
    EXPECT_EQ(clicks, Clicks{5});
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.5f);
    EXPECT_FALSE(button->isPressed());

    // Zoom 0 leaves the scale alone; a cancelled touch does not click.
    button->setPressZoom(0.0f);
    press({300, 300});
    frames(1);
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.5f);
    cancel({300, 300});
    frames(1);
    EXPECT_EQ(clicks, Clicks{5});
}

TEST_F(ButtonTest, HiddenOrSwitchedOffAncestorsKeepTheButtonFromTakingTheTap) {
    struct Case {
        const char* name;
        std::function<void(Button& outer, Node& plainParent, Button& inner)> arrange;
        Clicks expected;  // the outer button takes what the inner one leaves, when it is live
    };
    // A hidden inner button, or one under a hidden node, leaves the tap to the outer button around
    // it, tag 1. Switching the outer button off blocks the inner one as well, although its own
    // switches stay on, so nothing clicks.
    const std::vector<Case> cases = {
        {"nothing switched off", [](Button&, Node&, Button&) {}, {2}},
        {"hidden button", [](Button&, Node&, Button& inner) { inner.setVisible(false); }, {1}},
        {"hidden plain ancestor", [](Button&, Node& parent, Button&) { parent.setVisible(false); }, {1}},
        {"disabled ancestor button", [](Button& outer, Node&, Button&) { outer.setEnabled(false); }, {}},
        {"touch-disabled ancestor button", [](Button& outer, Node&, Button&) { outer.setTouchEnabled(false); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene()->removeAllChildren();
        Clicks clicks;
        // outer (200 x 200 at 300, 300) > plain node > inner (40 x 40 at outer's centre)
        ButtonPtr outer = addButton(scene(), {300, 300}, 200, 200, 1, clicks);
        auto plain = Node::create();
        outer->addChild(plain);
        ButtonPtr inner = addButton(plain.get(), {100, 100}, 40, 40, 2, clicks);
        c.arrange(*outer, *plain, *inner);

        tap({300, 300});
        EXPECT_EQ(clicks, c.expected);
    }
}

TEST_F(ButtonTest, TouchDisabledBadgePassesTheTapToTheThumbnailUnderIt) {
    Clicks clicks;
    ButtonPtr thumbnail = addButton(scene(), {300, 300}, 100, 100, 101, clicks);
    ButtonPtr badge = addButton(thumbnail.get(), {55, 30}, 30, 30, 900, clicks);
    badge->setLocalZOrder(10);
    badge->setTouchEnabled(false);
    // The thumbnail spans 250..350 on both axes, so its local (55, 30) is world (305, 280), a
    // point inside both the badge and the thumbnail.
    const Vec2 onBadge = thumbnail->convertToWorldSpace({55, 30});

    tap(onBadge);
    EXPECT_EQ(clicks, Clicks{101});

    // A touch-enabled badge would take the tap itself, and swallow it.
    badge->setTouchEnabled(true);
    tap(onBadge);
    EXPECT_EQ(clicks, (Clicks{101, 900}));
}

TEST_F(ButtonTest, ContentSizeIsTheHitAreaAndThePictureStaysCentred) {
    Clicks clicks;
    ButtonPtr button = addButton(scene(), {300, 300}, 40, 40, 5, clicks);
    button->setContentSize({120, 60});  // hit area 240..360 x 270..330
    EXPECT_EQ(button->getPicture()->convertToWorldSpace({20, 20}), Vec2(300, 300));

    // The picture still covers 280..320 on both axes. Of the three taps, (365, 300) is 5 past the
    // right edge of the content rectangle and (300, 335) is 5 past its top, so the first alone
    // clicks.
    tap({355, 325});  // outside the picture, inside the content rectangle
    tap({365, 300});
    tap({300, 335});
    EXPECT_EQ(clicks, Clicks{5});
}

TEST_F(ButtonTest, ClickCallBackMayRemoveTheButton) {
    Clicks clicks;
    ButtonPtr button = addButton(scene(), {300, 300}, 40, 40, 5, clicks);
    button->setPressZoom(0.1f);
    // The call-back removes its own sender. With no other owner left, that could destroy the
    // button in the middle of its release handling, so the button and this call-back must stay
    // alive until the call has returned.
    button->setClickCallback([&clicks](Node* sender) {
        clicks.push_back(sender->getTag());
        sender->removeFromParent();
    });
    button.reset();  // only the scene holds it now

    tap({300, 300});
    // The button is gone by now, so the second tap must add no click.
    tap({300, 300});
    EXPECT_EQ(clicks, Clicks{5});
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

}  // namespace
