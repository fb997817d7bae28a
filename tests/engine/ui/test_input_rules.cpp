// The dispatch rules that screens rely on: all-at-once listeners, swallowing menus, menu item
// rules and the input pause during a fade.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/menu.h"
#include "touch_fixture.h"
#include "trace_capture.h"

using namespace engine;

namespace {

using Heard = std::vector<std::string>;

class InputRulesTest : public TouchFixture {
protected:
    // A menu item of w x h at `position` in `menu`; its presses append its tag to `fired`.
    static MenuItemPtr addItem(Menu* menu, Vec2 position, int tag, std::vector<int>& fired, int w = 60, int h = 40) {
        auto item = MenuItemImage::create(whiteSprite(w, h), nullptr,
                                          [&fired](Node* sender) { fired.push_back(sender->getTag()); });
        item->setTag(tag);
        item->setPosition(position);
        menu->addItem(item);
        return item;
    }
};

TEST_F(InputRulesTest, DisabledAllAtOnceListenerHearsNothingAndReEnabledMidTouchHearsTheRest) {
    auto layer = Layer::create();
    scene()->addChild(layer);
    Heard heard;
    auto listener = listenOn(layer.get(), heard);

    // Switched off after the began: the rest of that touch, its end included, is lost.
    press({100, 100});
    frames(1);
    listener->setEnabled(false);
    moveTo({110, 100});
    release({110, 100});
    frames(1);
    EXPECT_EQ(heard, (Heard{"b"}));

    // Began while off, switched on mid-touch: the later move and the end arrive.
    press({200, 200}, 2);
    frames(1);
    listener->setEnabled(true);
    moveTo({210, 200}, 2);
    release({210, 200}, 2);
    frames(1);
    EXPECT_EQ(heard, (Heard{"b", "m", "e"}));

    // A cancelled touch arrives as an end.
    press({300, 300}, 3);
    cancel({300, 300}, 3);
    frames(1);
    EXPECT_EQ(heard, (Heard{"b", "m", "e", "b", "e"}));
}

// The serving order is worked out once and kept, yet what a listener changes in the tree
// counts from the next event of the same frame: a node lifted above another, a listener added
// on top, a node taken away.
TEST_F(InputRulesTest, ServingOrderFollowsTheTreeFromOneEventToTheNextInOneFrame) {
    Heard heard;
    auto low = Node::create();
    auto high = Node::create();
    auto top = Node::create();
    scene()->addChild(low, 0);
    scene()->addChild(high, 1);
    auto hear = [&heard](const char* who, std::function<void(int touch)> then) {
        auto listener = TouchAllAtOnceListener::create();
        listener->onTouchesBegan = [&heard, who, then](const Touches& touches) {
            heard.push_back(std::string(who) + std::to_string(touches.front()->getId()));
            if (then) then(touches.front()->getId());
        };
        return listener;
    };
    input().addListener(hear("low", [&](int touch) {
                            if (touch == 1) low->setLocalZOrder(2);  // lifted above `high`
                            if (touch == 2) {
                                scene()->addChild(top, 5);
                                input().addListener(hear("top", nullptr), top.get());
                            }
                        }),
                        low.get());
    input().addListener(hear("high", [&](int touch) {
                            if (touch == 3) high->removeFromParent();
                        }),
                        high.get());
    for (int touch = 1; touch <= 4; ++touch) press({100, 100}, touch);
    frames(1);
    EXPECT_EQ(heard, (Heard{"high1", "low1", "low2", "high2", "top3", "low3", "high3", "top4", "low4"}));
}

TEST_F(InputRulesTest, SwallowingMenuHidesTheTouchFromTheLayerBelowButNotFromAnAllAtOnceListenerAbove) {
    auto below = Layer::create();
    auto menu = Menu::create();
    auto above = Layer::create();
    scene()->addChild(below, 0);
    scene()->addChild(menu, 1);
    scene()->addChild(above, 2);
    Heard heardBelow, heardAbove;
    listenOn(below.get(), heardBelow);
    listenOn(above.get(), heardAbove);
    std::vector<int> fired;
    addItem(menu.get(), {100, 100}, 7, fired);

    press({100, 100});
    moveTo({105, 100});
    release({105, 100});
    frames(1);
    EXPECT_EQ(fired, (std::vector<int>{7}));
    EXPECT_TRUE(heardBelow.empty());
    EXPECT_EQ(heardAbove, (Heard{"b", "m", "e"}));

    // Away from the item the menu claims nothing: both layers hear the touch.
    tap({500, 500});
    EXPECT_EQ(heardBelow, (Heard{"b", "e"}));
    EXPECT_EQ(heardAbove, (Heard{"b", "m", "e", "b", "e"}));
}

struct MenuCase {
    const char* name;
    std::function<void(Menu& menu, MenuItem& item, Node& holder)> arrange;
    std::vector<Vec2> path;  // moves after the press on the item's centre (100, 100); released at the last
    bool fires;
    bool layerBelowHears;  // the menu did not claim the touch
};

TEST_F(InputRulesTest, MenuPassesAPressOnlyToALiveItemOfALiveMenuOnReleaseInsideIt) {
    const std::vector<MenuCase> cases = {
        {"live item", [](Menu&, MenuItem&, Node&) {}, {{110, 105}}, true, false},
        {"disabled menu", [](Menu& m, MenuItem&, Node&) { m.setEnabled(false); }, {{100, 100}}, false, true},
        {"hidden item", [](Menu&, MenuItem& i, Node&) { i.setVisible(false); }, {{100, 100}}, false, true},
        {"disabled item", [](Menu&, MenuItem& i, Node&) { i.setEnabled(false); }, {{100, 100}}, false, true},
        {"hidden ancestor of the menu", [](Menu&, MenuItem&, Node& h) { h.setVisible(false); }, {{100, 100}},
         false, true},
        {"release outside the item", [](Menu&, MenuItem&, Node&) {}, {{200, 100}}, false, false},
        {"out and back onto the item", [](Menu&, MenuItem&, Node&) {}, {{200, 100}, {105, 100}}, true, false},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene()->removeAllChildren();
        auto below = Layer::create();
        auto holder = Node::create();
        auto menu = Menu::create();
        scene()->addChild(below);
        scene()->addChild(holder);
        holder->addChild(menu);
        Heard heard;
        listenOn(below.get(), heard);
        std::vector<int> fired;
        MenuItemPtr item = addItem(menu.get(), {100, 100}, 1, fired);
        c.arrange(*menu, *item, *holder);

        press({100, 100});
        for (const Vec2& p : c.path) moveTo(p);
        release(c.path.back());
        frames(1);
        EXPECT_EQ(fired.size(), c.fires ? 1u : 0u);
        EXPECT_EQ(!heard.empty(), c.layerBelowHears);
    }
}

TEST_F(InputRulesTest, OfTwoItemsAtOnePointTheVisibleOneTakesThePress) {
    auto menu = Menu::create();
    scene()->addChild(menu);
    std::vector<int> fired;
    MenuItemPtr under = addItem(menu.get(), {100, 100}, 1, fired);
    MenuItemPtr over = addItem(menu.get(), {100, 100}, 2, fired);

    over->setVisible(false);
    tap({100, 100});
    over->setVisible(true);
    under->setVisible(false);
    tap({100, 100});
    under->setVisible(true);
    tap({100, 100});  // both visible: the one on top
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 2}));
}

