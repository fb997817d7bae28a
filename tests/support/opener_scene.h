#pragma once
#include "app/game_state.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/node.h"

namespace test_support {

// Runs a plain scene ("OpenerScene") whose layer ("opener") stands for the screen that opens a
// popup, in landscape with the banner at the bottom. The caller advances one frame to enter it.
inline engine::Layer* runOpenerScene() {
    gameState.deviceOrientation = 1;
    gameState.bannerAdLocation = 2;
    auto scene = engine::Scene::create();
    scene->setName("OpenerScene");
    auto layer = engine::Layer::create();
    layer->setName("opener");
    scene->addChild(layer);
    engine::director().runWithScene(scene);
    return layer.get();
}

}  // namespace test_support
