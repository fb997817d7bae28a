#pragma once
#include <jni.h>

// What every load hook does (the shared library's JNI_OnLoad, and JNI_OnLoad_game_native of
// executables that carry the native methods): keeps the VM and looks the host's classes and
// methods up once.
void libraryLoaded(JavaVM* vm);
