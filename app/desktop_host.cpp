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

// A static method of the host's recorder; null (nothing pending) when it is missing.
jmethodID recorderMethod(JNIEnv* env, const LocalRef<jclass>& cls, const char* name, const char* signature) {
    if (clearException(env) || !cls) return nullptr;
    const jmethodID id = env->GetStaticMethodID(cls.get(), name, signature);
    return clearException(env) ? nullptr : id;
}

// The text fields of one recorded call: {method, args...}.
bool readCall(JNIEnv* env, jobjectArray row, HostCall& call) {
    const jsize fields = env->GetArrayLength(row);
    for (jsize f = 0; f < fields; ++f) {
        LocalRef<jstring> text(env, static_cast<jstring>(env->GetObjectArrayElement(row, f)));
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
    const char* cls = method == "endGame" ? kFeedbackClass : AppActivityClassName;
    const char* caller = thread == CallThread::NewJavaThread ? "callNativeFromNewThread" : "callNative";
    return engine::jni::callStaticVoid(cls, caller, "(Ljava/lang/String;)V", {method});
}

void setOnline(bool online) {
    JNIEnv* env = engine::jni::currentEnv();
    if (!env) return;
    LocalRef<jclass> cls(env, env->FindClass(kRecorderClass));
    const jmethodID id = recorderMethod(env, cls, "setOnline", "(Z)V");
    if (id) env->CallStaticVoidMethod(cls.get(), id, online ? JNI_TRUE : JNI_FALSE);
    if (clearException(env) || !id) engine::log("Desktop host: the connectivity answer was not set");
}

std::vector<HostCall> takeCalls() {
    std::vector<HostCall> calls;
    JNIEnv* env = engine::jni::currentEnv();
    if (!env) return calls;
    LocalRef<jclass> cls(env, env->FindClass(kRecorderClass));
    const jmethodID id = recorderMethod(env, cls, "takeCalls", "()[[Ljava/lang/String;");
    LocalRef<jobjectArray> rows(env, id ? static_cast<jobjectArray>(env->CallStaticObjectMethod(cls.get(), id)) : nullptr);
    if (clearException(env) || !rows) {
        engine::log("Desktop host: the recorded calls could not be read");
        return calls;
    }
    const jsize count = env->GetArrayLength(rows.get());
    for (jsize i = 0; i < count; ++i) {
        LocalRef<jobjectArray> row(env, static_cast<jobjectArray>(env->GetObjectArrayElement(rows.get(), i)));
        HostCall call;
        if (clearException(env) || !row || !readCall(env, row.get(), call)) {
            engine::log("Desktop host: a recorded call could not be read");
            break;
        }
        calls.push_back(std::move(call));
    }
    return calls;
}

}  // namespace desktop_host
