/*
 * Switches between the title, dish selection and photo screens by updating the global gameState
 * where the screen needs it, building the new scene and handing it to the director. State is
 * written before createScene() runs, so a scene under construction already sees the new values.
 * goToScene() also covers the launch, when there is no scene to replace.
 */
#include "app/screen_manager.h"

#include "app/dish_table.h"
#include "app/game_state.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/texture.h"
#include "screens/certificate.h"
#include "screens/last_screen.h"
#include "screens/level_select.h"
#include "screens/splash.h"

namespace {

// Runs while the old scene still holds its pictures, so those shared with the new scene
// stay cached and only what nothing uses is dropped.
void purgeUnusedTextures() { engine::textureCache().removeUnusedTextures(); }

}  // namespace

void ScreenManager::goToScene(const std::shared_ptr<engine::Scene>& scene) {
    // The caller has already built the new scene by now, so the pictures it holds count as used
    // and survive this purge.
    purgeUnusedTextures();
    engine::Director& director = engine::director();
    if (director.getRunningScene()) {
        director.replaceScene(scene);
    } else {
        director.runWithScene(scene);
    }
}

void ScreenManager::onSplash() {
    gameState.indexScene = 0;
    engine::Director& director = engine::director();
    // A fade replaces a running scene; at launch there is none, and goToScene() then takes its
    // runWithScene() branch.
    if (director.getRunningScene()) {
        purgeUnusedTextures();
        director.replaceSceneWithFade(Splash::createScene(), kFadeSeconds);
    } else {
        goToScene(Splash::createScene());
    }
}

void ScreenManager::onLevelSelect() {
    gameState.indexScene = 1;
    gameState.LevelNumber = 0;
    // Not made redundant by the purge inside goToScene(): the argument below is evaluated first,
    // so only this call frees textures before the new scene loads its own.
    purgeUnusedTextures();
    goToScene(LevelSelect::createScene());
}

void ScreenManager::onPhoto() {
    purgeUnusedTextures();
    goToScene(Certificate::createScene());
}

void ScreenManager::onDishPhotoWithFade() {
    const Dish* dish = dishByIndex(gameState.FoodIndex);
    // An index without a dish gives null and falls back to Certificate.
    const bool lastScreen = dish && dish->photoScreen == DishPhotoScreen::LastScreen;
    engine::director().replaceSceneWithFade(lastScreen ? LastScreen::createScene() : Certificate::createScene(),
                                            kFadeSeconds);
}
