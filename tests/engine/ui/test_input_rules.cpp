// The dispatch rules that screens rely on: all-at-once listeners, swallowing menus, menu item
// rules and the input pause during a fade.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/menu.h"
#include "touch_fixture.h"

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

}  // namespace
