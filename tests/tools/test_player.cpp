// The runner's player: each command and check kind as a tiny script against a small scene
// made here (the game is not launched), with the failure messages it prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/startup.h"
#include "engine/action.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/event_dispatcher.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/system_services.h"
#include "engine/trace.h"
#include "tools/driver/session.h"
#include "tools/runner/player.h"

#include "temp_folder.h"

namespace {

using engine::Vec2;

// Fixture for scripts played in-process. SetUp opens a session without the launch and runs a
// hand-made scene; run() parses a script, plays it and returns the printed text. The tests compare
// that text, the touch and key lines in heard, and the session clock. Session, scene, events and
// heard carry over between run() calls within a test, while the player and its printed text are
// new for each call.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver::SessionOptions options;
        options.launch = false;
        options.visibleSize = {1280, 720};
        // The callback fills the same events object that run() hands to the player, so a later
        // script can still see what an earlier one caused.
        options.onEvent = [this](const driver::Event& event) { events.observe(event); };
        session = std::make_unique<driver::Session>(options);
        gameStartup();  // the application and its background hook, without the launch
        scene = engine::Scene::create();
        scene->setName("Small");
        engine::director().runWithScene(scene);

        // "pad": 100 x 50 at world (200, 100), doubled, its anchor at its centre.
        pad = engine::Node::create();
        pad->setName("pad");
        pad->setContentSize({100, 50});
        pad->setAnchorPoint({0.5f, 0.5f});
        pad->setPosition(200, 100);
        pad->setScale(2.0f);
        // Tag 7 here and the z order 3 given to addChild below are the values the property checks
        // compare with; the nodes listing prints the tag too.
        pad->setTag(7);
        scene->addChild(pad, 3);
        sprite = engine::Sprite::create("BT_Menu.png");
        sprite->setName("picture");
        // Opacity 128 and rotation 45 are read back by the property checks, which try 255 and 90
        // as the wrong answers.
        sprite->setOpacity(128);
        sprite->setRotation(45);
        // The middle of the 1280 x 720 view, which is also where design point 512,384 lands. The
        // held-finger test expects the touch on this node there.
        sprite->setPosition(640, 360);
        scene->addChild(sprite);
        auto item = engine::makeNode<engine::MenuItem>();
        item->setName("item");
        // The item is off while its menu is left on, so one scene serves both "item disabled" and
        // "menu enabled".
        item->setEnabled(false);
        auto menu = engine::Menu::create({item});
        menu->setName("menu");
        menu->setPosition(1000, 600);
        scene->addChild(menu);
        auto ghost = engine::Node::create();
        ghost->setName("ghost");
        // Hidden and left where it was created: the gesture test expects a refusal that names
        // 0.0,0.0, and the nodes listing expects the word hidden.
        ghost->setVisible(false);
        scene->addChild(ghost);

        auto touches = engine::TouchOneByOneListener::create();
        auto note = [this](const char* what, engine::Touch* touch) {
            const Vec2 at = touch->getLocation();
            // One line per touch event, such as "began 0 200,100": the kind, the finger, then the
            // world point. The casts drop the fraction, so a move to 346.67,186.67 is heard as
            // 346,186.
            heard.push_back(std::string(what) + " " + std::to_string(touch->getId()) + " " +
                            std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
        };
        touches->onTouchBegan = [note](engine::Touch* t) {
            note("began", t);
            // Takes the touch; the gesture tests count on moved, ended and cancelled lines
            // following the began line.
            return true;
        };
        touches->onTouchMoved = [note](engine::Touch* t) { note("moved", t); };
        touches->onTouchEnded = [note](engine::Touch* t) { note("ended", t); };
        touches->onTouchCancelled = [note](engine::Touch* t) { note("cancelled", t); };
        engine::director().eventDispatcher().addListener(touches, scene.get());
        auto keys = engine::KeyboardListener::create();
        // Only the release is recorded, so "key back" adds a single line to heard.
        keys->onKeyReleased = [this](int code) { heard.push_back("key " + std::to_string(code)); };
        engine::director().eventDispatcher().addListener(keys, scene.get());
        // Steps the scene once before a script plays. The clock therefore stands at 1/60 s when a
        // test begins, which is the 0.017 seen in the expected messages, and something due after
        // 0.1 s is stamped 0.117.
        session->frames(1);
    }
    void TearDown() override {
        // The player was built on *session, so it goes before the session does.
        player.reset();
        session.reset();
    }

