// Linked only into executables that carry the native methods themselves (tests, the desktop
// runner), not into the shared library. With this hook present, the Java host's
// System.loadLibrary("game_native") binds to the executable (a statically linked JNI
// library) instead of loading a second copy of the game, and the JVM then finds the native
// methods by their exported names in the executable (which must export its symbols).
#include <jni.h>

#include "app/native/library_load.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_game_native(JavaVM* vm, void*) {
    libraryLoaded(vm);
    return JNI_VERSION_1_8;  // the least a statically linked library may answer
}
