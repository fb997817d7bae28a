/*
 * Sends the game's requests to static Java methods of the host. Each request without a result goes
 * through callActivity, which writes a trace line and then makes the JNI call on the activity
 * class named in gameState. The connectivity test bypasses it, because it returns a value and
 * lives on another class. The method table feeds both the lookup and the list of names, but the
 * wrappers state their name and signature again, so a new method has to be entered in both places.
 */
#include "app/admob_helper.h"

#include <vector>

#include "app/game_state.h"
#include "engine/jni/jni_bridge.h"
#include "engine/jni/utf8.h"
#include "engine/log.h"
#include "engine/trace.h"

namespace {

constexpr const char* kNoArgs = "()V";
constexpr const char* kOneText = "(Ljava/lang/String;)V";
// JNI finds a method by its exact signature, so the number of String entries here must equal the
// number of texts loadApp passes.
constexpr const char* kSixTexts =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kConnectivityTest = "isConnected";
constexpr const char* kAnswersTruth = "()Z";

struct ActivityMethod {
    const char* name;
    const char* signature;
};
// Every static method of the activity that the game calls.
constexpr ActivityMethod kActivityMethods[] = {
    {"hideAd", kNoArgs},         {"showAd", kNoArgs},
    {"isAvailAd", kNoArgs},      {"loadAdmob", kNoArgs},
    {"loadChartboost", kNoArgs}, {"setValueForCheckScreen", kOneText},
    {"showMoreApps", kOneText},  {"loadApp", kSixTexts},
    {"SaveImageAndroidJNI", kNoArgs}, {"ShareImageJNI", kNoArgs},
    {"loadAdcolony_Reward", kNoArgs},
};

// A store page the host opens is a short address; a longer one is not handed over at all.
constexpr std::size_t kStoreLinkCap = 2048;

// Traces the request (with its text when `showArgs`), then calls the activity.
void callActivity(const char* method, const char* signature, const std::vector<std::string>& args = {},
                  bool showArgs = true) {
    std::string text = method;
    if (showArgs) {
        // The placeholder goes into the trace only; the Java call below still receives the
        // original bytes.
        for (const std::string& arg : args) text += ' ' + (engine::isValidUtf8(arg) ? arg : std::string("<not UTF-8>"));
    }
    engine::trace("host", text);
    engine::jni::callStaticVoid(gameState.AppActivityClassName, method, signature, args);
}

// The address for a log: without its query and fragment, at most kStoreLinkCap bytes, whole
// characters only.
std::string shownInLog(const std::string& address) {
    // With neither mark present, find_first_of gives npos and the whole address stays;
    // "a/b?id=3#top" becomes "a/b".
    std::string shown = address.substr(0, address.find_first_of("?#"));
    if (shown.size() > kStoreLinkCap) {
        // shown[cut] is the first byte to be dropped. If it is a UTF-8 continuation byte
        // (10xxxxxx), the cut would split a character, so it moves back to that character's lead
        // byte, which is dropped too. A three-byte character starting at 2047 moves the cut from
        // 2048 to 2047, and bytes 0 to 2046 stay.
        std::size_t cut = kStoreLinkCap;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
        shown = shown.substr(0, cut) + "...";
    }
    return engine::isValidUtf8(shown) ? shown : std::string("<not UTF-8>");
}

}  // namespace

void AdmobHelper::lookUpHostMethods() {
    for (const ActivityMethod& method : kActivityMethods)
        engine::jni::staticMethod(gameState.AppActivityClassName, method.name, method.signature);
    engine::jni::staticMethod(gameState.InternetClassName, kConnectivityTest, kAnswersTruth);
}

std::vector<std::string> AdmobHelper::hostMethodNames() {
    std::vector<std::string> names;
    for (const ActivityMethod& method : kActivityMethods) names.emplace_back(method.name);
    names.emplace_back(kConnectivityTest);
    return names;
}

void AdmobHelper::hideAd() { callActivity("hideAd", kNoArgs); }
void AdmobHelper::showAd() { callActivity("showAd", kNoArgs); }
// Returns nothing: the host replies later with AvailAd or NotAvailAd, whose effects set
// gameState.isAvail on the frame thread.
void AdmobHelper::isAvailAd() { callActivity("isAvailAd", kNoArgs); }
void AdmobHelper::loadAdmob() { callActivity("loadAdmob", kNoArgs); }
// The Java name has a small b, unlike this method's; JNI lookup is case-sensitive.
void AdmobHelper::loadChartBoost() { callActivity("loadChartboost", kNoArgs); }

void AdmobHelper::setValueForCheckScreen(const std::string& command) {
    callActivity("setValueForCheckScreen", kOneText, {command});
}

void AdmobHelper::showMoreApps(const std::string& address) {
    // The size counts bytes, not characters; an address of exactly 2048 still goes to the host.
    if (address.size() > kStoreLinkCap) {
        engine::log("Store link of %zu bytes skipped (at most %zu): %s", address.size(), kStoreLinkCap,
                    shownInLog(address).c_str());
        return;
    }
    callActivity("showMoreApps", kOneText, {address});
}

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
    engine::trace("host", kConnectivityTest);
    return engine::jni::callStaticBoolean(gameState.InternetClassName, kConnectivityTest, kAnswersTruth);
}
