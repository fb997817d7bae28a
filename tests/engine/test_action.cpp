/*
 * Checks the engine's actions frame by frame: the values they give a node, when they stop counting
 * as running, and what stopping or starting them from inside a call-back does. An action's first
 * update is at time 0, so at 60 frames per second an action of d seconds ends in frame d * 60 + 1,
 * and the expected numbers rest on that. Value checks are rows of a table run by one loop; the
 * other tests build their own nodes and count call-backs in locals captured by reference. The
 * tests that loop over cases share one running scene and action manager, so each pass takes its
 * node out before the next.
 */
#include "engine/action.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/progress_timer.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

class ActionTest : public EngineFixture {};

// What a timeline case works on: the target and a counter its call-backs may bump.
struct Probe {
    // Not owning: the loop that runs the table holds the node for as long as the probe is in use.
    Node* node = nullptr;
    int calls = 0;
};

// One expected reading. Frame f shows the action at (f - 1) / 60 s, so a move of 60 over 0.5 s has
// covered 30 in frame 16 and all 60 in frame 31.
struct Sample {
    int frame;  // 1 = the action's first update
    float value;
};

struct TimelineCase {
    const char* name;
    bool onBar;  // the target is a ProgressTimer; otherwise a 10x10 sprite
    // May preset the target; returns the action to run (started before frame 1).
    std::function<ActionPtr(Probe&)> start;
    std::function<float(const Probe&)> read;
    std::vector<Sample> samples;  // in frame order; the value read after that frame
    // Largest difference allowed; 0 demands the exact value, which suits counters, whole sizes and
    // a landing that must hit its target precisely.
    float tolerance;
};

float posX(const Probe& p) { return p.node->getPositionX(); }
float posY(const Probe& p) { return p.node->getPositionY(); }
float scaleX(const Probe& p) { return p.node->getScaleX(); }
float scaleY(const Probe& p) { return p.node->getScaleY(); }
float opacity(const Probe& p) { return p.node->getOpacity(); }
float calls(const Probe& p) { return static_cast<float>(p.calls); }
float contentWidth(const Probe& p) { return p.node->getContentSize().width; }
// The cast is unchecked, so this reader may only be used in rows with onBar set.
float percentage(const Probe& p) { return static_cast<ProgressTimer*>(p.node)->getPercentage(); }
// The angle folded into [0, 360): what is seen, whatever the way round.
float heading(const Probe& p) {
    // fmod keeps the sign of the angle, so a negative remainder needs one more turn: -90 becomes
    // 270, while 364 simply becomes 4.
    const float r = std::fmod(p.node->getRotation(), 360.0f);
    return r < 0.0f ? r + 360.0f : r;
}

// Two rows share this. The position row sees the move halfway at 135 in frame 22 (0.35 s) and
// finished in frame 43 (0.7 s); the counter row sees the call-back wait for the 1.5 s delay and
// fire in frame 91.
ActionPtr spawnThenCall(Probe& p) {
    // The oven exit: the spawn lasts 1.5 s (its delay) while the move is done after 0.7 s.
    return sequence(spawn(delayTime(1.5f), moveTo(0.7f, Vec2(170, 100)), scaleTo(0.4f, 2.0f)),
                    callFunc([&p] { ++p.calls; }));
}

// A cycle is 36 frames and ends at y 110, so the second one starts there and not at 100. Its first
// move goes from 110 to 90, which is why frame 40, a quarter of the way, reads 105, and frame 43
// reads 100.
ActionPtr bob(Probe&) {
    // The hint hand: down 10, back, up 10, 0.2 s each, for ever.
    return repeatForever(sequence(moveTo(0.2f, Vec2(100, 90)), moveTo(0.2f, Vec2(100, 100)),
                                  moveTo(0.2f, Vec2(100, 110))));
}

