// The headless session that tests and the runner drive the game with: its clock, its node
// lookup and its gestures, on scenes made here (the game is not launched).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/event_dispatcher.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/node.h"
#include "engine/trace.h"
#include "tools/driver/registry.h"
#include "tools/driver/session.h"

namespace {

using engine::Vec2;

// Drives a headless session over small scenes made by hand and checks its clock, lookup, gestures,
// event history, host calls and folder. Tests that need a scene create the session first, then
// give the scene to the director, and the gesture tests compare what listen recorded with exact
// points and frames. Time advances in frames of 1/60 second. A gesture such as tap takes design
// points on a 1024 by 768 area, while the recorded points are world points in the visible size.
driver::SessionOptions bare(engine::Size size = {1024, 768}) {
    driver::SessionOptions options;
    options.visibleSize = size;
    options.launch = false;
    return options;
}

// The node goes on top of siblings added before it, so the order of calls in a test decides which
// of several equal names is the top-most.
std::shared_ptr<engine::Node> named(const std::string& name, engine::Node* parent, bool visible = true) {
    auto node = engine::Node::create();
    node->setName(name);
    node->setVisible(visible);
    parent->addChild(node);
    return node;
}

// What a one-by-one listener heard: the world point, the frame and the finger of every event.
struct Heard {
    std::string what;
    Vec2 world;
    std::uint64_t frame;
    int finger;
};

// The result is borrowed: the caller must not delete it, and may read it only while the listener
// exists.
std::vector<Heard>* listen(engine::Node* owner) {
    auto heard = std::make_shared<std::vector<Heard>>();
    auto listener = engine::TouchOneByOneListener::create();
    auto note = [heard](const char* what, engine::Touch* touch) {
        // The frame is read when the event is delivered, so the tests can check the spacing
        // between events.
        heard->push_back({what, touch->getLocation(), engine::director().clock().frame, touch->getId()});
    };
    listener->onTouchBegan = [note](engine::Touch* t) {
        note("began", t);
        // Claims the touch, so the later events of the same finger come to this listener.
        return true;
    };
    listener->onTouchMoved = [note](engine::Touch* t) { note("moved", t); };
    listener->onTouchEnded = [note](engine::Touch* t) { note("ended", t); };
    listener->onTouchCancelled = [note](engine::Touch* t) { note("cancelled", t); };
    engine::director().eventDispatcher().addListener(listener, owner);
    // Kept alive by the listener's closures.
    return heard.get();
}

TEST(SessionClock, AdvancesWholeFramesAndWaitsWithinItsTimeout) {
    driver::Session session(bare());
    engine::director().runWithScene(engine::Scene::create());
    session.advance(0.25);
    // 0.25 seconds at 60 frames per second are 15 frames.
    EXPECT_EQ(session.frameCount(), 15u);
    session.advance(0.02);  // 1.2 frames round to one
    EXPECT_EQ(session.frameCount(), 16u);

    const std::uint64_t start = session.frameCount();
    // The condition holds on one exact frame only, so the wait must test it after each frame and
    // stop there; a wait that looked less often could miss it.
    EXPECT_TRUE(session.waitUntil([&] { return session.frameCount() == start + 3; }, 1.0));
    EXPECT_EQ(session.frameCount(), start + 3);
    EXPECT_FALSE(session.waitUntil([] { return false; }, 0.5));
    // A wait that fails uses up its whole timeout: 0.5 seconds are 30 frames.
    EXPECT_EQ(session.frameCount(), start + 3 + 30);
}

TEST(SessionLookup, FindsByPathAndPrefersTheTopMostVisibleMatch) {
    driver::Session session(bare());
    auto scene = engine::Scene::create();
    engine::director().runWithScene(scene);
    // Two nodes named "panel": only the lower one holds "note".
    auto lowerPanel = named("panel", scene.get());
    auto upperPanel = named("panel", scene.get());
    auto note = named("note", lowerPanel.get());
    // "item" three times: the top-most is hidden, the middle one is lifted by global z.
    auto lifted = named("item", scene.get());
    // Global z counts before the order in the tree: without it, the item inside the later panel
    // would lie higher.
    lifted->setGlobalZOrder(5);
    auto plain = named("item", upperPanel.get());
    auto hiddenTop = named("item", scene.get(), false);
    hiddenTop->setGlobalZOrder(9);
    // "ghost" twice, both hidden.
    auto ghostLow = named("ghost", scene.get(), false);
    auto ghostHigh = named("ghost", scene.get(), false);
    // Visible itself, but under a hidden parent.
    auto veiled = named("veiled", ghostHigh.get());

    // The top-most panel has no note, so the search must go on to the lower panel instead of
    // giving up at the first match for the first name.
    EXPECT_EQ(session.find("panel/note"), note.get());
    // Empty parts of a path, from a leading or a doubled slash, are skipped.
    EXPECT_EQ(session.find("/panel//note"), note.get());
    EXPECT_EQ(session.find("item"), lifted.get());
    // The lifted item is a sibling of the panels and not inside one, so only the plain item fits
    // this path.
    EXPECT_EQ(session.find("panel/item"), plain.get());
    // When no match is visible, the top-most hidden one is returned, so a result does not mean
    // that the node is shown.
    EXPECT_EQ(session.find("ghost"), ghostHigh.get());
    // The names go from ancestor to descendant, and the panel is not below the note.
    EXPECT_EQ(session.find("note/panel"), nullptr);
    EXPECT_EQ(session.find("missing"), nullptr);
    EXPECT_EQ(session.find(""), nullptr);
    EXPECT_TRUE(session.isShown("panel/note"));
    // The node's own flag says visible; the hidden parent decides.
    EXPECT_FALSE(session.isShown("veiled"));
}

TEST(SessionInput, TapOnADesignPointArrivesScaledAndFramesApart) {
    driver::Session session(bare({1280, 720}));
    auto scene = engine::Scene::create();
    engine::director().runWithScene(scene);
    const std::vector<Heard>* heard = listen(scene.get());

    session.tap(Vec2(512, 192));
    ASSERT_EQ(heard->size(), 2u);
    EXPECT_EQ((*heard)[0].what, "began");
    EXPECT_EQ((*heard)[1].what, "ended");
    for (const Heard& h : *heard) {
        // Each axis has its own factor: 512 * 1280 / 1024 = 640, and 192 * 720 / 768 = 180.
        EXPECT_FLOAT_EQ(h.world.x, 640.0f);
        EXPECT_FLOAT_EQ(h.world.y, 180.0f);
    }
    EXPECT_EQ((*heard)[1].frame, (*heard)[0].frame + 1);
    EXPECT_EQ(session.frameCount(), 2u);
}

TEST(SessionInput, DragMovesEveryFrameFromNodeCentreToTarget) {
    // The visible width is twice the design width and the height is the same, so design x doubles
    // and y stays.
    driver::Session session(bare({2048, 768}));
    auto scene = engine::Scene::create();
    engine::director().runWithScene(scene);
    // A node inside a scaled, moved parent: its centre is found in world space.
    auto parent = named("parent", scene.get());
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    auto tool = named("tool", parent.get());
    tool->setContentSize({20, 10});
    tool->setAnchorPoint({0.5f, 0.5f});
    tool->setPosition(30, 40);
    const std::vector<Heard>* heard = listen(scene.get());

    session.drag(tool.get(), Vec2(180, 130), 0.1);  // design (180, 130) is world (360, 130); 6 moves
    // One press, six moves for 0.1 seconds at 60 frames per second, and one lift.
    ASSERT_EQ(heard->size(), 8u);
    EXPECT_EQ(heard->front().what, "began");
    // The anchor is in the middle, so the centre lies at the node's position: 100 + 2 * 30 = 160
    // and 50 + 2 * 40 = 130.
    EXPECT_FLOAT_EQ(heard->front().world.x, 160.0f);
    EXPECT_FLOAT_EQ(heard->front().world.y, 130.0f);
    for (std::size_t i = 1; i <= 6; ++i) {
        EXPECT_EQ((*heard)[i].what, "moved");
        EXPECT_EQ((*heard)[i].frame, heard->front().frame + i);
        // The 200 points are split evenly over six moves; the third, for example, is at 160 + 100
        // = 260.
        EXPECT_NEAR((*heard)[i].world.x, 160.0f + 200.0f * i / 6, 1e-3);
    }
    EXPECT_EQ(heard->back().what, "ended");
    EXPECT_FLOAT_EQ(heard->back().world.x, 360.0f);
}

TEST(SessionInput, StrokeTravelsThePolylineAtEvenSpeed) {
    driver::Session session(bare());
    auto scene = engine::Scene::create();
    engine::director().runWithScene(scene);
    const std::vector<Heard>* heard = listen(scene.get());

    // An L of 100 + 100 points in 4 frames: 50 points per frame, turning the corner at frame 2.
    session.strokeThrough({{0, 0}, {100, 0}, {100, 100}}, 4.0 / 60);
    ASSERT_EQ(heard->size(), 6u);
    // The end point appears twice: once for the fourth move and once for the lift, which does not
    // travel.
    const Vec2 expected[] = {{0, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}, {100, 100}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR((*heard)[i].world.x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR((*heard)[i].world.y, expected[i].y, 1e-3) << i;
    }
}

TEST(SessionInput, FingersGoDownMoveAndLiftEachByItsNumber) {
    driver::Session session(bare());
    auto scene = engine::Scene::create();
    engine::director().runWithScene(scene);
    const std::vector<Heard>* heard = listen(scene.get());

    ASSERT_TRUE(session.touchDown(0, {100, 100}));
    EXPECT_FALSE(session.touchDown(0, {1, 1}));  // already down
    ASSERT_TRUE(session.touchDown(1, {500, 500}));
    // Fingers 0 and 1 are down, so 2 is the lowest free number, and the tap below must use it and
    // release it again.
    EXPECT_EQ(session.freeFinger(), 2);
    session.tapAt({300, 300});                    // the lowest free finger
    // From x 100 to 160 in three frames is 20 points a frame, so the moves arrive at 120, 140 and
    // 160.
    ASSERT_TRUE(session.touchMoveTo(0, {160, 100}, 3.0 / 60));
    ASSERT_TRUE(session.touchCancel(1));
    ASSERT_TRUE(session.touchUp(0));
    EXPECT_FALSE(session.touchUp(0));             // not down any more
    // The cancel has already taken finger 1 off the screen, so there is nothing to move.
    EXPECT_FALSE(session.touchMoveTo(1, {0, 0}, 0.1));

    // The three refused calls have no entry here. The one between the first two presses also uses
    // no frame, as the check on frame numbers below shows.
    const std::vector<std::pair<std::string, int>> expected = {
        {"began", 0}, {"began", 1}, {"began", 2}, {"ended", 2}, {"moved", 0},
        {"moved", 0}, {"moved", 0}, {"cancelled", 1}, {"ended", 0}};
    ASSERT_EQ(heard->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*heard)[i].what, expected[i].first) << i;
        EXPECT_EQ((*heard)[i].finger, expected[i].second) << i;
        if (i > 0) {
            EXPECT_EQ((*heard)[i].frame, (*heard)[i - 1].frame + 1) << i;  // one frame each
        }
    }
    // The moves go in a straight line, the last at the point; the finger ends where it is.
    EXPECT_FLOAT_EQ((*heard)[4].world.x, 120.0f);
    EXPECT_FLOAT_EQ((*heard)[6].world.x, 160.0f);
    EXPECT_FLOAT_EQ((*heard)[8].world.x, 160.0f);
    // A cancelled finger reports the point where it last was.
    EXPECT_FLOAT_EQ((*heard)[7].world.x, 500.0f);
}