    // Plays a script (which must parse); what the player printed.
    std::string run(const std::string& script, bool keepGoing = false, bool shots = false) {
        // A parse error is reported as a test failure but does not end the test; the commands that
        // did parse are still played.
        const runner::ParseResult parsed = runner::parseGameScript(script);
        EXPECT_TRUE(parsed.errors.empty()) << (parsed.errors.empty() ? "" : parsed.errors.front());
        runner::PlayerOptions options;
        options.outDir = folder.path();
        options.keepGoing = keepGoing;
        options.shots = shots;
        // A fixed seed, which the monkey test expects in the printed text when its command names
        // none.
        options.seed = 5;
        // Empties the shared stream, so the returned text belongs to this call alone.
        out.str("");
        // Replaces the player of an earlier call. A test that asks player->stopped() must do so
        // before its next run().
        player = std::make_unique<runner::Player>(*session, events, out, options);
        // The whole list is passed to watch before the first command plays; play and finish follow
        // in that order, and the text is read after finish.
        player->watch(parsed.commands);
        player->play(parsed.commands);
        player->finish();
        return out.str();
    }
    // The failure lines printed.
    std::vector<std::string> failures(const std::string& printed) {
        std::vector<std::string> lines;
        std::istringstream in(printed);
        // Matches the word at the very start of a line, so a line that merely mentions FAILED
        // further on is not taken.
        for (std::string line; std::getline(in, line);)
            if (line.rfind("FAILED", 0) == 0) lines.push_back(line);
        return lines;
    }
    // Runs `what` at `seconds` of game time from now.
    void at(double seconds, std::function<void()> what) {
        // Hangs the call on the scene as an action, so it fires in a frame that a script makes
        // pass. Call it before run(); nothing happens until the script lets game time go by.
        scene->runAction(engine::sequence(engine::delayTime(static_cast<float>(seconds)), engine::callFunc(std::move(what))));
    }

    TempFolder folder;
    // Declared before session, whose event callback writes here: members are destroyed in reverse
    // order, so this outlives the session.
    runner::EventWatch events;
    std::unique_ptr<driver::Session> session;
    std::unique_ptr<runner::Player> player;
    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<engine::Node> pad;
    std::shared_ptr<engine::Sprite> sprite;
    // Touch and key lines in the order they reached the scene. run() does not clear them; a test
    // that plays several scripts clears them itself where it compares the whole list.
    std::vector<std::string> heard;
    std::ostringstream out;
};

// An offset after + is in the node's own units, so pad+10,-5 moves 20 right and 10 down from
// 200,100 to 220,90. A pair after @ is a fraction of the box: 0.75,0.5 gives 100 + 0.75 x 200 =
// 250 and 100. A bare pair is a design point: 512 x 1.25 = 640 and 384 x 0.9375 = 360.
TEST_F(PlayerTest, TargetsArePointsOnTheNodeAsItIsDrawn) {
    // pad's box: world (100, 50) to (300, 150); its own units are doubled. Design points scale
    // by 1280 / 1024 and 720 / 768.
    const struct {
        const char* target;
        const char* at;
    } cases[] = {
        {"pad", "200,100"},
        {"pad+10,-5", "220,90"},
        {"pad@0,1", "100,150"},
        {"pad@0.75,0.5", "250,100"},
        {"512,384", "640,360"},
    };
    for (const auto& c : cases) {
        // The cases share one fixture, so the touches of the case before have to go first.
        heard.clear();
        const std::string printed = run(std::string("tap ") + c.target);
        EXPECT_EQ(failures(printed), std::vector<std::string>()) << printed;
        // The list is compared whole: a tap is one began and one ended at the same point, with no
        // move between.
        EXPECT_EQ(heard, (std::vector<std::string>{std::string("began 0 ") + c.at, std::string("ended 0 ") + c.at}))
            << c.target;
    }
}

