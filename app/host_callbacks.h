#pragma once

// What the Java host's native calls do. The host calls on its own threads, so each of these
// only posts its effect to the frame thread, where it takes effect at the start of the next
// frame; while no engine runs, the call is dropped and logged. Safe to call from any thread.
namespace host_callbacks {

void onRewardedVideoWatched();   // myCppFunction: unlocks the item in requestVideoItemIndex
void onNoAdToShow();             // myInternetMessage: message box "No Ad to show"
void onInterstitialAvailable();  // AvailAd: isAvail = true
void onInterstitialMissing();    // NotAvailAd: isAvail = false
void onHostBannerShown();        // ShowBannerAd: IsBannerShow = false
void onHostBannerHidden();       // HideBannerAd: IsBannerShow = true
void onHostReadyForAds();        // initGameViaNative: answers with loadApp and the identifiers
void onEndGame();                // Feedback.endGame: the engine is told to end

}  // namespace host_callbacks
