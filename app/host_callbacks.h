#pragma once

// What the Java host's native calls do. The host calls on its own threads, so each of these
// only posts its effect to the frame thread, where it takes effect at the start of the next
// frame. A call that comes while no engine runs (a device's host may call right after it has
// loaded the library) is kept, and posted in order when the engine starts. Safe to call from
// any thread.
namespace host_callbacks {

// The engine has started: the calls kept until now go to its first frame. (A later host call
// posts them too, before its own.)
void engineStarted();

void onRewardedVideoWatched();   // myCppFunction: unlocks the item in requestVideoItemIndex
void onNoAdToShow();             // myInternetMessage: message box "No Ad to show"
void onInterstitialAvailable();  // AvailAd: isAvail = true
void onInterstitialMissing();    // NotAvailAd: isAvail = false
void onHostBannerShown();        // ShowBannerAd: IsBannerShow = false
void onHostBannerHidden();       // HideBannerAd: IsBannerShow = true
void onHostReadyForAds();        // initGameViaNative: answers with loadApp and the identifiers
void onEndGame();                // Feedback.endGame: the engine is told to end

}  // namespace host_callbacks
