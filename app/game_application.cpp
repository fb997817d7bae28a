#include "app/game_application.h"

#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/file_utils.h"
#include "engine/key_value_store.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace {

constexpr const char* kBackgroundMusic = "music_bg_sound_country_related.mp3";

// Stands in for the title screen until it is built: a plain layer, with the title background
// stretched over the visible size when the pack has it.
std::shared_ptr<engine::Scene> placeholderTitleScene() {
    auto scene = engine::Scene::create();
    scene->setName("Splash");
    auto layer = engine::Layer::create();
    scene->addChild(layer);
    const engine::Size visible = engine::director().getVisibleSize();
    if (auto background = engine::Sprite::create("main_bg.png")) {
        const engine::Size size = background->getContentSize();
        background->setPosition(visible.width / 2, visible.height / 2);
        background->setScale(visible.width / size.width, visible.height / size.height);
        layer->addChild(background);
    }
    return scene;
}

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
    director.runWithScene(placeholderTitleScene());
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
    if (engine::store().getBool("isSound")) {
        if (audio.isMusicPlaying()) {
            audio.resumeMusic();
        } else {
            audio.playMusic(kBackgroundMusic, true);
        }
    } else {
        audio.pauseMusic();
    }
}