// Targets start at (100, 100), scale 1, rotation 0, opacity 255, 10x10 content.
const TimelineCase kTimelines[] = {
    {"moveTo", false, [](Probe&) { return moveTo(0.5f, Vec2(160, 40)); }, posX,
     {{1, 100}, {16, 130}, {30, 158}, {31, 160}, {45, 160}}, 1e-3f},
    {"moveBy", false, [](Probe&) { return moveBy(0.5f, Vec2(-30, 60)); }, posY,
     {{1, 100}, {16, 130}, {31, 160}, {45, 160}}, 1e-3f},
    {"jumpTo hops 15 over the straight path, twice", false,
     [](Probe&) { return jumpTo(1.0f, Vec2(460, 455), 15.0f, 2); }, posY,
     {{1, 100}, {16, 188.75f + 15}, {31, 277.5f}, {46, 366.25f + 15}, {61, 455}}, 1e-2f},
    {"jumpTo lands exactly on the target", false, [](Probe&) { return jumpTo(1.0f, Vec2(460, 455), 15.0f, 2); },
     [](const Probe& p) { return p.node->getPosition().distance(Vec2(460, 455)); }, {{61, 0}, {70, 0}}, 0.0f},
    {"scaleTo per axis: x mirrors", false, [](Probe&) { return scaleTo(0.5f, -1.0f, 0.5f); }, scaleX,
     {{1, 1}, {16, 0}, {31, -1}, {40, -1}}, 1e-4f},
    {"scaleTo per axis: y", false, [](Probe&) { return scaleTo(0.5f, -1.0f, 0.5f); }, scaleY,
     {{1, 1}, {16, 0.75f}, {31, 0.5f}}, 1e-4f},
    {"rotateTo -90 -> 90 turns +180 through 0", false,
     [](Probe& p) {
         // The target is exactly half a turn away, so both directions are equally short; the
         // samples fix the choice. In frame 11 a third of +180 is done, giving -30, read as 330;
         // turning the other way would give 210.
         p.node->setRotation(-90);
         return rotateTo(0.5f, 90);
     },
     heading, {{1, 270}, {11, 330}, {21, 30}, {31, 90}}, 1e-3f},
    {"rotateTo 350 -> 10 turns +20 through 360", false,
     [](Probe& p) {
         // The short way is +20, not -340. In frame 22, 21 of 30 steps are done: 350 + 14 = 364,
         // read as 4.
         p.node->setRotation(350);
         return rotateTo(0.5f, 10);
     },
     heading, {{1, 350}, {22, 4}, {31, 10}, {40, 10}}, 1e-3f},
    {"rotateBy a full turn", false, [](Probe&) { return rotateBy(0.5f, 360); },
     [](const Probe& p) { return p.node->getRotation(); }, {{1, 0}, {16, 180}, {31, 360}}, 1e-3f},
    {"fadeTo", false, [](Probe&) { return fadeTo(0.5f, 105); }, opacity, {{1, 255}, {7, 225}, {16, 180}, {31, 105}},
     0.0f},
    {"progressFromTo on a bar", true, [](Probe&) { return progressFromTo(3.0f, 100, 0); }, percentage,
     {{1, 100}, {91, 50}, {181, 0}, {200, 0}}, 1e-3f},
    {"animate: the content follows each picture and stays on the last", false,
     [](Probe&) {
         // Each picture lasts 0.1 s, or 6 frames, so the width changes in frames 7 and 13. The
         // last picture has its full time too, and remains when the action ends in frame 19.
         return animate({whiteTexture(10, 10), whiteTexture(20, 12), whiteTexture(30, 14)},
                        0.1f);
     },
     contentWidth, {{1, 10}, {6, 10}, {7, 20}, {12, 20}, {13, 30}, {19, 30}, {40, 30}}, 0.0f},
    {"sequence: call-backs fire at their place", false,
     [](Probe& p) {
         // Each call-back adds 1 if the node stands exactly where the preceding move ends, and 100
         // otherwise. The counter therefore proves both the moment and the order: 1 after frame 7,
         // 2 after frame 13, and a misplaced call would push it far outside the expected values.
         return sequence(moveBy(0.1f, Vec2(10, 0)), callFunc([&p] { p.calls += p.node->getPositionX() == 110 ? 1 : 100; }),
                         moveBy(0.1f, Vec2(10, 0)), callFunc([&p] { p.calls += p.node->getPositionX() == 120 ? 1 : 100; }));
     },
     calls, {{1, 0}, {6, 0}, {7, 1}, {12, 1}, {13, 2}, {30, 2}}, 0.0f},
    {"spawn: a delay inside does not hold back the move", false, spawnThenCall, posX,
     {{1, 100}, {22, 135}, {43, 170}, {60, 170}}, 1e-3f},
    {"spawn: lasts as long as its longest member", false, spawnThenCall, calls, {{43, 0}, {90, 0}, {91, 1}, {120, 1}},
     0.0f},
    {"repeat 3 times", false, [](Probe&) { return repeat(moveBy(0.1f, Vec2(10, 0)), 3); }, posX,
     {{1, 100}, {4, 105}, {7, 110}, {13, 120}, {19, 130}, {30, 130}}, 1e-3f},
    {"repeatForever: a later cycle starts from where the last one left the node", false, bob, posY,
     {{1, 100}, {7, 95}, {13, 90}, {25, 100}, {37, 110}, {40, 105}, {43, 100}, {49, 90}, {73, 110}, {79, 100}}, 1e-3f},
    {"easeBounceOut lands on the target without passing it", false,
     [](Probe&) { return easeBounceOut(moveTo(1.0f, Vec2(200, 100))); }, posX,
     {{1, 100}, {23, 199.17f}, {31, 176.5625f}, {61, 200}, {70, 200}}, 1e-2f},
    {"easeBackOut overshoots, then settles on the target", false,
     [](Probe&) { return easeBackOut(moveTo(1.0f, Vec2(200, 100))); }, posX,
     {{1, 100}, {31, 208.7698f}, {61, 200}, {70, 200}}, 1e-2f},
    {"easeBackOut on a scale overshoots too", false, [](Probe&) { return easeBackOut(scaleTo(1.0f, 2.0f)); }, scaleX,
     {{1, 1}, {31, 2.0877f}, {61, 2}}, 1e-3f},
    {"two actions on one property: the later-started wins while both run", false,
     [](Probe& p) {
         // Both actions write the scale in every update, and the one written last is seen. In
         // frame 16 the pulse alone would show 1.25, but the squeeze gives 0.75. Once the squeeze
         // has ended in frame 31, the pulse shows through again at its own time, 1 + 31/60 in
         // frame 32.
         p.node->runAction(scaleTo(1.0f, 2.0f));  // an endless pulse, say
         return scaleTo(0.5f, 0.5f);               // the squeeze started after it
     },
     scaleX, {{1, 1}, {16, 0.75f}, {31, 0.5f}, {32, 1.0f + 31.0f / 60.0f}, {61, 2}}, 1e-4f},
    {"a hidden node's actions keep running", false,
     [](Probe& p) {
         p.node->setVisible(false);
         return moveBy(0.5f, Vec2(60, 0));
     },
     posX, {{16, 130}, {31, 160}}, 1e-3f},
};

