/*
 * Drives the director frame by frame and checks which scene gets actions, schedules, touches and
 * keys around a scene change, plain or faded. Recorded scenes note the number of the frame in
 * which each call-back fires, and the tests compare the first and last of these numbers with the
 * frame of the request. Input is queued before every tick, so a frame without a recorded touch
 * means that input was held back. Tests also drop their own scene pointers and watch weak ones, to
 * see when a retired scene is really let go.
 */
#include "engine/director.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/event_dispatcher.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

class DirectorTest : public EngineFixture {};

// A scene that records in which frames its actions, schedules and listeners fire.
struct Recorded {
    // The tests reset this pointer once the scene is handed over, so that it does not keep a
    // retired scene alive.
    std::shared_ptr<Scene> scene;
    // Weak, so that the record can tell whether the child died with its scene without keeping it
    // alive.
    std::weak_ptr<Node> child;
    std::vector<int> actionFrames, scheduleFrames, touchFrames, keyFrames;
};

// Puts a child with an endless action and a schedule into a new scene. The touch listener is bound
// to the child and the key listener to the scene itself, so input is watched at both levels.
std::shared_ptr<Recorded> makeRecordedScene(const char* name) {
    auto r = std::make_shared<Recorded>();
    r->scene = Scene::create();
    r->scene->setName(name);
    auto child = whiteSprite();
    r->scene->addChild(child);
    r->child = child;
    // The call-backs capture a raw pointer because a shared one would close a ring: record, scene,
    // child, action, record. In return the record must outlive every frame in which its scene
    // runs.
    Recorded* raw = r.get();
    child->runAction(repeatForever(sequence(callFunc([raw] { raw->actionFrames.push_back(runningFrame()); }))));
    child->schedule([raw](float) { raw->scheduleFrames.push_back(runningFrame()); }, "tick");
    auto touches = TouchAllAtOnceListener::create();
    touches->onTouchesBegan = [raw](const Touches&) { raw->touchFrames.push_back(runningFrame()); };
    director().eventDispatcher().addListener(touches, child.get());
    auto keys = KeyboardListener::create();
    keys->onKeyReleased = [raw](int) { raw->keyFrames.push_back(runningFrame()); };
    director().eventDispatcher().addListener(keys, r->scene.get());
    return r;
}

// Input every frame: a tap and a key release.
void framesWithInput(int n) {
    // Static, so touch ids keep rising across calls and tests and none is used twice. The began
    // and ended events of one round share the same id.
    static int id = 0;
    for (int i = 0; i < n; ++i) {
        EventDispatcher& events = director().eventDispatcher();
        events.queueTouchBegan(++id, Vec2(5, 5));
        events.queueTouchEnded(id, Vec2(5, 5));
        events.queueKeyReleased(kKeyBack);
        director().tick(1.0f / 60.0f);
    }
}

// 0 stands for "never fired", which works because running frames are numbered from 1.
int firstOr0(const std::vector<int>& v) { return v.empty() ? 0 : v.front(); }
int lastOr0(const std::vector<int>& v) { return v.empty() ? 0 : v.back(); }

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheStartOfTheNextFrame) {
    auto oldOne = makeRecordedScene("Old");
    auto newOne = makeRecordedScene("New");
    director().replaceScene(oldOne->scene);
    framesWithInput(3);  // Old runs frames 1..3
    ASSERT_EQ(scene(), oldOne->scene.get());

    Scene* seenAfterCall = nullptr;
    // The lambda holds the new scene by value, which keeps it alive after the test drops its own
    // pointer below and until the director takes it over.
    oldOne->scene->runAction(sequence(callFunc([&seenAfterCall, next = newOne->scene] {
        director().replaceScene(next);
        seenAfterCall = director().getRunningScene();
    })));
    // From here only the director and its scenes own anything, so the expiry checks at the end
    // show whether the old scene was really released.
    std::weak_ptr<Node> oldScene = oldOne->scene;
    oldOne->scene.reset();
    newOne->scene.reset();
    framesWithInput(1);  // frame 4: the request
    EXPECT_EQ(seenAfterCall, oldScene.lock().get()) << "code after the call still runs on the old scene";
    EXPECT_EQ(lastOr0(oldOne->scheduleFrames), 4) << "the old scene finishes its frame";

    framesWithInput(10);  // frame 5 on: the new scene
    EXPECT_EQ(scene()->getName(), "New");
    EXPECT_EQ(firstOr0(newOne->actionFrames), 5);
    EXPECT_EQ(firstOr0(newOne->scheduleFrames), 5);
    EXPECT_EQ(firstOr0(newOne->touchFrames), 5);
    EXPECT_EQ(lastOr0(oldOne->actionFrames), 4);
    EXPECT_EQ(lastOr0(oldOne->scheduleFrames), 4);
    EXPECT_EQ(lastOr0(oldOne->touchFrames), 4);
    EXPECT_EQ(lastOr0(oldOne->keyFrames), 4);
    EXPECT_TRUE(oldScene.expired());
    EXPECT_TRUE(oldOne->child.expired());
}

