// The library's load hook and the host's fixed Feedback native method.
#include <jni.h>

#include "app/host_callbacks.h"
#include "app/startup.h"
#include "engine/jni/jni_bridge.h"

extern "C" {

// The host loaded this library: the game's calls into Java use the host's VM.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::jni::adoptJavaVm(vm);
    gameStartup();  // the application object exists before the engine calls any of its hooks
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_tolbrinex_dawnskilletjamboree_Feedback_endGame(JNIEnv*, jobject) {
    host_callbacks::onEndGame();
}

}  // extern "C"