// A node clipping its children to its own content, like a scroll view's window.
class Window : public engine::Node {
public:
    bool getClippingRect(engine::Rect& rect) const override {
        // The rectangle is in the node's own coordinates and starts at zero; the node's position
        // does not belong in it.
        rect = {0, 0, getContentSize().width, getContentSize().height};
        return true;
    }
};

TEST(SessionLookup, TouchProblemSaysWhatKeepsAFingerFromTheNode) {
    driver::Session session(bare());
    auto scene = engine::Scene::create();
    engine::director().runWithScene(scene);
    auto box = [&](const std::string& name, engine::Node* parent, Vec2 at, engine::Size size = {100, 100}) {
        auto node = named(name, parent);
        node->setContentSize(size);
        node->setPosition(at);
        return node;
    };
    auto free = box("free", scene.get(), {0, 0});
    // It lies exactly over the node before it, but a hidden node does not cover anything.
    auto shut = box("shut", scene.get(), {0, 0});
    shut->setVisible(false);
    auto inside = box("inside", shut.get(), {0, 0});
    auto window = engine::makeNode<Window>();
    window->setName("window");
    window->setContentSize({100, 100});
    window->setPosition(300, 0);
    scene->addChild(window);
    // In world space it spans x 350 to 450 while the window shows 300 to 400, so a touch at 360
    // reaches it and one at 420 is clipped.
    auto listed = box("listed", window.get(), {50, 0});  // half outside the window
    auto under = box("under", scene.get(), {600, 0});
    auto item = engine::makeNode<engine::MenuItem>();
    item->setName("item");
    item->setContentSize({50, 50});
    // The menu is added after the node at the same place and so lies above it. Its item covers
    // only the 50 by 50 corner of that node: (625, 25) is covered, (690, 90) is free.
    auto menu = engine::Menu::create({item});
    menu->setName("menu");
    menu->setPosition(600, 0);
    scene->addChild(menu);
    auto onTop = box("onTop", under.get(), {0, 0});  // a child of the covered node: not in the way
    session.frames(1);

    const struct {
        engine::Node* node;
        Vec2 world;
        std::string problem;
    } cases[] = {
        {free.get(), {50, 50}, ""},
        {free.get(), {-1, 50}, "the point is off the screen"},
        {shut.get(), {50, 50}, "it is hidden"},
        {inside.get(), {50, 50}, "it is hidden: 'shut' above it is hidden"},
        {listed.get(), {360, 50}, ""},
        {listed.get(), {420, 50}, "it is clipped there by 'window'"},
        {under.get(), {625, 25}, "it is covered there by 'item'"},
        {under.get(), {690, 90}, ""},
        {onTop.get(), {690, 90}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(session.touchProblem(c.node, c.world), c.problem) << c.node->getName() << " at " << c.world.x;
    // A disabled item takes no touches, so it no longer counts as cover although it is still
    // visible.
    item->setEnabled(false);
    EXPECT_EQ(session.touchProblem(under.get(), {625, 25}), "");
}

TEST(SessionEvents, KeepOnlyTheLastOfEachCategory) {
    driver::SessionOptions options = bare();
    // The limit is counted for each category: six sounds leave the last three, and the single host
    // event is not pushed out by them.
    options.keptPerCategory = 3;
    std::vector<std::string> observed;
    options.onEvent = [&](const driver::Event& event) { observed.push_back(event.text); };
    driver::Session session(options);
    for (int i = 0; i < 5; ++i) engine::trace("sound", "s" + std::to_string(i));
    engine::trace("host", "h0");
    engine::trace("sound", "s5");
    for (int i = 0; i < 4; ++i) engine::log("line %d", i);

    EXPECT_EQ(session.texts("sound"), (std::vector<std::string>{"s3", "s4", "s5"}));
    std::vector<std::string> order;
    for (const driver::Event& event : session.events())
        if (event.category != "log") order.push_back(event.text);
    EXPECT_EQ(order, (std::vector<std::string>{"s3", "s4", "h0", "s5"}));
    EXPECT_EQ(session.logLines(), (std::vector<std::string>{"line 1", "line 2", "line 3"}));
    // Five sounds, one host event, one more sound and four log lines make 11, although far fewer
    // are kept.
    EXPECT_EQ(observed.size(), 11u);  // the observer sees every one
}

TEST(SessionClock, NoGameTimePassesInTheBackgroundUnlessAskedFor) {
    driver::Session session;  // the game, with its background hook
    // In the foreground the call is refused and runs no frames; the count of 0 below covers this
    // as well.
    EXPECT_FALSE(session.advanceInBackground(1.0));
    session.background();
    EXPECT_TRUE(session.inBackground());
    session.advance(1.0);
    EXPECT_EQ(session.frameCount(), 0u);
    EXPECT_TRUE(session.advanceInBackground(0.5));
    // Half a second is 30 frames, and the ordinary advance before it added none.
    EXPECT_EQ(session.frameCount(), 30u);
    session.advance(1.0);  // still away
    EXPECT_EQ(session.frameCount(), 30u);
    session.foreground();
    EXPECT_FALSE(session.inBackground());
    session.advance(0.5);
    // 30 frames ran in the background on request and 30 more after the return.
    EXPECT_EQ(session.frameCount(), 60u);
}

TEST(SessionEvents, CarryTheSimulatedTime) {
    driver::Session session(bare());
    auto first = engine::Scene::create();
    first->setName("First");
    engine::director().runWithScene(first);
    // 12.35 seconds are exactly 741 frames, so the time needs no rounding.
    session.advance(12.35);
    auto second = engine::Scene::create();
    second->setName("Second");
    engine::director().replaceScene(second);
    session.frames(1);

    std::vector<std::string> lines;
    for (const std::string& line : session.eventLog()) {
        if (line.find("] scene ") != std::string::npos) lines.push_back(line);
    }
    // The second stamp is the time before the frame that brings the new scene in; one frame later
    // it would read 12.367.
    EXPECT_EQ(lines, (std::vector<std::string>{"[   0.000] scene First", "[  12.350] scene Second"}));
}

TEST(SessionHost, EveryNativeCallIsReachableByNameAndLandsOnTheNextFrame) {
    const std::vector<std::string> names = {"myCppFunction", "myInternetMessage", "AvailAd",
                                            "NotAvailAd",    "ShowBannerAd",      "HideBannerAd",
                                            "initGameViaNative", "endGame"};
    for (const std::string& name : names) EXPECT_EQ(driver::hostNativeCalls().count(name), 1u) << name;
    // Together with the check of every name, the equal size means that the table has no further
    // entries.
    EXPECT_EQ(driver::hostNativeCalls().size(), names.size());

    driver::Session session(bare());
    engine::director().runWithScene(engine::Scene::create());
    // Set to false first, so that the true below can only come from the call.
    gameState.isAvail = false;
    ASSERT_TRUE(session.host("AvailAd"));
    EXPECT_TRUE(gameState.isAvail);
    ASSERT_TRUE(session.host("NotAvailAd"));
    EXPECT_FALSE(gameState.isAvail);
    EXPECT_FALSE(session.host("noSuchCall"));
}

TEST(SessionFolder, IsFreshAndGoesAwayUnlessKept) {
    std::string removed, kept;
    {
        // The inner block ends the session, so its clean-up has run before the folder is looked
        // for.
        driver::Session session(bare());
        removed = session.writablePath();
        EXPECT_TRUE(std::filesystem::is_directory(removed));
        for (const auto& entry : std::filesystem::directory_iterator(removed)) {
            // rfind with position 0 tests for a prefix: the store file and files whose names begin
            // with its name are allowed, and nothing else.
            EXPECT_EQ(entry.path().filename().string().rfind(engine::kStoreFileName, 0), 0u) << entry.path();
        }
    }
    {
        driver::SessionOptions options = bare();
        options.keepWritable = true;
        driver::Session session(options);
        kept = session.writablePath();
    }
    EXPECT_NE(removed, kept);
    EXPECT_FALSE(std::filesystem::exists(removed));
    EXPECT_TRUE(std::filesystem::is_directory(kept));
    // The session leaves a kept folder behind, so the test removes it.
    std::filesystem::remove_all(kept);
}

}  // namespace