TEST_F(DirectorTest, AFadeRunsTheIncomingSceneAtOnceAndBlocksInputUntilItEnds) {
    struct Case {
        float seconds;
        // At 60 frames a second 0.25 s is 15 frames. With n = 2 the fade starts in frame 3, frame
        // 16 is the last one without input, and frame 17 delivers touches again.
        int frames;  // requested in frame N: applied in N+1, over in N+frames
    };
    for (const Case c : {Case{0.25f, 15}, Case{1.0f, 60}}) {
        SCOPED_TRACE(c.seconds);
        auto from = makeRecordedScene("From");
        auto to = makeRecordedScene("To");
        director().replaceScene(from->scene);
        framesWithInput(2);
        std::weak_ptr<Node> fromScene = from->scene;
        from->scene.reset();
        std::weak_ptr<Node> toScene = to->scene;
        director().replaceSceneWithFade(to->scene, c.seconds);
        to->scene.reset();
        // The request is made between two ticks, so it counts as belonging to the last completed
        // frame.
        const int n = completedFrames();  // requested in frame N
        framesWithInput(1);
        EXPECT_TRUE(director().isTransitioning());
        EXPECT_EQ(scene(), toScene.lock().get());
        EXPECT_TRUE(scene()->isRunning());
        EXPECT_EQ(firstOr0(to->actionFrames), n + 1) << "the incoming scene runs from the fade's start";
        EXPECT_EQ(firstOr0(to->scheduleFrames), n + 1);
        EXPECT_EQ(lastOr0(from->scheduleFrames), n) << "the outgoing scene stops updating";
        EXPECT_EQ(lastOr0(from->actionFrames), n);

        // One fade frame has already run, so frames - 2 more reach n + frames - 1: for 15 frames
        // that is 1 + 13 = 14.
        framesWithInput(c.frames - 2);  // up to frame N+frames-1: still fading
        EXPECT_TRUE(director().isTransitioning());
        EXPECT_TRUE(to->touchFrames.empty());
        EXPECT_TRUE(to->keyFrames.empty());
        // During the fade neither scene gets input: the outgoing one has seen nothing since frame
        // n.
        EXPECT_EQ(lastOr0(from->touchFrames), n);
        EXPECT_EQ(lastOr0(from->scheduleFrames), n);

        framesWithInput(1);  // frame N+frames: the fade is over before input
        EXPECT_FALSE(director().isTransitioning());
        EXPECT_EQ(firstOr0(to->touchFrames), n + c.frames);
        EXPECT_EQ(firstOr0(to->keyFrames), n + c.frames);
        EXPECT_TRUE(fromScene.expired());
        EXPECT_TRUE(from->child.expired());
        EXPECT_EQ(lastOr0(from->touchFrames), n);
        EXPECT_EQ(lastOr0(from->keyFrames), n);
    }
}

