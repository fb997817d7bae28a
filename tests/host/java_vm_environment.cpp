// One Java VM for the whole test program (a process can start only one), with the desktop
// host and its variants on the class path and the VM's JNI checks on.
#include <gtest/gtest.h>

#include "engine/jni/jni_bridge.h"

namespace {

class JavaVmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(engine::jni::createJavaVm({DESKTOP_HOST_JAR, DESKTOP_HOST_VARIANTS_JAR}, {"-Xcheck:jni"}));
    }
    void TearDown() override { engine::jni::destroyJavaVm(); }
};

::testing::Environment* const javaVm = ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

}  // namespace
