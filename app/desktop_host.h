#pragma once
#include <string>
#include <vector>

// The desktop Java host (host/), which stands in for the device's activity in tests and the
// runner. Start a Java VM with its jars on the class path first (tools/java_vm).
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

// How the host answers on its own, like a device (host/java/desktophost/HostSettings.java).
// The defaults: offline, no advertisement ready.
struct Answers {
    bool online = false;             // the connectivity test's answer
    bool interstitialReady = false;  // isAvailAd answers AvailAd (else NotAvailAd)
    bool videoReady = false;         // loadAdcolony_Reward plays one (else myInternetMessage)
    bool videoWatched = true;        // ... and reports it watched with myCppFunction
    bool closesApp = true;           // after "closeApp", a shown interstitial closes the app
};
// All of them; a host set this way has every method again (see lackMethod).
void setAnswers(const Answers& answers);
// Only the connectivity test's answer.
void setOnline(bool online);
// One answer, the others as they are.
enum class Answer { Online, InterstitialReady, VideoReady, VideoWatched, ClosesApp };
void setAnswer(Answer which, bool value);
// From now on the host has no Java method of that name, as an older host build: the game's
// calls to it do nothing (the connectivity test answers false) and are not recorded.
void lackMethod(const std::string& method);
// Whether the host has closed the application (after the quit popup's interstitial) since
// the last take.
bool takeAppClosed();

// The calls recorded by the host since the last take, oldest first.
std::vector<HostCall> takeCalls();
// Whether the host's Java method of that name has run since the last forgetCalls() (takes
// aside): the method was found and ran, not merely asked for.
bool wasCalled(const std::string& method);
// Forgets every recorded call, taken or not.
void forgetCalls();

}  // namespace desktop_host
