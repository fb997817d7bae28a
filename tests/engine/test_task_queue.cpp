/*
 * Checks the order in which queued tasks run, first on one thread and then with four threads
 * posting while the test's own thread drains the queue. The tasks append to vectors, whose
 * contents show what ran and in which order.
 */
#include "engine/task_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using engine::TaskQueue;

namespace {

TEST(TaskQueueTest, RunsInPostingOrderAndLeavesTasksPostedMeanwhileForTheNextRun) {
    TaskQueue queue;
    std::vector<int> ran;
    queue.post([&] { ran.push_back(1); });
    queue.post([&] {
        ran.push_back(2);
        queue.post([&] { ran.push_back(3); });
    });
    EXPECT_FALSE(queue.empty());
    queue.runPending();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_FALSE(queue.empty());
    queue.runPending();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(queue.empty());
    queue.runPending();
    EXPECT_EQ(ran.size(), 3u);
}

TEST(TaskQueueTest, TasksPostedFromManyThreadsAllRunOnceInEachThreadsOrder) {
    TaskQueue queue;
    const int threads = 4, perThread = 2000;
    std::vector<std::vector<int>> seen(threads);
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t) {
        posters.emplace_back([&, t] {
            // seen has no lock, which relies on the tasks running inside runPending() on the
            // draining thread; the posters themselves never touch it.
            for (int i = 0; i < perThread; ++i) queue.post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    // The frame thread keeps draining while the others post.
    int runs = 0;
    // The cap keeps a lost task from looping forever. If it is reached while threads are still
    // posting, join() waits for them and the last runPending() picks up what is left.
    while (runs < 100000) {
        queue.runPending();
        ++runs;
        bool done = true;
        for (int t = 0; t < threads; ++t) done = done && static_cast<int>(seen[t].size()) == perThread;
        if (done) break;
    }
    for (std::thread& poster : posters) poster.join();
    queue.runPending();
    for (int t = 0; t < threads; ++t) {
        ASSERT_EQ(static_cast<int>(seen[t].size()), perThread);
        for (int i = 0; i < perThread; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

}  // namespace