TEST_F(InputRulesTest, NoInputReachesTheIncomingSceneDuringAQuarterSecondFade) {
    auto next = Scene::create();
    auto layer = Layer::create();
    next->addChild(layer);
    Heard heard;
    listenOn(layer.get(), heard);
    std::vector<int> clicks;
    addButton(next.get(), {600, 600}, 50, 50, 3, clicks);

    director().replaceSceneWithFade(next, 0.25f);
    // One tap on the button and one on the layer in each of the 15 frames of the fade.
    int firstHeard = 0, firstClick = 0;
    for (int frame = 1; frame <= 15; ++frame) {
        press({600, 600}, 1);
        release({600, 600}, 1);
        press({100, 100}, 2);
        release({100, 100}, 2);
        frames(1);
        if (!firstHeard && !heard.empty()) firstHeard = frame;
        if (!firstClick && !clicks.empty()) firstClick = frame;
    }
    EXPECT_EQ(firstHeard, 15);
    EXPECT_EQ(firstClick, 15);
    EXPECT_EQ(heard, (Heard{"b", "e"}));
    EXPECT_EQ(clicks, (std::vector<int>{3}));
}

// What a one-by-one listener that claims every touch hears: "id what x", a move with the x it
// came from ("1 m 100>300").
class InputBoundsTest : public InputRulesTest {
protected:
    void SetUp() override {
        InputRulesTest::SetUp();
        auto listener = TouchOneByOneListener::create();
        auto note = [this](Touch* touch, const char* what) {
            std::string line = std::to_string(touch->getId()) + " " + what + " ";
            if (std::string(what) == "m") line += std::to_string(int(touch->getPreviousLocation().x)) + ">";
            heard.push_back(line + std::to_string(int(touch->getLocation().x)));
        };
        listener->onTouchBegan = [note](Touch* touch) {
            note(touch, "b");
            return true;
        };
        listener->onTouchMoved = [note](Touch* touch) { note(touch, "m"); };
        listener->onTouchEnded = [note](Touch* touch) { note(touch, "e"); };
        listener->onTouchCancelled = [note](Touch* touch) { note(touch, "c"); };
        holder = Node::create();
        scene()->addChild(holder);
        input().addListener(listener, holder.get());
    }
    NodePtr holder;
    Heard heard;
};