TEST_F(PlayerTest, DragAndStrokeGoFromTheirTargetThroughThePoints) {
    // 0.05 s is three frames of 1/60 s, hence three moves. Each covers a third of the way from
    // 200,100 to 640,360: 146.67 across and 86.67 up, with the fractions dropped when recorded.
    run("drag pad 512,384 0.05\n");
    EXPECT_EQ(heard, (std::vector<std::string>{"began 0 200,100", "moved 0 346,186", "moved 0 493,273",
                                               "moved 0 640,360", "ended 0 640,360"}));
    heard.clear();
    run("stroke pad@0,0 512,0 2\n");  // 2 s: 120 moves
    // 120 moves plus began and ended. The assertion also keeps front() and back() below from being
    // called on an empty list.
    ASSERT_EQ(heard.size(), 122u);
    EXPECT_EQ(heard.front(), "began 0 100,50");
    EXPECT_EQ(heard.back(), "ended 0 640,0");
}

// Finger 0 goes down on pad and moves in three frames from x 200 to 220. It stays down through the
// check, the key and the other fingers' touches. The tap finds 0 in use and takes 1, while finger
// 3 is named outright. The last cancel names no finger and reaches finger 0, at the point where
// its move left it.
TEST_F(PlayerTest, AFingerHeldThroughChecksAndKeysWhileASecondOnePlays) {
    const std::string printed = run(
        "down pad\n"
        "move pad+10,0 0.05\n"
        "expect visible pad\n"
        "key back\n"
        "tap 0,0\n"  // the lowest free finger
        "down picture finger 3\n"
        "up finger 3\n"
        "cancel\n");
    EXPECT_EQ(failures(printed), std::vector<std::string>()) << printed;
    EXPECT_EQ(heard, (std::vector<std::string>{"began 0 200,100", "moved 0 206,100", "moved 0 213,100",
                                               "moved 0 220,100", "key 6", "began 1 0,0", "ended 1 0,0",
                                               "began 3 640,360", "ended 3 640,360", "cancelled 0 220,100"}));
}

TEST_F(PlayerTest, AGestureThatCannotPlayFailsWithWhy) {
    const std::string printed = run(
        "tap ghost\n"
        "tap nothing\n"
        "up finger 2\n"
        "move pad finger 1\n"
        "down pad\n"
        "down pad\n",
        true);
    EXPECT_EQ(failures(printed),
              (std::vector<std::string>{"FAILED line 1: tap ghost: cannot touch 'ghost' at 0.0,0.0: it is hidden",
                                        "FAILED line 2: tap nothing: no node 'nothing' in the running scene Small",
                                        "FAILED line 3: up finger 2: finger 2 is not down",
                                        "FAILED line 4: move pad finger 1: finger 1 is not down",
                                        "FAILED line 6: down pad: finger 0 is down already"}));
}

TEST_F(PlayerTest, StopsAtTheFirstFailureUnlessKeepGoing) {
    const std::string printed = run("expect scene Other\nwait 1\nexpect scene Other\n");
    EXPECT_EQ(failures(printed),
              (std::vector<std::string>{"FAILED line 1: expect scene Other: expected scene Other; observed scene Small"}));
    // Asked before the next run() below, which puts a new player in this one's place.
    EXPECT_TRUE(player->stopped());
    EXPECT_EQ(printed.find("script wait 1"), std::string::npos);
    // With keepGoing both false checks are reported, and the wait between them passes.
    EXPECT_EQ(failures(run("expect scene Other\nwait 1\nexpect scene Other\n", true)).size(), 2u);
}

TEST_F(PlayerTest, WaitsPassGameTimeExceptInTheBackground) {
    // The difference is measured from here, since the clock is no longer at zero after SetUp's
    // frame.
    const double start = session->time();
    const std::string printed = run(
        "wait 0.5\n"
        "wait-background 1\n"
        "background\n"
        "wait 3\n"
        "monkey 1\n"
        "wait-background 1\n"
        "foreground\n",
        true);
    EXPECT_EQ(failures(printed),
              (std::vector<std::string>{
                  "FAILED line 2: wait-background 1: the game is in the foreground (background first)",
                  "FAILED line 5: monkey 1: the game is in the background (foreground first)"}));
    // The 1.5 s are the 0.5 of the first wait and the 1 of the wait-background that plays; the
    // "wait 3" in the background adds nothing. The tolerance is far below a frame, so a single
    // extra frame from background, foreground or a refused line would show.
    EXPECT_NEAR(session->time() - start, 1.5, 1e-6);
}

