// The engine's entry points for the Java side of a device (host/java/engine/NativeEngine.java):
// the surface's creation with its size and the writable folder, one frame at a time, touches
// and key releases, pause, resume and the surface's end. The Java side makes every call from
// its one frame thread, so nothing here locks; the host's own calls arrive on other threads
// through app/host_callbacks.h.
#include <jni.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <utility>

#include "app/host_callbacks.h"
#include "app/startup.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/event_dispatcher.h"
#include "engine/jni/jni_bridge.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/system_services.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

engine::EventDispatcher* inputWhileRunning() {
    return engine::engineRunning() ? &engine::director().eventDispatcher() : nullptr;
}

engine::Vec2 viewPoint(jfloat x, jfloat y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// Why a surface of that size with that writable folder is not one a device gives, or empty.
// The folder may be missing (it is made at the first write) but must be named absolutely: a
// relative name would put the settings store in whatever folder the process runs in.
std::string surfaceRefusal(jint width, jint height, const std::string* writablePath) {
    for (const auto& [name, side] : {std::pair{"width", width}, std::pair{"height", height}}) {
        if (side < 1 || side > engine::kMostVisibleSide)
            return std::string(name) + " " + std::to_string(side) + " is outside 1 to " +
                   std::to_string(engine::kMostVisibleSide) + " pixels";
    }
    if (!writablePath) return "writablePath is null";
    const std::string quoted = "writablePath \"" + *writablePath + "\"";
    if (writablePath->empty() || writablePath->front() != '/') return quoted + " is not an absolute path";
    struct stat info {};
    const bool isFolder = ::stat(writablePath->c_str(), &info) == 0 ? S_ISDIR(info.st_mode) : errno != ENOTDIR;
    if (!isFolder) return quoted + " is not a folder";
    return {};
}

// Throws an IllegalArgumentException with that message into the Java caller.
void throwIllegalArgument(JNIEnv* env, const std::string& message) {
    jclass type = env->FindClass("java/lang/IllegalArgumentException");
    if (!type) return;  // its NoClassDefFoundError is pending
    const jmethodID make = env->GetMethodID(type, "<init>", "(Ljava/lang/String;)V");
    jstring text = make ? engine::jni::newJavaString(env, message) : nullptr;
    jobject error = text ? env->NewObject(type, make, text) : nullptr;
    if (error) {
        env->Throw(static_cast<jthrowable>(error));
    } else if (!env->ExceptionCheck()) {
        env->ThrowNew(type, "a value of the surface is refused");
    }
}

// The top-most node of that name that is shown, in draw order.
engine::Node* shownNodeNamed(engine::Scene* scene, const std::string& name) {
    engine::Node* found = nullptr;
    for (engine::Node* node : engine::drawOrder(scene)) {
        if (node->getName() == name && node->isVisibleInTree()) found = node;
    }
    return found;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_engine_NativeEngine_created(JNIEnv* env, jclass, jint width, jint height,
                                                        jstring writablePath, jstring assetPath) {
    if (engine::engineRunning()) {
        engine::log("Engine: the surface was created again; the running engine goes on");
        return;
    }
    engine::EngineConfig config;
    config.writablePath = engine::jni::toUtf8(env, writablePath);
    const std::string refusal = surfaceRefusal(width, height, writablePath ? &config.writablePath : nullptr);
    if (!refusal.empty()) {
        throwIllegalArgument(env, refusal);  // nothing starts
        return;
    }
    if (!assetPath) {
        engine::log("Engine: not started: the surface needs a size and both folders");
        return;
    }
    config.assetRoot = engine::jni::toUtf8(env, assetPath);
    config.visibleSize = {static_cast<float>(width), static_cast<float>(height)};
    engine::startEngine(config);
    host_callbacks::engineStarted();
    gameStartup();
    gameLaunch();
}

JNIEXPORT jboolean JNICALL Java_engine_NativeEngine_frame(JNIEnv*, jclass) {
    if (!engine::engineRunning()) return JNI_FALSE;
    engine::director().tick(kFrameSeconds);
    const bool ended = engine::director().isEnded() || engine::systemServices().endRequested();
    return ended ? JNI_FALSE : JNI_TRUE;
}

JNIEXPORT void JNICALL Java_engine_NativeEngine_touchBegan(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    if (engine::EventDispatcher* input = inputWhileRunning()) input->queueTouchBegan(id, viewPoint(x, y));
}

JNIEXPORT void JNICALL Java_engine_NativeEngine_touchMoved(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    if (engine::EventDispatcher* input = inputWhileRunning()) input->queueTouchMoved(id, viewPoint(x, y));
}

JNIEXPORT void JNICALL Java_engine_NativeEngine_touchEnded(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    if (engine::EventDispatcher* input = inputWhileRunning()) input->queueTouchEnded(id, viewPoint(x, y));
}

JNIEXPORT void JNICALL Java_engine_NativeEngine_touchCancelled(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    if (engine::EventDispatcher* input = inputWhileRunning()) input->queueTouchCancelled(id, viewPoint(x, y));
}

JNIEXPORT void JNICALL Java_engine_NativeEngine_keyReleased(JNIEnv*, jclass, jint keyCode) {
    if (engine::EventDispatcher* input = inputWhileRunning()) input->queueKeyReleased(keyCode);
}

JNIEXPORT void JNICALL Java_engine_NativeEngine_paused(JNIEnv*, jclass) {
    engine::Application* application = engine::Application::getInstance();
    if (!engine::engineRunning() || !application) return;
    application->applicationDidEnterBackground();
    engine::store().commit();  // a device may end a process in the background without notice
}

JNIEXPORT void JNICALL Java_engine_NativeEngine_resumed(JNIEnv*, jclass) {
    engine::Application* application = engine::Application::getInstance();
    if (engine::engineRunning() && application) application->applicationWillEnterForeground();
}

JNIEXPORT void JNICALL Java_engine_NativeEngine_destroyed(JNIEnv*, jclass) { engine::shutdownEngine(); }

JNIEXPORT jstring JNICALL Java_engine_NativeEngine_runningScene(JNIEnv* env, jclass) {
    engine::Scene* scene = engine::engineRunning() ? engine::director().getRunningScene() : nullptr;
    return scene ? engine::jni::newJavaString(env, scene->getName()) : nullptr;
}

JNIEXPORT jfloatArray JNICALL Java_engine_NativeEngine_nodeBounds(JNIEnv* env, jclass, jstring name) {
    engine::Scene* scene = engine::engineRunning() ? engine::director().getRunningScene() : nullptr;
    const engine::Node* node = scene && name ? shownNodeNamed(scene, engine::jni::toUtf8(env, name)) : nullptr;
    if (!node) return nullptr;
    const engine::Size size = node->getContentSize();
    const engine::Rect box = node->getNodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
    const float viewHeight = engine::director().getVisibleSize().height;
    const jfloat bounds[4] = {box.minX(), viewHeight - box.maxY(), box.maxX(), viewHeight - box.minY()};
    jfloatArray result = env->NewFloatArray(4);
    if (!result) return nullptr;  // the OutOfMemoryError is left for the caller
    env->SetFloatArrayRegion(result, 0, 4, bounds);
    return result;
}

}  // extern "C"
