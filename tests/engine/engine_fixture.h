#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "temp_folder.h"

// A plain white picture made in memory, so tests need no asset pack.
inline engine::TexturePtr whiteTexture(int width, int height, const std::string& name = "white") {
    const auto bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    return std::make_shared<engine::Texture>(engine::Image{width, height, std::vector<std::uint8_t>(bytes, 255)}, name);
}
inline engine::SpritePtr whiteSprite(int width = 10, int height = 10) {
    return engine::Sprite::createWithTexture(whiteTexture(width, height));
}

// Frames completed so far, and the number of the frame now running (inside a call-back).
inline int completedFrames() { return static_cast<int>(engine::director().clock().frame); }
inline int runningFrame() { return completedFrames() + 1; }

// A fresh engine per test (empty asset folder, fresh writable folder, fixed seed) with a plain
// scene already running. Time only moves through frames(n), 1/60 s per frame; frame numbers
// count from 1, so an action started before frames(1) takes its first step in frame 1.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::EngineConfig config;
        config.assetRoot = folder_ / "assets";
        config.writablePath = folder_ / "writable";
        config.seed = 7;
        config.visibleSize = engine::Size(1024.0f, 768.0f);
        engine::startEngine(config);
        auto first = engine::Scene::create();
        first->setName("FixtureScene");
        engine::director().runWithScene(first);
    }

    void TearDown() override { engine::shutdownEngine(); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::director().tick(kFrame);
    }
    static engine::Scene* scene() { return engine::director().getRunningScene(); }

    // A white sprite added to the running scene.
    static engine::SpritePtr addSprite(int width = 10, int height = 10) {
        engine::SpritePtr s = whiteSprite(width, height);
        scene()->addChild(s);
        return s;
    }

    TempFolder folder_;
};