// Two scripts share one timeline. The first starts at 0.017 and ends at 0.533, once the flag
// shows; the second starts there. Its first wait misses the early sound, stamped 0.267, and gives
// up after 0.2 s; its second meets the late sound at about 1.017; its third finds the flag still
// visible.
TEST_F(PlayerTest, WaitUntilEndsOnTheFrameItHoldsOrFailsWithTheConditionAndWhatWasSeen) {
    auto flag = engine::Node::create();
    flag->setName("flag");
    flag->setVisible(false);
    scene->addChild(flag);
    flag->runAction(engine::sequence(engine::delayTime(0.5f), engine::show()));
    at(0.25, [] { engine::audio().playEffect("early.mp3"); });
    at(1.0, [] { engine::audio().playEffect("late.mp3"); });
    const double start = session->time();
    std::string printed = run("wait until visible flag 2\n");
    EXPECT_EQ(failures(printed), std::vector<std::string>());
    // Allows one and a half frames: the wait takes 31 frames, 0.517 s, because the flag is noticed
    // on a frame boundary.
    EXPECT_NEAR(session->time() - start, 0.5, 1.5 / 60);
    // Events count from the wait's start: the early sound came before it.
    printed = run("wait until sound early.mp3 0.2\nwait until sound late.mp3 2\nwait until hidden flag 0.1\n", true);
    EXPECT_EQ(failures(printed),
              (std::vector<std::string>{
                  "FAILED line 1: wait until sound early.mp3 0.2: expected sound early.mp3 since 0.533 within 0.2 s; "
                  "observed none; the last sound events: [   0.267] sound effect early.mp3",
                  "FAILED line 3: wait until hidden flag 0.1: expected flag hidden within 0.1 s; observed visible"}));
}

TEST_F(PlayerTest, EventChecksCountSinceTheStartOrWithinTheLastStep) {
    at(0.1, [] { engine::audio().playEffect("tasty.mp3"); });
    at(0.2, [] { engine::audio().playEffect("tasty.mp3", true); });
    at(0.3, [] { engine::log("Count=%d", 4); });
    at(1.5, [] { engine::audio().playMusic("song.mp3", true); });
    at(0.4, [this] { engine::files().writeAtomic(session->writableFile("note.txt"), "x", 1); });
    // The two "set key" lines pass no game time, so the windows of the later checks still open at
    // the start of "wait 2".
    const std::string printed = run(
        "wait 2\n"
        "expect file note.txt within 0.5\n"  // written, by name
        "set key mode 1\n"
        "set key mode 2\n"
        "expect 2 key mode\n"                // any write of the key
        "expect 1 key mode 2\n"              // a write of that value
        "expect 2 sound tasty.mp3\n"
        "expect sound song.mp3\n"        // music counts as a sound
        "expect log Count=4\n"
        "expect 1 music play song\n"
        "expect no sound other.mp3\n"
        "expect sound tasty.mp3 within 0.15\n"
        "expect 3 sound tasty.mp3\n"
        "expect no log Count\n"
        "expect sound song.mp3 within 1\n"
        "wait 1\n"
        "expect no sound tasty.mp3 within 1\n",
        true);
    // Counts are exact, so two sounds do not satisfy three. A log check matches part of the text:
    // "Count" finds the logged "Count=4", which makes "expect no log Count" fail.
    EXPECT_EQ(failures(printed),
              (std::vector<std::string>{
                  "FAILED line 13: expect 3 sound tasty.mp3: expected 3 sound tasty.mp3; observed 2 (the last at 0.117, 0.217)",
                  "FAILED line 14: expect no log Count: expected no log Count; observed 1 (the last at 0.317)",
                  "FAILED line 15: expect sound song.mp3 within 1: expected sound song.mp3 within 1.0 s of 0.017; "
                  "observed none; the last sound events: [   0.117] sound effect tasty.mp3, [   0.217] sound effect "
                  "tasty.mp3 loop, [   1.517] music play song.mp3 loop"}))
        << printed;
}

