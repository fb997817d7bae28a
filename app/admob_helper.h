#pragma once
#include <string>
#include <vector>

// The game's calls into the Java host: static methods of the host's main activity
// (AppActivityClassName), and the connectivity test on InternetClassName. None waits for the
// host except isInternetConnected(); the host answers later through its native calls
// (app/host_callbacks.h). A host without the class or method is skipped silently.
class AdmobHelper {
public:
    // Looks every host method up once, from the library's load hook (engine/jni/jni_bridge.h).
    static void lookUpHostMethods();
    // The Java names of those methods: the activity's, then the connectivity test.
    static std::vector<std::string> hostMethodNames();

    static void hideAd();                  // hide the host's own banner
    static void showAd();                  // show the host's own banner
    static void isAvailAd();               // ask whether an interstitial is ready (AvailAd / NotAvailAd)
    static void loadAdmob();               // interstitial of the first network
    static void loadChartBoost();          // interstitial of the second network
    static void setValueForCheckScreen(const std::string& command);  // "closeApp"
    // Opens the address outside the game; one longer than 2 KiB is skipped and logged
    // without its query.
    static void showMoreApps(const std::string& address);
    // The six advertising identifiers, in the host's order.
    static void loadApp(const std::string& admobAppId, const std::string& admobUnit1, const std::string& admobUnit2,
                        const std::string& admobUnit3, const std::string& chartboostAppId,
                        const std::string& chartboostSignature);
    static void SaveImageAndroidJNI();     // the photo file to the gallery
    static void ShareImageJNI();           // the photo file to the share sheet
    static void loadAdcolony_Reward();     // a rewarded video (myCppFunction when watched)
    // True only when the host answers exactly true; false without a connectivity class or method.
    static bool isInternetConnected();
};
