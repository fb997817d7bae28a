#include "app/admob_helper.h"

#include <vector>

#include "app/game_state.h"
#include "engine/jni/jni_bridge.h"
#include "engine/jni/utf8.h"
#include "engine/trace.h"

namespace {

constexpr const char* kNoArgs = "()V";
constexpr const char* kOneText = "(Ljava/lang/String;)V";
constexpr const char* kSixTexts =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Traces the request (with its text when `showArgs`), then calls the activity.
void callActivity(const char* method, const char* signature, const std::vector<std::string>& args = {},
                  bool showArgs = true) {
    std::string text = method;
    if (showArgs) {
        for (const std::string& arg : args) text += ' ' + (engine::isValidUtf8(arg) ? arg : std::string("<not UTF-8>"));
    }
    engine::trace("host", text);
    engine::jni::callStaticVoid(AppActivityClassName, method, signature, args);
}

}  // namespace

void AdmobHelper::hideAd() { callActivity("hideAd", kNoArgs); }
void AdmobHelper::showAd() { callActivity("showAd", kNoArgs); }
void AdmobHelper::isAvailAd() { callActivity("isAvailAd", kNoArgs); }
void AdmobHelper::loadAdmob() { callActivity("loadAdmob", kNoArgs); }
void AdmobHelper::loadChartBoost() { callActivity("loadChartboost", kNoArgs); }

void AdmobHelper::setValueForCheckScreen(const std::string& command) {
    callActivity("setValueForCheckScreen", kOneText, {command});
}

void AdmobHelper::showMoreApps(const std::string& address) { callActivity("showMoreApps", kOneText, {address}); }

void AdmobHelper::loadApp(const std::string& admobAppId, const std::string& admobUnit1, const std::string& admobUnit2,
                          const std::string& admobUnit3, const std::string& chartboostAppId,
                          const std::string& chartboostSignature) {
    // The identifiers are never traced or logged.
    callActivity("loadApp", kSixTexts,
                 {admobAppId, admobUnit1, admobUnit2, admobUnit3, chartboostAppId, chartboostSignature}, false);
}

void AdmobHelper::SaveImageAndroidJNI() { callActivity("SaveImageAndroidJNI", kNoArgs); }
void AdmobHelper::ShareImageJNI() { callActivity("ShareImageJNI", kNoArgs); }
void AdmobHelper::loadAdcolony_Reward() { callActivity("loadAdcolony_Reward", kNoArgs); }

bool AdmobHelper::isInternetConnected() {
    engine::trace("host", "isConnected");
    return engine::jni::callStaticBoolean(InternetClassName, "isConnected", "()Z");
}
