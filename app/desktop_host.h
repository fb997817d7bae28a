#pragma once
#include <string>
#include <vector>

// The desktop Java host (host/), which stands in for the device's activity in tests and the
// runner. Start a Java VM with its jars on the class path first (engine::jni::createJavaVm).
namespace desktop_host {

// One call the game made into the host: the Java method and its text arguments.
struct HostCall {
    std::string method;
    std::vector<std::string> args;

    bool operator==(const HostCall& other) const { return method == other.method && args == other.args; }
};

enum class CallThread {
    Current,        // on the calling thread
    NewJavaThread,  // on a new Java thread, as the device's host does; returns when it ended
};

// Makes the host call one of the game's native methods: "myCppFunction",
// "myInternetMessage", "AvailAd", "NotAvailAd", "ShowBannerAd", "HideBannerAd",
// "initGameViaNative" on the activity (AppActivityClassName), "endGame" on Feedback.
// False (and logged) when Java failed, e.g. no such native method.
bool callNative(const std::string& method, CallThread thread = CallThread::Current);

// What the host's connectivity test answers (offline until told).
void setOnline(bool online);

// The calls recorded by the host since the last take, oldest first.
std::vector<HostCall> takeCalls();

}  // namespace desktop_host
