/*
 * Launches a Java VM through JNI and later destroys it, with one mutex guarding which VM is this
 * code's to end and whether one has ended. start() refuses before building anything if a VM exists
 * or has ended, and the bridge gets the VM only after creation succeeded. end() detaches the
 * bridge first, then destroys.
 */
#include "tools/java_vm/java_vm.h"

#include <jni.h>

#include <mutex>

#include "engine/jni/jni_bridge.h"
#include "engine/log.h"

namespace java_vm {
namespace {

std::mutex vmMutex;
JavaVM* startedVm = nullptr;  // ours to end
bool vmEnded = false;         // a VM ended in this process: none can start again

}  // namespace

bool start(const std::vector<std::string>& classPath, const std::vector<std::string>& options) {
    std::lock_guard<std::mutex> lock(vmMutex);
    JavaVM* existing = nullptr;
    jsize count = 0;
    // The second check finds a VM that the bridge does not hold but the process already has.
    if (engine::jni::javaVm() || (JNI_GetCreatedJavaVMs(&existing, 1, &count) == JNI_OK && count > 0)) {
        engine::log("Java VM not started: this process already has one");
        return false;
    }
    if (vmEnded) {
        engine::log("Java VM not started: a VM cannot be started again in the same process");
        return false;
    }

    std::string path = "-Djava.class.path=";
    for (std::size_t i = 0; i < classPath.size(); ++i) {
        if (i > 0) path += ':';
        path += classPath[i];
    }
    std::vector<std::string> texts{path};
    texts.insert(texts.end(), options.begin(), options.end());
    std::vector<JavaVMOption> vmOptions;
    // Each option points into its string's own buffer, so `texts` must be complete before this
    // loop and stay unchanged until JNI_CreateJavaVM returns.
    for (std::string& text : texts) vmOptions.push_back({&text[0], nullptr});

    JavaVMInitArgs initArgs{};
    initArgs.version = JNI_VERSION_1_8;
    initArgs.nOptions = static_cast<jint>(vmOptions.size());
    initArgs.options = vmOptions.data();
    // An unknown option makes the creation fail instead of being skipped.
    initArgs.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &initArgs);
    if (rc != JNI_OK) {
        engine::log("Java VM could not be started (error %d)", static_cast<int>(rc));
        return false;
    }
    startedVm = vm;
    engine::jni::adoptJavaVm(vm);
    return true;
}

void end() {
    std::lock_guard<std::mutex> lock(vmMutex);
    engine::jni::releaseJavaVm();
    if (!startedVm) return;
    JavaVM* const vm = startedVm;
    // Cleared before the VM goes, so a second end() returns early.
    startedVm = nullptr;
    vmEnded = true;
    vm->DestroyJavaVM();
}

}  // namespace java_vm
