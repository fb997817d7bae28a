// One Java VM for the whole test program (a process can start only one), with the desktop
// host and its variants on the class path and the VM's JNI checks on.
#include <gtest/gtest.h>

#include "tools/java_vm/java_vm.h"

namespace {

class JavaVmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(java_vm::start({DESKTOP_HOST_JAR, DESKTOP_HOST_VARIANTS_JAR}, {"-Xcheck:jni"}));
    }
    void TearDown() override { java_vm::end(); }
};

::testing::Environment* const javaVm = ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

}  // namespace