// The first eight lines hold, including a key whose value has a space in it. The rest fail, each
// with a different kind of observation: another value, a key that is not stored, a file that is
// absent, a state that has no value while no step runs, and a word where a number is needed.
TEST_F(PlayerTest, StateChecksOfTheSceneSettingsFilesAndGame) {
    const std::string printed = run(
        "expect scene Small\n"
        "set key isSound false\n"
        "set key greeting hello there\n"
        "set key count 12\n"
        "expect key isSound false\n"
        "expect key greeting hello there\n"
        "set state FoodIndex 3\n"
        "expect state FoodIndex 3\n"
        "expect key count 13\n"
        "expect key missing 1\n"
        "expect file nothing.json\n"
        "expect state SelectedPlate 2\n"
        "expect state toolPhase 0\n"
        "set state FoodIndex three\n",
        true);
    EXPECT_EQ(gameState.FoodIndex, 3);
    EXPECT_TRUE(engine::store().contains("count"));
    EXPECT_EQ(engine::store().getInt("count"), 12);
    EXPECT_EQ(failures(printed),
              (std::vector<std::string>{
                  "FAILED line 9: expect key count 13: expected key count = '13'; observed '12'",
                  "FAILED line 10: expect key missing 1: expected key missing = '1'; observed the key is not stored",
                  "FAILED line 11: expect file nothing.json: expected file nothing.json in the writable folder; "
                  "observed no " + session->writablePath() + "/nothing.json",
                  "FAILED line 12: expect state SelectedPlate 2: expected state SelectedPlate 2; observed 1",
                  "FAILED line 13: expect state toolPhase 0: expected state toolPhase 0; observed no step runs",
                  "FAILED line 14: set state FoodIndex three: FoodIndex takes a whole number, not 'three'"}));
}

TEST_F(PlayerTest, NodePropertyChecksSayTheActualValue) {
    // pad's anchor at world (200, 100) is design (160, 106.7).
    const struct {
        // Node name, property and value, so "picture picture" asks the node named picture for its
        // picture. World 200,100 is design 200 / 1.25 = 160 and 100 / 0.9375 = 106.67. Against
        // 150,100 that is 10 and 6.67 off: within 12 on either axis, although the straight
        // distance is 12.02, and beyond the 2.0 used when no tolerance is given. A single scale
        // value stands for both axes.
        const char* check;
        const char* failure;  // empty: it holds
    } cases[] = {
        {"pad at 160,106.7", ""},
        {"pad at 150,100 12", ""},
        {"pad at 150,100", "expected pad at 150.0,100.0 (within 2.0); observed at 160.0,106.7"},
        {"pad tag 7", ""},
        {"pad tag 8", "expected pad tag 8; observed tag 7"},
        {"pad z 3", ""},
        {"pad z 4", "expected pad z 4; observed z 3"},
        {"pad scale 2", ""},
        {"pad scale 2,1", "expected pad scale 2.000000,1.000000; observed scale 2.000000,2.000000"},
        {"picture opacity 128", ""},
        {"picture opacity 255", "expected picture opacity 255; observed opacity 128"},
        {"picture picture BT_Menu.png", ""},
        {"picture picture BT_Mute.png", "expected picture picture BT_Mute.png; observed picture BT_Menu.png"},
        {"pad picture BT_Menu.png", "expected pad picture BT_Menu.png; observed it shows no picture (not a sprite)"},
        {"picture rotation 45", ""},
        {"picture rotation 90", "expected picture rotation 90.0; observed rotation 45.0"},
        {"menu enabled", ""},
        {"item disabled", ""},
        {"item enabled", "expected item enabled; observed disabled"},
        {"pad enabled", "expected pad enabled; observed it has no input switch (not a step, a menu, a menu item or a widget)"},
        {"nothing tag 1", "expected nothing tag 1; observed no node 'nothing' in the running scene Small"},
    };
    // The cases can share one scene because a check changes nothing in it.
    for (const auto& c : cases) {
        const std::vector<std::string> failed = failures(run(std::string("expect ") + c.check + "\n"));
        if (*c.failure == '\0') {
            EXPECT_TRUE(failed.empty()) << c.check << ": " << (failed.empty() ? "" : failed.front());
        } else {
            // Has to hold before front() is called below.
            ASSERT_EQ(failed.size(), 1u) << c.check;
            EXPECT_EQ(failed.front(), std::string("FAILED line 1: expect ") + c.check + ": " + c.failure);
        }
    }
}

