#include "app/game_application.h"

#include "app/game_state.h"
#include "app/scene_helpers.h"
#include "app/screen_manager.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/key_value_store.h"
#include "engine/log.h"

namespace {

using scene_helpers::kBackgroundMusic;

// Every rewarded-video unlock lasts one run: the item numbers in use lie in these ranges.
constexpr int kVideoItemRanges[][2] = {{1, 100}, {501, 520}};

}  // namespace

GameApplication::~GameApplication() {
    // The owner lives until the process ends, usually after the engine has gone.
    if (engine::engineRunning()) engine::audio().end();
}

void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    engine::director().setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::director();
    if (!director.hasView()) director.createView("My Game");
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0f / 60);  // single precision: 0.016666668

    const engine::Size visible = director.getVisibleSize();
    if (visible.width / visible.height > 1.0f) {
        gameState.deviceOrientation = 1;
        engine::log("Landscape");
    } else {  // a square screen counts as portrait
        gameState.deviceOrientation = 2;
        engine::log("Portrait");
    }

    // The store commits at the end of the first frame, so these writes land in one transaction.
    engine::KeyValueStore& store = engine::store();
    if (!store.getBool(stored_keys::isFirstTime)) {
        store.setInt(stored_keys::getPosterTurnIndex, 1);
        store.setBool(stored_keys::isSound, true);
        store.setBool(stored_keys::isFirstTime, true);
    }
    for (const auto& range : kVideoItemRanges) {
        for (int item = range[0]; item <= range[1]; ++item) store.setBool(stored_keys::playVideo(item), false);
    }

    gameState.bannerAdLocation = 2;
    gameState.isDebug = false;
    ScreenManager::onSplash();  // no scene runs yet: the title starts without a transition
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::director().stopAnimation();
    engine::audio().pauseMusic();
    engine::audio().pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    engine::director().startAnimation();
    engine::AudioEngine& audio = engine::audio();
    if (engine::store().getBool(stored_keys::isSound)) {
        if (audio.isMusicPlaying()) {
            audio.resumeMusic();
        } else {
            audio.playMusic(kBackgroundMusic, true);
        }
    } else {
        audio.pauseMusic();
    }
}
