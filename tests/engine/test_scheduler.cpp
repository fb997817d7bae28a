/*
 * Runs node schedules frame by frame and checks when their call-backs fire, for per-frame,
 * interval and one-shot timing. Call-backs log the running frame, a text or a count, frames(n)
 * moves the engine on, and the log is then compared with the expected result. A schedule is
 * addressed by its node and a string key, advances while the node is in the running scene, and is
 * dropped when the node is removed with clean-up.
 */
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"

using namespace engine;

namespace {

class SchedulerTest : public EngineFixture {};

TEST_F(SchedulerTest, PerFrameIntervalAndOnceFireOnTheirFrames) {
    auto node = addSprite();
    std::vector<int> perFrame, interval, once;
    std::vector<float> perFrameDt;
    node->schedule([&](float dt) { perFrame.push_back(runningFrame()); perFrameDt.push_back(dt); }, "check");
    node->schedule([&](float) { interval.push_back(runningFrame()); }, 0.1f, "ads");  // first call after 0.1 s
    node->scheduleOnce([&](float) { once.push_back(runningFrame()); }, 0.5f, "sound");
    frames(40);
    ASSERT_EQ(perFrame.size(), 40u);
    EXPECT_EQ(perFrame.front(), 1);
    EXPECT_FLOAT_EQ(perFrameDt.front(), kFrame);
    // 0.1 s lasts 6 frames at 60 frames a second, so the calls fall on multiples of 6; the next
    // would be frame 42, past the 40 that ran.
    EXPECT_EQ(interval, (std::vector<int>{6, 12, 18, 24, 30, 36}));
    EXPECT_EQ(once, (std::vector<int>{30}));
    EXPECT_FALSE(node->isScheduled("sound"));
    EXPECT_TRUE(node->isScheduled("ads"));
}

TEST_F(SchedulerTest, ACallBackMayUnscheduleOrRescheduleItself) {
    auto node = addSprite();
    int perFrameCalls = 0;
    int intervalCalls = 0;
    node->schedule(
        [&](float) {
            ++perFrameCalls;
            node->unschedule("once-only");
        },
        "once-only");
    node->schedule(
        [&, node](float) {
            // The second call, in frame 12, removes the key, so the other 48 of the 60 frames must
            // add nothing.
            if (++intervalCalls == 2) node->unschedule("twice");
        },
        0.1f, "twice");
    // Rescheduling the running key swaps the call-back while it runs; its own captures must
    // stay usable until it returns.
    auto label = std::make_shared<std::string>("first timing");
    std::vector<std::string> seen;
    // The captured copy of label belongs to the very call-back that schedule() replaces, so
    // reading it afterwards needs that call-back object to be still alive.
    node->schedule(
        [&, label](float) {
            node->schedule([&](float) { seen.push_back("second timing"); }, 0.2f, "retimed");
            seen.push_back(*label);
        },
        0.1f, "retimed");
    frames(60);
    EXPECT_EQ(perFrameCalls, 1);
    EXPECT_EQ(intervalCalls, 2);
    EXPECT_FALSE(node->isScheduled("twice"));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "first timing");
    EXPECT_EQ(seen.back(), "second timing");
}

TEST_F(SchedulerTest, PausedWhileTheNodeIsNotRunning) {
    auto node = whiteSprite();
    std::vector<int> calls;
    node->schedule([&](float) { calls.push_back(runningFrame()); }, 0.1f, "tick");  // made before it runs
    frames(30);
    EXPECT_TRUE(calls.empty());

    scene()->addChild(node);  // runs from frame 31: the first call comes one interval later
    frames(6);
    EXPECT_EQ(calls, (std::vector<int>{36}));

    scene()->removeChild(node.get(), /*cleanup=*/false);  // off the tree, schedules kept
    frames(30);
    EXPECT_EQ(calls, (std::vector<int>{36}));
    EXPECT_TRUE(node->isScheduled("tick"));

    // Frames 37 to 66 passed off the tree and must not count towards the interval. The node runs
    // again from frame 67, which makes 72 its sixth running frame.
    scene()->addChild(node);
    frames(6);
    EXPECT_EQ(calls, (std::vector<int>{36, 72}));
}

TEST_F(SchedulerTest, SchedulesGoWithTheirNode) {
    int removedCalls = 0;
    int destroyedCalls = 0;
    auto removed = addSprite();
    removed->schedule([&](float) { ++removedCalls; }, "a");
    std::weak_ptr<Node> destroyed;
    {
        // The block drops the local owner and keeps a weak pointer, so that removal from the
        // parent can destroy the node.
        auto n = addSprite();
        n->schedule([&](float) { ++destroyedCalls; }, 0.05f, "b");
        destroyed = n;
    }
    frames(3);
    const std::size_t before = director().scheduler().size();
    removed->removeFromParent();  // with clean-up
    destroyed.lock()->removeFromParent();
    EXPECT_TRUE(destroyed.expired());
    frames(30);
    EXPECT_EQ(removedCalls, 3);
    // 0.05 s is 3 frames, so the single call came in the third frame, just before the removal.
    EXPECT_EQ(destroyedCalls, 1);
    EXPECT_EQ(director().scheduler().size(), before - 2);

    // Put back after clean-up, the node has no schedule left to resume.
    scene()->addChild(removed);
    frames(5);
    EXPECT_EQ(removedCalls, 3);
}

}  // namespace
