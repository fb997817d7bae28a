// Static methods of the host, looked up once and kept: the same class and id for every later
// request, usable from threads attached later, and a missing one stays missing quietly.
#include <thread>

#include "host_test.h"

namespace {

using JniMethodsTest = HostTest;
using engine::jni::staticMethod;

TEST_F(JniMethodsTest, AMethodIsLookedUpOnceAndServesEveryThread) {
    const engine::jni::StaticMethod first = staticMethod("desktophost/HostCalls", "wasCalled", "(Ljava/lang/String;)Z");
    ASSERT_TRUE(first);
    const engine::jni::StaticMethod again = staticMethod("desktophost/HostCalls", "wasCalled", "(Ljava/lang/String;)Z");
    EXPECT_EQ(again.cls, first.cls);
    EXPECT_EQ(again.id, first.id);

    // A thread attached from native code calls through the kept class reference.
    bool ran = false;
    std::thread attached([&] {
        const engine::jni::StaticMethod kept = staticMethod("desktophost/HostCalls", "forget", "()V");
        JNIEnv* env = engine::jni::currentEnv();
        if (!kept || !env) return;
        env->CallStaticVoidMethod(kept.cls, kept.id);
        ran = !env->ExceptionCheck() && kept.cls == staticMethod("desktophost/HostCalls", "forget", "()V").cls;
    });
    attached.join();
    EXPECT_TRUE(ran);
}

TEST_F(JniMethodsTest, AMissingClassOrMethodIsEmptyEveryTimeAndLeavesNoException) {
    for (int time = 0; time < 2; ++time) {
        EXPECT_FALSE(staticMethod("desktophost/NoSuchClass", "forget", "()V"));
        EXPECT_FALSE(staticMethod("desktophost/HostCalls", "noSuchMethod", "()V"));
        EXPECT_FALSE(staticMethod("desktophost/HostCalls", "forget", "(I)V"));  // another signature
        JNIEnv* env = engine::jni::currentEnv();
        ASSERT_NE(env, nullptr);
        EXPECT_FALSE(env->ExceptionCheck());
    }
    EXPECT_TRUE(capture_.logLines().empty());
}

}  // namespace
