// The library's load hook and the host's fixed Feedback native method.
#include <jni.h>

#include "app/admob_helper.h"
#include "app/host_callbacks.h"
#include "app/native/library_load.h"
#include "app/startup.h"
#include "engine/jni/jni_bridge.h"

void libraryLoaded(JavaVM* vm) {
    engine::jni::adoptJavaVm(vm);
    // On the thread that loads the library, which sees the host's classes: threads attached
    // later from native code may not (engine/jni/jni_bridge.h).
    AdmobHelper::lookUpHostMethods();
}

extern "C" {

// The host loaded this library: the game's calls into Java use the host's VM.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    libraryLoaded(vm);
    gameStartup();  // the application object exists before the engine calls any of its hooks
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_tolbrinex_dawnskilletjamboree_Feedback_endGame(JNIEnv*, jobject) {
    host_callbacks::onEndGame();
}

}  // extern "C"