// The knob's 50,25 is in pad's units and hits the middle of its 100 x 50 box, so both lines print
// the same design point although the stored positions differ.
TEST_F(PlayerTest, NodesPrintsTheTreeWithPositionsTagsAndVisibility) {
    auto child = engine::Node::create();
    child->setName("knob");
    child->setPosition(50, 25);  // pad's centre
    pad->addChild(child);
    const std::string printed = run("nodes pad\nnodes nothing\n", true);
    // The text searched for spans two lines: a child must follow its parent directly, two spaces
    // further in, and a node without a tag prints a dash.
    EXPECT_NE(printed.find("\n  pad  at 160.0,106.7  tag 7  shown\n    knob  at 160.0,106.7  tag -  shown\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(failures(printed),
              (std::vector<std::string>{"FAILED line 2: nodes nothing: no node 'nothing' in the running scene Small"}));
    // Without a name the listing covers the running scene, hidden nodes included.
    EXPECT_NE(run("nodes\n").find("  ghost  at 0.0,0.0  tag -  hidden\n"), std::string::npos);
}

TEST_F(PlayerTest, ShotsAreWhatTheScreenShowsAndOffWhenAskedFor) {
    std::string printed = run("shot small.png\n", false, true);
    // The slash binds tighter than the plus, so the folder and the file name are joined into a
    // path before the rest of the text is added.
    EXPECT_NE(printed.find("shot " + folder / "small.png" + " (1280x720)"), std::string::npos) << printed;
    std::ifstream file(folder / "small.png", std::ios::binary);
    const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    engine::Image screen, expected;
    // No frame passes between the shot and this second rendering, so the scene is unchanged and
    // the two PNG files can be compared byte for byte.
    ASSERT_TRUE(engine::renderRunningScene(screen));
    std::vector<std::uint8_t> encoded;
    ASSERT_TRUE(engine::encodePng(screen, encoded));
    EXPECT_EQ(written, encoded);

    // Here run() leaves shots at false; the same kind of command is accepted but writes no file.
    printed = run("shot skipped.png\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "skipped.png"));
}

TEST_F(PlayerTest, MonkeyStormsFromTheRunsSeedOrItsOwn) {
    std::string printed = run("monkey 2\n");
    EXPECT_NE(printed.find(") from seed 5\n"), std::string::npos) << printed;
    printed = run("monkey 2 9\n");
    EXPECT_NE(printed.find(") from seed 9\n"), std::string::npos) << printed;
    // heard holds the touches of both storms, since nothing clears it between them.
    EXPECT_GT(heard.size(), 4u);
}

TEST_F(PlayerTest, AGameThatEndsMidLineStopsAtThatFrameAndPlaysNoFurtherLine) {
    at(0.5, [] { engine::systemServices().endGame(); });
    const std::string printed = run("wait 2\nexpect system end game\ntap 10,10\nwait 1\n", true);
    // A wait played to its end would leave the clock near 2.017.
    EXPECT_LT(session->time(), 0.55) << printed;
    EXPECT_NE(printed.find("runner: the game ended at 0.5"), std::string::npos) << printed;
    EXPECT_NE(printed.find(" s: the game ended itself (line 1: wait 2)\n"), std::string::npos) << printed;
    EXPECT_EQ(failures(printed), (std::vector<std::string>{"FAILED line 3: not played, the game has ended (tap 10,10)",
                                                           "FAILED line 4: not played, the game has ended (wait 1)"}));
    EXPECT_TRUE(heard.empty());
}

// The check after the call still works although the game has ended, and a count of 0 is a way to
// say that something did not happen.
TEST_F(PlayerTest, HostCallsTheGameByName) {
    const std::string printed = run("host endGame\nexpect system end game\nexpect 0 host hideAd\n");
    EXPECT_EQ(failures(printed), std::vector<std::string>()) << printed;
}

}  // namespace
