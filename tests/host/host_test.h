#pragma once
#include <gtest/gtest.h>

#include <ostream>

#include "app/desktop_host.h"
#include "app/game_state.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/jni/jni_bridge.h"
#include "temp_folder.h"
#include "trace_capture.h"

namespace desktop_host {
inline void PrintTo(const HostCall& call, std::ostream* out) {
    *out << call.method << "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) *out << (i ? ", " : "") << '"' << call.args[i] << '"';
    *out << ")";
}
inline void PrintTo(CallThread thread, std::ostream* out) {
    *out << (thread == CallThread::Current ? "calling thread" : "new Java thread");
}
}  // namespace desktop_host

// A running engine with a fresh writable folder, the desktop host of the process-wide Java VM
// (java_vm_environment.cpp) with nothing recorded and its default answers (offline, no
// advertisement ready), and the host globals at their load values. Tests may point the class-path globals at other hosts; they are restored.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(engine::jni::javaVm(), nullptr) << "the Java VM did not start";
        engine::EngineConfig config;
        config.assetRoot = folder_.path();
        config.writablePath = folder_.path();
        engine::startEngine(config);
        desktop_host::forgetCalls();
        desktop_host::setAnswers({});
        gameState.requestVideoItemIndex = 1;
        gameState.isAvail = false;
        gameState.IsBannerShow = false;
        capture_.clear();
    }

    void TearDown() override {
        gameState.AppActivityClassName = savedActivity_;
        gameState.InternetClassName = savedInternet_;
        if (engine::engineRunning()) engine::shutdownEngine();
        JNIEnv* env = engine::jni::currentEnv();
        EXPECT_FALSE(env && env->ExceptionCheck()) << "a Java exception was left pending";
    }

    static void nextFrame() { engine::director().tick(1.0f / 60.0f); }

    TempFolder folder_;
    TraceCapture capture_;

private:
    const char* savedActivity_ = gameState.AppActivityClassName;
    const char* savedInternet_ = gameState.InternetClassName;
};
