#include "app/host_callbacks.h"

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "app/admob_helper.h"
#include "app/game_state.h"
#include "app/video_lock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/system_services.h"
#include "engine/task_queue.h"

// The advertising identifiers are settings of the build (cmake/host.cmake).
#if !defined(ADMOB_APP_ID) || !defined(ADMOB_AD_UNIT_ID_1) || !defined(ADMOB_AD_UNIT_ID_2) || \
    !defined(ADMOB_AD_UNIT_ID_3) || !defined(CHARTBOOST_APP_ID) || !defined(CHARTBOOST_APP_SIGNATURE)
#error "the advertising identifiers are not set by the build"
#endif

namespace host_callbacks {
namespace {

std::mutex keptMutex;
// The effects of host calls that came while no engine ran, oldest first.
std::vector<std::function<void()>> kept;

// Posts the kept effects in order, as far as an engine takes them. Needs keptMutex.
void postKept() {
    std::size_t posted = 0;
    while (posted < kept.size() && engine::postToFrameThread(kept[posted])) ++posted;
    kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(posted));
}

// The game state and the store belong to the frame thread; a host thread never touches them.
void onFrameThread(const char* hostCall, std::function<void()> effect) {
    std::lock_guard<std::mutex> lock(keptMutex);
    postKept();
    if (kept.empty() && engine::postToFrameThread(effect)) return;
    kept.push_back(std::move(effect));
    engine::log("Host call %s kept until the engine starts", hostCall);
}

}  // namespace

void engineStarted() {
    std::lock_guard<std::mutex> lock(keptMutex);
    postKept();
}

void onRewardedVideoWatched() {
    onFrameThread("myCppFunction", [] { video_lock::rewardWatchedVideo(); });
}

void onNoAdToShow() {
    onFrameThread("myInternetMessage", [] { engine::systemServices().showMessageBox("", "No Ad to show"); });
}

void onInterstitialAvailable() {
    onFrameThread("AvailAd", [] { gameState.isAvail = true; });
}

void onInterstitialMissing() {
    onFrameThread("NotAvailAd", [] { gameState.isAvail = false; });
}

void onHostBannerShown() {
    onFrameThread("ShowBannerAd", [] { gameState.IsBannerShow = false; });
}

void onHostBannerHidden() {
    onFrameThread("HideBannerAd", [] { gameState.IsBannerShow = true; });
}

void onHostReadyForAds() {
    onFrameThread("initGameViaNative", [] {
        AdmobHelper::loadApp(ADMOB_APP_ID, ADMOB_AD_UNIT_ID_1, ADMOB_AD_UNIT_ID_2, ADMOB_AD_UNIT_ID_3,
                             CHARTBOOST_APP_ID, CHARTBOOST_APP_SIGNATURE);
    });
}

void onEndGame() {
    onFrameThread("endGame", [] { engine::systemServices().endGame(); });
}

}  // namespace host_callbacks
