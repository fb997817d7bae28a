/*
 * Checks that printf-style log lines reach the installed sink and the trace with the same text,
 * and go to standard error when no sink is set.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/clock.h"
#include "trace_capture.h"

namespace {

TEST(LogTest, FormatsLinesForTheSinkAndTracesThem) {
    TraceCapture capture;
    engine::log("Tag=%d", 7);
    engine::log("Began: X= %f  and  Y=%f", 68.0, 695.5);
    engine::log("onHttpRequestCompleted - Response code: %lu", 200ul);
    // Makes a line of 2012 characters, prefix included, which must arrive uncut.
    const std::string longText(2000, 'w');
    engine::log("Request to: %s", longText.c_str());

    ASSERT_EQ(capture.logLines().size(), 4u);
    EXPECT_EQ(capture.logLines()[0], "Tag=7");
    EXPECT_EQ(capture.logLines()[1], "Began: X= 68.000000  and  Y=695.500000");
    EXPECT_EQ(capture.logLines()[2], "onHttpRequestCompleted - Response code: 200");
    EXPECT_EQ(capture.logLines()[3], "Request to: " + longText);
    EXPECT_EQ(capture.texts("log"), capture.logLines());
    EXPECT_EQ(capture.events()[0].time, engine::now());
}

TEST(LogTest, WithoutASinkLinesGoToStandardError) {
    // Installing a sink and then clearing it proves that null restores the standard error output,
    // whatever was set before.
    engine::setLogSink([](const std::string&) {});
    engine::setLogSink(nullptr);
    testing::internal::CaptureStderr();
    engine::log("Banner no is %d", 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Banner no is 2\n");
}

}  // namespace
