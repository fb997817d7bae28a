#pragma once
#include <jni.h>

#include <string>
#include <vector>

// Calls from the game into the Java host, and the Java VM they run in.
namespace engine::jni {

// --- the Java VM ---------------------------------------------------------------------------
// The engine never starts a VM, nor looks for one: on a device there is no VM library to
// link. The VM comes from the host's JNI_OnLoad, or from the desktop program that started it.

// Uses a VM that the process already has.
void adoptJavaVm(JavaVM* vm);
// The VM in use, or null.
JavaVM* javaVm();
// Lets go of the VM in use and releases the kept classes; the VM keeps running. Returns it,
// or null when there was none. No call may be running.
JavaVM* releaseJavaVm();

// The calling thread's JNI environment, attaching the thread to the VM when it is not yet
// (it is detached when the thread ends). Null when there is no VM.
JNIEnv* currentEnv();

// --- static methods, looked up once ----------------------------------------------------------
// A static method and its class (a global reference), kept for the life of the VM.
struct StaticMethod {
    jclass cls = nullptr;
    jmethodID id = nullptr;
    explicit operator bool() const { return id != nullptr; }
};

// The static method by class path ("a/b/C"), name and signature. The first request looks it
// up on the calling thread and keeps the answer, found or not; later ones only read the
// table, so no call pays for FindClass and GetStaticMethodID. On a device a thread attached
// from native code sees only the system class loader, where the host's classes are missing:
// the library's load hook (JNI_OnLoad, on the thread that loads it) must ask first for every
// method the game will call. Empty when there is no VM or the host lacks the class or method
// (the Java exception is cleared).
StaticMethod staticMethod(const std::string& className, const std::string& method, const std::string& signature);

// --- calls -----------------------------------------------------------------------------------
// Static methods whose parameters are all strings, found through staticMethod(). Every
// argument must be well-formed UTF-8; otherwise nothing is called and the skip is logged
// (without the text). A missing class or method, or no VM, skips the call silently. A Java
// exception is cleared (and logged when the method itself threw). Local references are
// deleted before returning.

// Signature "(Ljava/lang/String;...)V" with one string per argument. True when the method
// ran and returned normally.
bool callStaticVoid(const std::string& className, const std::string& method, const std::string& signature,
                    const std::vector<std::string>& args = {});
// Signature "(Ljava/lang/String;...)Z". True only when the method ran and answered exactly
// 1 (JNI_TRUE).
bool callStaticBoolean(const std::string& className, const std::string& method, const std::string& signature,
                       const std::vector<std::string>& args = {});

// A Java string made from UTF-8 text through UTF-16 (never modified UTF-8). Null, with no
// exception pending, when the text is not well-formed or the string cannot be made.
jstring newJavaString(JNIEnv* env, const std::string& utf8);
// The text of a Java string as UTF-8; empty for null.
std::string toUtf8(JNIEnv* env, jstring text);

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env);

// Owns one local reference and deletes it when it goes.
template <typename T>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    T ref_;
};

}  // namespace engine::jni
