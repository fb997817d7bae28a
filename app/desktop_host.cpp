/*
 * Steers the desktop Java host through JNI and reads back what it saw: it has the host call native
 * methods, sets the answers the host will give, and fetches the calls it recorded. Settings and
 * recorded calls stay on the Java side, so nothing is kept here between calls. A test would
 * typically set the answers, let the game run, then take the calls or ask for a single method.
 */
#include "app/desktop_host.h"

#include <utility>

#include "app/game_state.h"
#include "engine/jni/jni_bridge.h"
#include "engine/log.h"

namespace desktop_host {
namespace {

using engine::jni::clearException;
using engine::jni::LocalRef;

constexpr const char* kFeedbackClass = "com/tolbrinex/dawnskilletjamboree/Feedback";
constexpr const char* kRecorderClass = "desktophost/HostCalls";
constexpr const char* kSettingsClass = "desktophost/HostSettings";
constexpr const char* kAnswersClass = "desktophost/HostAnswers";

// The text fields of one recorded call: {method, args...}.
bool readCall(JNIEnv* env, jobjectArray row, HostCall& call) {
    // A row without fields still counts as read and leaves the method name empty.
    const jsize fields = env->GetArrayLength(row);
    for (jsize f = 0; f < fields; ++f) {
        LocalRef<jstring> text(env, static_cast<jstring>(env->GetObjectArrayElement(row, f)));
        // Most JNI functions must not be called while an exception is pending, so it is cleared
        // before the text is converted.
        if (clearException(env)) return false;
        std::string value = engine::jni::toUtf8(env, text.get());
        if (f == 0) {
            call.method = std::move(value);
        } else {
            call.args.push_back(std::move(value));
        }
    }
    return true;
}

}  // namespace

bool callNative(const std::string& method, CallThread thread) {
    const char* cls = method == "endGame" ? kFeedbackClass : gameState.AppActivityClassName;
    // Whichever class was picked must have both callers, each static and taking the native
    // method's name as its one String.
    const char* caller = thread == CallThread::NewJavaThread ? "callNativeFromNewThread" : "callNative";
    return engine::jni::callStaticVoid(cls, caller, "(Ljava/lang/String;)V", {method});
}

void setAnswers(const Answers& answers) {
    // A JNIEnv is valid only on its own thread, so it is fetched on every call instead of being
    // stored.
    JNIEnv* env = engine::jni::currentEnv();
    const engine::jni::StaticMethod apply = engine::jni::staticMethod(kSettingsClass, "apply", "(ZZZZZ)V");
    if (env && apply) {
        // All five parameters are booleans, so the signature cannot reveal a swapped pair; the
        // order here must match that of apply in Java.
        env->CallStaticVoidMethod(apply.cls, apply.id, jboolean(answers.online), jboolean(answers.interstitialReady),
                                  jboolean(answers.videoReady), jboolean(answers.videoWatched),
                                  jboolean(answers.closesApp));
    }
    // The order matters: clearException is reached only with a usable env, and it also clears
    // whatever apply threw.
    if (!env || !apply || clearException(env)) engine::log("Desktop host: the answers were not set");
}

void setOnline(bool online) { setAnswer(Answer::Online, online); }

void setAnswer(Answer which, bool value) {
    // Online keeps this initial value. A new Answer needs its own case below, or it would change
    // the connectivity answer instead.
    const char* setter = "setOnline";
    switch (which) {
        case Answer::Online: break;
        case Answer::InterstitialReady: setter = "setInterstitialReady"; break;
        case Answer::VideoReady: setter = "setVideoReady"; break;
        case Answer::VideoWatched: setter = "setVideoWatched"; break;
        case Answer::ClosesApp: setter = "setClosesApp"; break;
    }
    JNIEnv* env = engine::jni::currentEnv();
    const engine::jni::StaticMethod set = engine::jni::staticMethod(kSettingsClass, setter, "(Z)V");
    if (env && set) env->CallStaticVoidMethod(set.cls, set.id, jboolean(value));
    if (!env || !set || clearException(env)) engine::log("Desktop host: the answer of %s was not set", setter);
}

void lackMethod(const std::string& method) {
    if (!engine::jni::callStaticVoid(kSettingsClass, "lack", "(Ljava/lang/String;)V", {method}))
        engine::log("Desktop host: the host still has %s", method.c_str());
}

bool takeAppClosed() { return engine::jni::callStaticBoolean(kAnswersClass, "takeAppClosed", "()Z"); }

std::vector<HostCall> takeCalls() {
    std::vector<HostCall> calls;
    JNIEnv* env = engine::jni::currentEnv();
    if (!env) return calls;
    const engine::jni::StaticMethod take = engine::jni::staticMethod(kRecorderClass, "takeCalls", "()[[Ljava/lang/String;");
    LocalRef<jobjectArray> rows(env, take ? static_cast<jobjectArray>(env->CallStaticObjectMethod(take.cls, take.id))
                                          : nullptr);
    // clearException comes first so that a pending exception is cleared even though the result is
    // then null as well. A method that was not found also ends here, through the null rows.
    if (clearException(env) || !rows) {
        engine::log("Desktop host: the recorded calls could not be read");
        return calls;
    }
    const jsize count = env->GetArrayLength(rows.get());
    for (jsize i = 0; i < count; ++i) {
        LocalRef<jobjectArray> row(env, static_cast<jobjectArray>(env->GetObjectArrayElement(rows.get(), i)));
        HostCall call;
        // An unreadable row ends the loop: its half-filled call is dropped, the calls before it
        // are still returned, and later rows are not read.
        if (clearException(env) || !row || !readCall(env, row.get(), call)) {
            engine::log("Desktop host: a recorded call could not be read");
            break;
        }
        calls.push_back(std::move(call));
    }
    return calls;
}

bool wasCalled(const std::string& method) {
    return engine::jni::callStaticBoolean(kRecorderClass, "wasCalled", "(Ljava/lang/String;)Z", {method});
}

void forgetCalls() {
    // Without a Java VM there is nothing to forget, so a failure is logged only when one exists.
    if (!engine::jni::callStaticVoid(kRecorderClass, "forget", "()V") && engine::jni::javaVm())
        engine::log("Desktop host: the recorded calls were not forgotten");
}

}  // namespace desktop_host
