/*
 * Keeps the process's Java VM and calls static Java methods that take only strings. A VM has to be
 * adopted first; without one, calls return false or null. callStaticVoid() and callStaticBoolean()
 * both go through callStatic(), which checks signature and text, gets the thread's environment,
 * finds the method in a shared cache and converts the arguments. Releasing the VM empties that
 * cache. Java exceptions are cleared here and reported as failure.
 */
#include "engine/jni/jni_bridge.h"

#include <atomic>
#include <climits>
#include <map>
#include <memory>
#include <mutex>

#include "engine/jni/utf8.h"
#include "engine/log.h"

namespace engine::jni {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

// Atomic because currentEnv() and ending threads read it without taking vmMutex.
std::atomic<JavaVM*> currentVm{nullptr};
std::mutex vmMutex;  // guards adopting and releasing

// Detaches a thread that this bridge attached, when the thread ends.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        // A thread may end after the VM was released or replaced; the comparison keeps it from
        // calling into a VM that is no longer current.
        if (vm && vm == currentVm.load()) vm->DetachCurrentThread();
    }
};
// Filled only by currentEnv() when it attaches the thread itself. Threads that were already
// attached are therefore not detached here.
thread_local ThreadAttachment attachment;

// Every static method asked for so far, found or not, by "class.name(signature)".
std::mutex methodsMutex;
// Owns the global class references. A failed lookup is kept as an empty entry, so it is not
// retried until the VM is released.
std::map<std::string, StaticMethod> keptMethods;

StaticMethod lookUpStaticMethod(JNIEnv* env, const std::string& className, const std::string& method,
                                const std::string& signature) {
    // A missing class or method is not an error of ours: the host simply lacks it.
    LocalRef<jclass> cls(env, env->FindClass(className.c_str()));
    // The exception must be cleared before the next JNI lookup, which may not run with one
    // pending.
    if (clearException(env) || !cls) return {};
    const jmethodID id = env->GetStaticMethodID(cls.get(), method.c_str(), signature.c_str());
    if (clearException(env) || !id) return {};
    // The local reference ends with this function. The global one keeps the class loaded, and the
    // method ID is valid only as long as that.
    const auto global = static_cast<jclass>(env->NewGlobalRef(cls.get()));
    if (!global) return {};
    return {global, id};
}

// Lets go of the kept classes (while the VM still runs).
void releaseKeptMethods(JavaVM* vm) {
    JNIEnv* env = nullptr;
    // Takes the VM as a parameter because currentVm is already null by now, so currentEnv() would
    // find nothing.
    const bool attached = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) == JNI_OK;
    std::lock_guard<std::mutex> lock(methodsMutex);
    for (const auto& entry : keptMethods) {
        if (attached && entry.second.cls) env->DeleteGlobalRef(entry.second.cls);
    }
    keptMethods.clear();
}

// "(" followed by `count` string parameters, ")" and the return type.
bool takesOnlyStrings(const std::string& signature, std::size_t count, char returnType) {
    // Two arguments and 'V' give "(Ljava/lang/String;Ljava/lang/String;)V". The match must be
    // exact because JNI does not check the untyped argument array against the method.
    static const std::string kString = "Ljava/lang/String;";
    std::string expected = "(";
    for (std::size_t i = 0; i < count; ++i) expected += kString;
    expected += ')';
    expected += returnType;
    return signature == expected;
}

// One static call. `answer` receives the boolean result for 'Z' methods.
bool callStatic(const std::string& className, const std::string& method, const std::string& signature,
                const std::vector<std::string>& args, char returnType, jboolean* answer) {
    if (!takesOnlyStrings(signature, args.size(), returnType)) {
        log("Java call %s skipped: signature %s does not match %zu text arguments", method.c_str(),
            signature.c_str(), args.size());
        return false;
    }
    // The text is checked before anything else, so a bad argument is reported even without a host.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!isValidUtf8(args[i])) {
            log("Java call %s skipped: argument %zu is not valid UTF-8", method.c_str(), i + 1);
            return false;
        }
    }

    JNIEnv* env = currentEnv();
    if (!env) return false;
    const StaticMethod target = staticMethod(className, method, signature);
    if (!target) return false;

    // `values` holds bare handles, so these owners must live until the call has returned. They
    // then free the local references at once, which matters on a native thread that has no Java
    // frame to free them.
    std::vector<std::unique_ptr<LocalRef<jstring>>> strings;
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        strings.push_back(std::make_unique<LocalRef<jstring>>(env, newJavaString(env, args[i])));
        if (!*strings.back()) {
            log("Java call %s skipped: argument %zu could not be made a Java string", method.c_str(), i + 1);
            return false;
        }
        values[i].l = strings.back()->get();
    }

    jboolean result = JNI_FALSE;
    if (returnType == 'Z') {
        result = env->CallStaticBooleanMethodA(target.cls, target.id, values.data());
    } else {
        env->CallStaticVoidMethodA(target.cls, target.id, values.data());
    }
    // Checked before `result` is used, since a call that threw has no meaningful return value.
    if (clearException(env)) {
        log("Java method %s threw an exception; it was cleared", method.c_str());
        return false;
    }
    if (answer) *answer = result;
    return true;
}

}  // namespace