TEST_F(InputBoundsTest, InputQueuedWhileNoFrameRunsKeepsOneMovePerFingerAndEveryBeganAndEndInOrder) {
    press({100, 100}, 1);
    frames(1);
    director().stopAnimation();  // in the background: frames do nothing, input waits
    for (int i = 0; i < 200000; ++i) moveTo({float(101 + i % 500), 100}, 1);
    press({50, 200}, 2);
    for (int x = 51; x <= 60; ++x) moveTo({float(x), 200}, 2);
    moveTo({300, 100}, 1);  // finger 1's last position since its move queued first
    release({310, 100}, 1);
    press({400, 100}, 1);
    moveTo({420, 100}, 1);
    moveTo({430, 100}, 1);
    cancel({70, 200}, 2);
    frames(3);
    EXPECT_EQ(input().queuedCount(), 7u);
    EXPECT_EQ(heard, (Heard{"1 b 100"}));

    director().startAnimation();
    frames(1);
    EXPECT_EQ(heard, (Heard{"1 b 100", "1 m 100>300", "2 b 50", "2 m 50>60", "1 e 310", "1 b 400", "1 m 400>430",
                            "2 c 70"}));
    EXPECT_EQ(input().queuedCount(), 0u);
}

TEST_F(InputBoundsTest, ATouchPastTenFingersDownIsDroppedWithOneLogLine) {
    TraceCapture capture;
    const int fingers = int(EventDispatcher::kMostFingersDown);
    for (int id = 0; id < fingers + 2; ++id) press({float(id), 100}, id);
    frames(1);
    for (int id = 0; id < fingers + 2; ++id) moveTo({float(id + 100), 100}, id);
    release({100, 100}, 0);
    frames(1);
    press({111, 100}, fingers + 1);  // a finger came up: the next touch is heard
    frames(1);
    for (int id = 1; id < fingers + 2; ++id) release({float(id + 100), 100}, id);
    frames(1);

    Heard expected;
    for (int id = 0; id < fingers; ++id) expected.push_back(std::to_string(id) + " b " + std::to_string(id));
    for (int id = 0; id < fingers; ++id)
        expected.push_back(std::to_string(id) + " m " + std::to_string(id) + ">" + std::to_string(id + 100));
    expected.push_back("0 e 100");
    expected.push_back(std::to_string(fingers + 1) + " b 111");
    for (int id = 1; id < fingers; ++id) expected.push_back(std::to_string(id) + " e " + std::to_string(id + 100));
    expected.push_back(std::to_string(fingers + 1) + " e " + std::to_string(fingers + 101));
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(capture.logLines(), (std::vector<std::string>{"Input: touch 10 is dropped: 10 fingers are down already",
                                                            "Input: touch 11 is dropped: 10 fingers are down already"}));
    EXPECT_EQ(input().activeTouch(fingers), nullptr);
}

}  // namespace
