/*
 * Checks that requests to the system are kept for reading back: message boxes, opened addresses
 * and the wish to end the game, with the same calls appearing in call order under the "system"
 * trace.
 */
#include "engine/system_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trace_capture.h"

namespace {

TEST(SystemServicesTest, RequestsAreRecordedAndTraced) {
    TraceCapture capture;
    engine::SystemServices system;
    system.showMessageBox("Video unlocked", "Reward");
    EXPECT_TRUE(system.openUrl("https://example.test/more"));
    EXPECT_FALSE(system.endRequested());
    system.endGame();

    ASSERT_EQ(system.messageBoxes().size(), 1u);
    EXPECT_EQ(system.messageBoxes()[0].message, "Video unlocked");
    EXPECT_EQ(system.messageBoxes()[0].title, "Reward");
    EXPECT_EQ(system.openedUrls(), std::vector<std::string>{"https://example.test/more"});
    EXPECT_TRUE(system.endRequested());
    // The trace puts the title before the message, the reverse of the argument order.
    EXPECT_EQ(capture.texts("system"),
              (std::vector<std::string>{"message box Reward: Video unlocked", "open url https://example.test/more",
                                        "end game"}));
}

}  // namespace