void adoptJavaVm(JavaVM* vm) {
    std::lock_guard<std::mutex> lock(vmMutex);
    currentVm = vm;
}

JavaVM* javaVm() { return currentVm.load(); }

JavaVM* releaseJavaVm() {
    std::lock_guard<std::mutex> lock(vmMutex);
    // Cleared first, so new currentEnv() calls get null before the kept classes go. A second
    // release finds null and does nothing.
    JavaVM* vm = currentVm.exchange(nullptr);
    if (!vm) return nullptr;
    releaseKeptMethods(vm);
    return vm;
}

JNIEnv* currentEnv() {
    JavaVM* vm = currentVm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (rc == JNI_OK) return env;
    // Only a detached thread can be helped by attaching; other codes, such as an unsupported
    // version, are final.
    if (rc != JNI_EDETACHED) {
        log("Java VM: no JNI environment for this thread (error %d)", static_cast<int>(rc));
        return nullptr;
    }
    char name[] = "engine-native";
    JavaVMAttachArgs attachArgs{kJniVersion, name, nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &attachArgs) != JNI_OK) {
        log("Java VM: this thread could not be attached");
        return nullptr;
    }
    // Makes the thread detach when it ends. Later calls on it succeed at GetEnv above and don't
    // attach again.
    attachment.vm = vm;
    return env;
}

StaticMethod staticMethod(const std::string& className, const std::string& method, const std::string& signature) {
    JNIEnv* env = currentEnv();
    if (!env) return {};
    // Class "a/B", method "run" and signature "()V" give "a/B.run()V", so overloads get separate
    // entries.
    const std::string key = className + '.' + method + signature;
    {
        std::lock_guard<std::mutex> lock(methodsMutex);
        const auto kept = keptMethods.find(key);
        if (kept != keptMethods.end()) return kept->second;
    }
    // Looked up without the lock: loading the class may load this library, whose load hook
    // asks for methods as well.
    const StaticMethod found = lookUpStaticMethod(env, className, method, signature);
    std::lock_guard<std::mutex> lock(methodsMutex);
    const auto [kept, added] = keptMethods.emplace(key, found);
    // Two threads may look up the same method at once. The first entry stays, and the later thread
    // deletes its own extra global reference.
    if (!added && found.cls) env->DeleteGlobalRef(found.cls);
    return kept->second;
}

bool callStaticVoid(const std::string& className, const std::string& method, const std::string& signature,
                    const std::vector<std::string>& args) {
    return callStatic(className, method, signature, args, 'V', nullptr);
}

bool callStaticBoolean(const std::string& className, const std::string& method, const std::string& signature,
                       const std::vector<std::string>& args) {
    jboolean answer = JNI_FALSE;
    // False means either that the call failed or that Java answered false; the caller can't tell
    // which.
    return callStatic(className, method, signature, args, 'Z', &answer) && answer == JNI_TRUE;
}

jstring newJavaString(JNIEnv* env, const std::string& utf8) {
    static_assert(sizeof(char16_t) == sizeof(jchar), "UTF-16 units are jchars");
    std::u16string text;
    // jsize is a signed 32-bit count, so longer text is refused before the cast. NewString takes
    // UTF-16, which avoids the modified UTF-8 that NewStringUTF expects for characters beyond the
    // 16-bit range. The caller owns the returned local reference.
    if (!env || !utf8ToUtf16(utf8, text) || text.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    jstring result = env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
    if (clearException(env)) return nullptr;
    return result;
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    // Copies the units into our own buffer, so there are no borrowed characters to release
    // afterwards.
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&units[0]));
    if (clearException(env)) return std::string();
    return utf16ToUtf8(units);
}

// True means an exception was pending and is now gone, so callers treat true as failure of the JNI
// call just made.
bool clearException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace engine::jni
