/*
 * Holds two tables from name to function, each built on first use and shared from then on, so an
 * entry added through the returned reference is seen by every later caller.
 */
#include "tools/driver/registry.h"

#include "app/host_callbacks.h"

namespace driver {

Registry& operations() {
    // registerGameOperations() must fill the table it is handed: calling operations() from there
    // would re-enter this initialisation.
    static Registry registry = [] {
        Registry made;
        registerGameOperations(made);
        return made;
    }();
    return registry;
}

Registry& hostNativeCalls() {
    // The same functions the exported JNI entry points call.
    static Registry registry = {
        {"myCppFunction", host_callbacks::onRewardedVideoWatched},
        {"myInternetMessage", host_callbacks::onNoAdToShow},
        {"AvailAd", host_callbacks::onInterstitialAvailable},
        {"NotAvailAd", host_callbacks::onInterstitialMissing},
        {"ShowBannerAd", host_callbacks::onHostBannerShown},
        {"HideBannerAd", host_callbacks::onHostBannerHidden},
        {"initGameViaNative", host_callbacks::onHostReadyForAds},
        {"endGame", host_callbacks::onEndGame},
    };
    return registry;
}

}  // namespace driver