TEST_F(DirectorTest, ReplacingDuringAFadeRetiresTheOldScenesAndStartsOver) {
    struct Case {
        const char* name;
        float secondFade;  // 0: a plain replacement
        // Both values count from n: a new fade of 0.25 s holds input back until n + 15, a plain
        // replacement only until n + 1.
        int inputFrom;     // frames after the second request until input is back
    };
    const Case cases[] = {{"fade during a fade", 0.25f, 15}, {"plain replacement during a fade", 0.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = makeRecordedScene("A");
        auto b = makeRecordedScene("B");
        auto third = makeRecordedScene("C");
        director().replaceScene(a->scene);
        framesWithInput(1);
        std::weak_ptr<Node> aScene = a->scene, bScene = b->scene, cScene = third->scene;
        director().replaceSceneWithFade(b->scene, 0.25f);
        // Five of the fade's 15 frames have run, so the second request arrives in the middle of
        // it.
        framesWithInput(5);
        if (c.secondFade > 0) director().replaceSceneWithFade(third->scene, c.secondFade);
        else director().replaceScene(third->scene);
        a->scene.reset();
        b->scene.reset();
        third->scene.reset();
        const int n = completedFrames();
        framesWithInput(1);
        EXPECT_EQ(scene(), cScene.lock().get());
        EXPECT_TRUE(aScene.expired()) << "the first fade's outgoing scene is gone";
        // The second scene was updating as the incoming one and stops at the second request, just
        // as an ordinary outgoing scene does.
        EXPECT_EQ(lastOr0(b->scheduleFrames), n);
        EXPECT_EQ(firstOr0(third->scheduleFrames), n + 1);
        // Together with the frame above this ends at n + inputFrom + 1, one frame past the
        // expected return of input, so the first touch must already be recorded.
        framesWithInput(c.inputFrom);
        EXPECT_TRUE(bScene.expired());
        EXPECT_FALSE(director().isTransitioning());
        ASSERT_FALSE(third->touchFrames.empty());
        EXPECT_EQ(firstOr0(third->touchFrames), n + c.inputFrom);
        // The first scene ran alone for one frame and got one tap. The second was fading in for
        // its whole life and never got any.
        EXPECT_TRUE(a->touchFrames.size() == 1 && b->touchFrames.empty());
    }
}

// A retired scene's actions are let go in the order they started, not in the order of its tree,
// and what letting one go destroys goes too: here a node off the tree, kept only by a
// call-back, with an endless action of its own.
TEST_F(DirectorTest, ARetiredScenesActionsGoInTheOrderTheyStartedWithWhatTheyKept) {
    std::vector<std::string> gone;
    // Writes its name to the log when its last owner lets go, so the log shows the order of
    // destruction. It keeps a reference, so the log must outlive every such object.
    struct Goes {
        Goes(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
        ~Goes() { log.push_back(name); }
        std::vector<std::string>& log;
        std::string name;
    };
    // The call-back owns both the marker and the optional node. Destroying the action therefore
    // logs its name and releases the node it kept. Repeating forever means that the action never
    // ends by itself.
    auto endless = [&gone](const char* name, NodePtr kept = nullptr) {
        auto goes = std::make_shared<Goes>(gone, name);
        return repeatForever(sequence(delayTime(1.0f), callFunc([goes, kept] {})));
    };
    auto scene = Scene::create();
    auto first = whiteSprite();
    auto second = whiteSprite();
    // Added in the opposite order to the start of their actions, so that letting go by tree order
    // would log "second" before "first" and fail.
    scene->addChild(second);
    scene->addChild(first);
    first->runAction(endless("first"));
    NodePtr kept = whiteSprite();
    kept->runAction(endless("kept"));
    second->runAction(endless("second", kept));
    // Now only the call-back of the second action holds this node. Its own action can go only
    // after that one, which is why "kept" comes last.
    kept.reset();
    director().replaceScene(scene);
    frames(2);
    director().replaceScene(Scene::create());
    first.reset();
    second.reset();
    frames(1);
    EXPECT_EQ(gone, (std::vector<std::string>{"first", "second", "kept"}));
    // The action of the node off the tree must have left the manager too, though no scene
    // contained that node.
    EXPECT_EQ(director().actionManager().size(), 0u);
    // The test held the scene until here, so the actions above were dropped because the scene was
    // retired, not because it was destroyed. With this last pointer gone nothing else may own it.
    std::weak_ptr<Scene> old = scene;
    scene.reset();
    EXPECT_TRUE(old.expired());
}

}  // namespace
