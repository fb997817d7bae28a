#pragma once
#include <string>
#include <vector>

// Starts and ends a Java VM inside a desktop program (the runner, the tests, the benchmarks),
// which stands in for the device's activity: on a device the VM is already running when the
// library loads. The only part of the build that links the VM's library.
namespace java_vm {

// Starts a VM through the invocation API with the given class path entries and further VM
// options ("-Dname=value", "-Xcheck:jni"), and hands it to the engine's JNI bridge. The
// calling thread is attached to it. False (and logged) when the process already has a VM, one
// ended before (a process can start only one), or it cannot be started.
bool start(const std::vector<std::string>& classPath, const std::vector<std::string>& options = {});

// Takes the VM back from the bridge and ends it, when start() made it; a VM that came from
// elsewhere is only let go. No call may be running.
void end();

}  // namespace java_vm