TEST_F(ActionTest, PropertiesFollowTheirTimelinesFrameByFrame) {
    for (const TimelineCase& c : kTimelines) {
        SCOPED_TRACE(c.name);
        NodePtr target;
        if (c.onBar) target = ProgressTimer::create(whiteSprite(40, 8));
        else target = whiteSprite(10, 10);
        ASSERT_NE(target, nullptr);
        target->setPosition(100, 100);
        scene()->addChild(target);
        Probe probe;
        // Must be set before start is called, because some rows preset the node through the probe.
        probe.node = target.get();
        target->runAction(c.start(probe));

        int frame = 0;
        for (const Sample& s : c.samples) {
            // Samples hold absolute frame numbers, so only the difference is stepped: samples at
            // 1, 16 and 31 run 1, 15 and 15 frames. This is why they must be in ascending order.
            frames(s.frame - frame);
            frame = s.frame;
            EXPECT_NEAR(c.read(probe), s.value, c.tolerance) << "after frame " << s.frame;
        }
        // Some rows never finish, such as the bob. Taking the node out of the scene ends them
        // before the probe their call-backs refer to goes out of scope.
        target->removeFromParent();
    }
}

// Busy gates read the count: a pending action counts, one that finished in an update no longer
// counts after that update.
TEST_F(ActionTest, RunningCountDropsAfterTheUpdateInWhichTheActionFinished) {
    struct Case {
        const char* name;
        // The factory receives firedAt by reference so that its call-back can note the frame it
        // ran in; 0 means that it has not run.
        std::function<ActionPtr(int& firedAt)> make;
        int lastFrame;  // the update in which it finishes (first step = frame 1 at time 0)
    };
    const Case cases[] = {
        {"delay 0.5 s then a call-back (the stroke gate)",
         [](int& firedAt) { return sequence(delayTime(0.5f), callFunc([&firedAt] { firedAt = runningFrame(); })); }, 31},
        {"delay 0.7 s then a call-back (the rub gate)",
         [](int& firedAt) { return sequence(delayTime(0.7f), callFunc([&firedAt] { firedAt = runningFrame(); })); }, 43},
        {"a one-item call-back sequence",
         [](int& firedAt) { return sequence(callFunc([&firedAt] { firedAt = runningFrame(); })); }, 1},
        {"a move of 0.25 s", [](int&) { return moveBy(0.25f, Vec2(5, 5)); }, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = addSprite();
        int firedAt = 0;
        // Frame numbers run on across the cases, so the firing frame is measured from here. If 31
        // frames are complete at the start, the 0.7 s gate fires in frame 74, and 74 - 31 = 43.
        const int start = completedFrames();
        node->runAction(c.make(firedAt));
        EXPECT_EQ(node->getNumberOfRunningActions(), 1) << "counted while pending";
        // Stops one frame short of the end. For the one-item sequence this is frames(0), so the
        // count is simply read again before the first update.
        frames(c.lastFrame - 1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1) << "after frame " << c.lastFrame - 1;
        EXPECT_EQ(firedAt, 0);
        frames(1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0) << "after frame " << c.lastFrame;
        // The plain move has no call-back and leaves firedAt at 0, so there is no firing frame to
        // compare.
        if (firedAt != 0) {
            EXPECT_EQ(firedAt - start, c.lastFrame);
        }
        node->removeFromParent();
    }
}

TEST_F(ActionTest, ACallBackSequenceStartedInsideACallBackFiresOnTheNextUpdate) {
    auto node = addSprite();
    std::vector<int> fired;  // frames of the inner call-backs
    bool firedInside = false;
    // Compares the log before and after runAction to catch an inner call-back that runs at once
    // instead of waiting for an update. The flag is sticky, so one such event in either of the two
    // starts is enough to fail the test.
    auto startInner = [&] {
        const std::size_t before = fired.size();
        node->runAction(sequence(callFunc([&] { fired.push_back(runningFrame()); })));
        firedInside = firedInside || fired.size() != before;
    };
    // From an action call-back in frame 3, and from a one-shot schedule in frame 6.
    node->runAction(sequence(delayTime(2 * kFrame), callFunc(startInner)));
    node->scheduleOnce([&](float) { startInner(); }, 6 * kFrame, "later");
    frames(10);
    EXPECT_FALSE(firedInside);
    EXPECT_EQ(fired, (std::vector<int>{4, 7}));
}

// A scene whose init starts an action and a schedule before it runs.
class PreparedScene : public Scene {
public:
    bool init() override {
        mover = whiteSprite();
        mover->setPosition(0, 0);
        addChild(mover);
        mover->runAction(moveBy(1.0f, Vec2(60, 0)));
        schedule([this](float) { ++ticks; }, "count");
        return true;
    }
    SpritePtr mover;
    int ticks = 0;
};

TEST_F(ActionTest, ActionsStartedInInitStartWhenTheSceneStartsRunning) {
    auto prepared = makeNode<PreparedScene>();
    // Neither the move nor the schedule may advance while the scene is not running, yet the move
    // already counts as a running action.
    frames(20);  // built, not yet running
    EXPECT_EQ(prepared->mover->getPositionX(), 0.0f);
    EXPECT_EQ(prepared->ticks, 0);
    EXPECT_EQ(prepared->mover->getNumberOfRunningActions(), 1);

    director().replaceScene(prepared);
    frames(1);  // the scene runs from this frame on: the move takes its first step at time 0
    EXPECT_EQ(prepared->mover->getPositionX(), 0.0f);
    // The schedule ticks in the very frame in which the move is still at its start, so the two
    // differ by one step from here on.
    EXPECT_EQ(prepared->ticks, 1);
    frames(30);
    EXPECT_NEAR(prepared->mover->getPositionX(), 30.0f, 1e-3f);
    frames(30);
    // This is the scene's frame 61, the last step of a 1 s move, and the end value has to be
    // exact, without a tolerance.
    EXPECT_EQ(prepared->mover->getPositionX(), 60.0f);
    EXPECT_EQ(prepared->mover->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, StopAllFromInsideACallBackStopsTheRestOfThatSequence) {
    auto node = addSprite();
    node->setPosition(0, 0);
    int after = 0;
    // Started before the sequence, so it is stepped first: in frame 7 it has already moved to 100
    // * 6 / 60 = 10 when the stop arrives, which is the x expected below.
    node->runAction(moveBy(1.0f, Vec2(100, 0)));  // a sibling on the same node
    // The stop is requested while the sequence is in the middle of its own step. What follows it
    // there, a call-back that would otherwise run in the same update as well as the later move,
    // must not happen.
    node->runAction(sequence(delayTime(0.1f), callFunc([&] { node->stopAllActions(); }),
                             callFunc([&] { ++after; }), moveBy(0.5f, Vec2(0, 50)), callFunc([&] { ++after; })));
    frames(7);  // the stop comes in frame 7
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    const Vec2 stoppedAt = node->getPosition();
    EXPECT_NEAR(stoppedAt.x, 10.0f, 1e-3f);
    frames(60);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getPosition(), stoppedAt);
}

// The arrow hint: a call-back stops its node's actions and starts a new endless bob.
TEST_F(ActionTest, ACallBackMayStopItsOwnSequenceAndStartNewActions) {
    auto node = addSprite();
    node->setPosition(100, 100);
    int bobs = 0;
    auto restart = [&] {
        // Ends the very repeatForever that is calling this function, so the count of 1 read after
        // frame 31 is the new bob alone, still waiting for its first step.
        node->stopAllActions();
        node->setPosition(100, 100);
        node->runAction(repeatForever(sequence(moveTo(0.2f, Vec2(100, 90)), callFunc([&] { ++bobs; }))));
    };
    node->runAction(repeatForever(sequence(delayTime(0.5f), callFunc(restart))));
    frames(31);  // the restart runs in frame 31; the bob starts in frame 32
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    // The bob's step at time 0 is in frame 32 and its 0.2 s take 12 more frames, so in frame 44 it
    // reaches y 90 and its call-back fires once.
    frames(13);
    EXPECT_EQ(bobs, 1);
    EXPECT_EQ(node->getPositionY(), 90.0f);
}

}  // namespace

