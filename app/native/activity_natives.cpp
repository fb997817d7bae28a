// The native methods of the host's main activity. Their exported names are the standard JNI
// names of the activity's class path, a build setting: cmake/host.cmake turns the path into
// APP_ACTIVITY_JNI_MANGLED ('_' escaped as "_1", then '/' as '_').
#include <jni.h>

#include "app/host_callbacks.h"

#ifndef APP_ACTIVITY_JNI_MANGLED
#error "APP_ACTIVITY_JNI_MANGLED (the mangled activity class path) is not set by the build"
#endif

#define APP_NATIVE_CONCAT_(a, b) a##b
#define APP_NATIVE_CONCAT(a, b) APP_NATIVE_CONCAT_(a, b)
// Java_<mangled class path>_<method>
#define APP_ACTIVITY_NATIVE(method) APP_NATIVE_CONCAT(APP_NATIVE_CONCAT(Java_, APP_ACTIVITY_JNI_MANGLED), _##method)

extern "C" {

JNIEXPORT void JNICALL APP_ACTIVITY_NATIVE(myCppFunction)(JNIEnv*, jobject) {
    host_callbacks::onRewardedVideoWatched();
}

JNIEXPORT void JNICALL APP_ACTIVITY_NATIVE(myInternetMessage)(JNIEnv*, jobject) { host_callbacks::onNoAdToShow(); }

JNIEXPORT void JNICALL APP_ACTIVITY_NATIVE(AvailAd)(JNIEnv*, jobject) { host_callbacks::onInterstitialAvailable(); }

JNIEXPORT void JNICALL APP_ACTIVITY_NATIVE(NotAvailAd)(JNIEnv*, jobject) { host_callbacks::onInterstitialMissing(); }

JNIEXPORT void JNICALL APP_ACTIVITY_NATIVE(ShowBannerAd)(JNIEnv*, jobject) { host_callbacks::onHostBannerShown(); }

JNIEXPORT void JNICALL APP_ACTIVITY_NATIVE(HideBannerAd)(JNIEnv*, jobject) { host_callbacks::onHostBannerHidden(); }

JNIEXPORT void JNICALL APP_ACTIVITY_NATIVE(initGameViaNative)(JNIEnv*, jobject) {
    host_callbacks::onHostReadyForAds();
}

}  // extern "C"
