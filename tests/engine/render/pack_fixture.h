/*
 * Starts the engine before each test that needs real assets and shuts it down afterwards, with
 * time stepped by hand.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "temp_folder.h"

// A fresh engine on the generated asset pack, with a plain scene running.
class PackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineConfig config;
        config.assetRoot = ASSET_PACK_DIR;
        // A temporary folder per test keeps saved data from reaching the next one.
        config.writablePath = folder_ / "writable";
        config.seed = 7;
        engine::startEngine(config);
        engine::director().runWithScene(engine::Scene::create());
    }
    void TearDown() override { engine::shutdownEngine(); }
    // Sixty frames make one second of engine time, however long they really take.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::director().tick(1.0f / 60.0f);
    }
    static engine::Scene* scene() { return engine::director().getRunningScene(); }

    TempFolder folder_;
};