namespace {

// Stopping is safe at any point of an action's life: before its first step (stopped, its node
// removed, the scene replaced in the frame it starts), from inside its own call-back, and after
// its last step. Nothing of it runs after the stop. The test holds the node weakly, so that a
// removal really destroys it.
TEST_F(ActionTest, EveryCompositeMayBeStoppedAtAnyPointOfItsLife) {
    // The factory is given the call-back so that one check can be placed inside every kind of
    // composite, mostly with work still to follow it that a stop has to cancel.
    struct Composite {
        const char* name;
        std::function<ActionPtr(const ActionPtr& callBack)> make;
    };
    const Composite composites[] = {
        {"sequence", [](const ActionPtr& cb) { return sequence(moveBy(0.1f, Vec2(10, 0)), cb, moveBy(0.1f, Vec2(10, 0))); }},
        {"spawn",
         [](const ActionPtr& cb) {
             return spawn(moveBy(0.2f, Vec2(10, 0)), sequence(delayTime(0.1f), cb), scaleTo(0.1f, 2.0f));
         }},
        {"repeat", [](const ActionPtr& cb) { return repeat(spawn(moveBy(0.1f, Vec2(10, 0)), cb), 3); }},
        {"repeatForever",
         [](const ActionPtr& cb) {
             return repeatForever(sequence(spawn(moveBy(0.1f, Vec2(10, 0)), rotateBy(0.1f, 90)), cb));
         }},
        {"easeBounceOut",
         [](const ActionPtr& cb) { return easeBounceOut(spawn(moveBy(0.2f, Vec2(10, 0)), sequence(delayTime(0.1f), cb))); }},
        {"easeBackOut",
         [](const ActionPtr& cb) { return easeBackOut(sequence(moveBy(0.1f, Vec2(10, 0)), cb, moveBy(0.1f, Vec2(10, 0)))); }},
    };
    // Every composite is run through each listed pairing of a moment with a way of stopping. For
    // the endless composite, AfterLastStep just means some cycles in, so there the stop ends an
    // action that is still live.
    enum class When { BeforeFirstStep, InsideItsCallBack, AfterLastStep };
    enum class How { StopAll, StopAction, RemoveNode, ReplaceScene };
    const struct {
        const char* name;
        When when;
        How how;
    } moments[] = {
        {"stopAllActions before the first step", When::BeforeFirstStep, How::StopAll},
        {"stopAction before the first step", When::BeforeFirstStep, How::StopAction},
        {"the node removed before the first step", When::BeforeFirstStep, How::RemoveNode},
        {"the scene replaced in the frame it starts", When::BeforeFirstStep, How::ReplaceScene},
        {"stopAllActions from its own call-back", When::InsideItsCallBack, How::StopAll},
        {"stopAction from its own call-back", When::InsideItsCallBack, How::StopAction},
        {"the node removed by its own call-back", When::InsideItsCallBack, How::RemoveNode},
        {"the scene replaced by its own call-back", When::InsideItsCallBack, How::ReplaceScene},
        {"stopAllActions after its last step", When::AfterLastStep, How::StopAll},
        {"stopAction after its last step", When::AfterLastStep, How::StopAction},
    };
    for (const Composite& composite : composites) {
        for (const auto& moment : moments) {
            SCOPED_TRACE(std::string(composite.name) + ", " + moment.name);
            std::weak_ptr<Node> handle;
            Node* node = nullptr;
            {
                // The inner block drops this strong reference at its end, so that removing the
                // node or its scene can destroy it. The raw pointer is enough for the calls made
                // while the scene still holds the node.
                SpritePtr sprite = addSprite();
                handle = sprite;
                node = sprite.get();
            }
            // Captured by reference in stop and filled in by runAction below. That is early
            // enough, because the call-back runs only when frames are stepped.
            Action* running = nullptr;
            auto stop = [&] {
                switch (moment.how) {
                    case How::StopAll: node->stopAllActions(); break;
                    case How::StopAction: node->stopAction(running); break;
                    case How::RemoveNode: node->removeFromParent(); break;
                    case How::ReplaceScene: director().replaceScene(Scene::create()); break;
                }
            };
            int calls = 0;
            ActionPtr callBack = callFunc([&] {
                ++calls;
                // Only the first call stops. A second call would mean that the action went on
                // after its stop, and it would show up as a count other than 1 at the end.
                if (moment.when == When::InsideItsCallBack && calls == 1) stop();
            });
            running = node->runAction(composite.make(callBack));
            switch (moment.when) {
                case When::BeforeFirstStep: stop(); break;
                case When::InsideItsCallBack:
                    // Steps one frame at a time up to the first call, which does the stopping. The
                    // limit of 60 keeps a call-back that never fires from hanging the test; the
                    // count then stays 0 and the check for exactly one call fails.
                    for (int frame = 0; frame < 60 && calls == 0; ++frame) frames(1);
                    break;
                case When::AfterLastStep:
                    // The finite composites last at most 0.3 s and are done by frame 19, so for
                    // them the stop meets an action that has already finished and must do nothing.
                    frames(30);  // past the end of the finite ones, a few cycles of the endless one
                    stop();
                    break;
            }
            frames(1);  // a replacement takes effect
            const int callsAtStop = calls;
            // A successful lock keeps the node alive through the checks, which then watch 30 more
            // frames for any movement. A failed lock is accepted only for the two ways of stopping
            // that can destroy the node.
            if (NodePtr alive = handle.lock()) {
                EXPECT_EQ(alive->getNumberOfRunningActions(), 0);
                const Vec2 stoppedAt = alive->getPosition();
                frames(30);
                EXPECT_EQ(alive->getPosition(), stoppedAt);
                alive->removeFromParent();
            } else {
                EXPECT_TRUE(moment.how == How::RemoveNode || moment.how == How::ReplaceScene);
                frames(30);
            }
            EXPECT_EQ(calls, callsAtStop);
            if (moment.when == When::BeforeFirstStep) {
                EXPECT_EQ(calls, 0);
            }
            if (moment.when == When::InsideItsCallBack) {
                EXPECT_EQ(calls, 1);
            }
            // No entry may stay behind in the manager, whether the action ended, was stopped or
            // lost its node. This also gives the next pairing an empty manager to start from.
            EXPECT_EQ(director().actionManager().size(), 0u);
        }
    }
}

// Finished actions leave gaps in the orders the manager keeps: each node still finds, stops
// and counts its own, wherever the gaps fall around them.
TEST_F(ActionTest, TaggedActionsAreFoundPastTheGapsFinishedOnesLeave) {
    constexpr int kNodes = 24;
    std::vector<SpritePtr> nodes;
    for (int i = 0; i < kNodes; ++i) {
        nodes.push_back(addSprite());
        // The endless rotation is started between the two finite actions, so gaps can open before
        // it, after it, on both sides or not at all. Node 0 has both neighbours, node 1 only the
        // move, node 2 only the delay and node 23 neither.
        if (i % 3 != 2) nodes.back()->runAction(moveBy(kFrame * float(i % 4), Vec2(1, 0)));  // ends in frames 1..4
        nodes.back()->runAction(repeatForever(rotateBy(1.0f, 360)))->setTag(100 + i);
        // These delays last 1 to 5 frames and so end in frames 2 to 6. After the 8 frames below,
        // only the rotation is left on each node.
        if (i % 2 == 0) nodes.back()->runAction(delayTime(kFrame * float(i % 5 + 1)));
    }
    frames(8);
    for (int i = 0; i < kNodes; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(nodes[std::size_t(i)]->getActionByTag(100 + i), nullptr);
        // The tag asked for belongs to the next node, wrapping from node 23 to tag 100 of node 0,
        // so a lookup that strayed beyond its own node would find something here.
        EXPECT_EQ(nodes[std::size_t(i)]->getActionByTag(100 + (i + 1) % kNodes), nullptr);
        EXPECT_EQ(nodes[std::size_t(i)]->getNumberOfRunningActions(), 1);
    }
    // Stopping the even nodes opens a second set of gaps, this time among the long-lived actions.
    // Node 5 is odd, so it keeps its rotation and gains a second action whose tag 7 lies outside
    // 100 to 123, which makes its final count 2.
    for (int i = 0; i < kNodes; i += 2) nodes[std::size_t(i)]->stopActionByTag(100 + i);
    nodes[5]->runAction(moveBy(1.0f, Vec2(1, 0)))->setTag(7);
    frames(1);
    for (int i = 0; i < kNodes; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nodes[std::size_t(i)]->getActionByTag(100 + i) != nullptr, i % 2 == 1);
    }
    EXPECT_NE(nodes[5]->getActionByTag(7), nullptr);
    EXPECT_EQ(nodes[5]->getNumberOfRunningActions(), 2);
}

}  // namespace
