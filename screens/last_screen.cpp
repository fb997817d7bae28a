/*
 * Runs the juice photo screen on top of what PhotoScreen builds. After the photo and the controls
 * are up, init starts a repeating check and a single delayed call. The check gives input back once
 * a popup reports through gameState.RingIndex that it has closed, and the delayed call opens a
 * cached poster or asks for an interstitial.
 */
#include "screens/last_screen.h"

#include "app/admob_helper.h"
#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "app/screen_manager.h"
#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "popups/ring_alert_extra.h"

namespace {

constexpr const char* kClick = "playSound.mp3";

}  // namespace

std::shared_ptr<engine::Scene> LastScreen::createScene() { return scene_helpers::sceneOf<LastScreen>("LastScreen"); }

std::shared_ptr<LastScreen> LastScreen::create() { return engine::makeNode<LastScreen>(); }

LastScreen::~LastScreen() = default;

bool LastScreen::init() {
    gameState.indexScene = 1;
    buildPhoto("LastScreen", 0, 0);
    buildControls();
    schedule([this](float) { checkSchedule(); }, "checkSchedule");
    // The photo stands uncovered for one second before a poster or an interstitial is asked for.
    scheduleOnce([this](float) { CallIntertial(); }, 1.0f, "CallIntertial");
    return true;
}

void LastScreen::onHome(engine::Node*) {
    engine::audio().playEffect(kClick);
    pulse(homeButton, nullptr);
    ScreenManager::onLevelSelect();
}

void LastScreen::onMoreGame(engine::Node*) {
    engine::audio().playEffect(kClick);
    pulse(moreGamesButton, nullptr);
    openDeveloperPage();
}

void LastScreen::onShare(engine::Node*) {
    engine::audio().playEffect(kClick);
    pulse(shareButton, nullptr);
    // Shares only when the photo file passes this check; otherwise the press just clicks and
    // pulses.
    if (photoFileIsThisPlays()) AdmobHelper::ShareImageJNI();
}

void LastScreen::onSavePhoto(engine::Node*) { engine::audio().playEffect("takephotos.mp3"); }

void LastScreen::checkSchedule() {
    if (gameState.RingIndex == RingAlertExtra::popupClosed) {
        // Clearing the index makes this run once per closed popup, not on each later tick.
        gameState.RingIndex = 0;
        TouchStatus(true);
        menuBar->setEnabled(true);
    }
}

void LastScreen::CallIntertial() {
    const int slot = engine::store().getInt(stored_keys::lastPosterWas);
    engine::log("Test123: lastPosterWas=%d", slot);
    if (cachedPosterKept()) {
        openCachedPoster();
    } else {
        AdmobHelper::loadChartBoost();
    }
}
