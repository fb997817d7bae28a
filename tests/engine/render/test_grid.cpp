/*
 * Tests how wave actions bend a grid node, mostly by comparing rendered pictures with one taken
 * while the grid was flat. The fixture fills the grid with stripes; the tests start waves, step
 * frames and check the action count, the deformed flag or the pixels.
 */
#include "engine/grid.h"

#include <gtest/gtest.h>

#include "engine/action.h"
#include "engine/engine_fixture.h"
#include "engine/renderer.h"
#include "render_helpers.h"

using namespace engine;
using namespace render_test;

namespace {

class GridTest : public EngineFixture {
protected:
    void SetUp() override {
        // The base starts the engine and the scene, which the grid is added to below.
        EngineFixture::SetUp();
        grid = GridNode::create();
        // A striped bowl, so that a moved stripe changes pixels.
        for (int i = 0; i < 8; ++i) grid->addChild(solidSprite(20, 400, i % 2 ? kRed : kBlue, 300.0f + 40 * i, 200));
        scene()->addChild(grid);
    }
    static Image screen() {
        Image picture;
        // An ASSERT would not compile here, because it returns without a value.
        EXPECT_TRUE(renderRunningScene(picture));
        return picture;
    }
    std::shared_ptr<GridNode> grid;
};

TEST_F(GridTest, SeveralWavesRunAtOnceCountExactlyAndStopAllLeavesItFlat) {
    const Image flat = screen();
    for (int i = 0; i < 3; ++i) grid->runAction(repeatForever(waves3D(10, {20, 10}, 10, 10)));
    EXPECT_EQ(grid->getNumberOfRunningActions(), 3);
    frames(20);
    EXPECT_EQ(grid->getNumberOfRunningActions(), 3);
    EXPECT_EQ(grid->activeEffectCount(), 3u);
    EXPECT_TRUE(grid->isDeformed());
    EXPECT_NE(screen().rgba, flat.rgba);

    grid->stopAllActions();
    EXPECT_EQ(grid->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(grid->isDeformed());
    EXPECT_EQ(screen().rgba, flat.rgba);
    // Further frames would show a wave that was still being stepped after the stop.
    frames(5);
    EXPECT_EQ(screen().rgba, flat.rgba);
}

TEST_F(GridTest, EndedEffectLeavesTheGridFlatAndStopsCounting) {
    const Image flat = screen();
    grid->runAction(waves3D(0.5f, {5, 7}, 5, 5));  // 31 updates
    // Half a second is 30 frames, yet the effect must still be running after them and end with the
    // next one.
    frames(30);
    EXPECT_EQ(grid->getNumberOfRunningActions(), 1);
    EXPECT_TRUE(grid->isDeformed());
    frames(1);
    EXPECT_EQ(grid->getNumberOfRunningActions(), 0);
    EXPECT_EQ(screen().rgba, flat.rgba);
}

TEST_F(GridTest, DepthsAddUpClampedToTheLargestAmplitude) {
    GridNode::WaveState wave;
    wave.grid = {10, 10};
    wave.waves = 0;  // a constant depth: sin((x + y) * 0.01)
    wave.amplitude = 10;
    // Only the addresses serve as keys, so two separate objects are needed although their values
    // are equal.
    const int keyA = 0, keyB = 0;
    grid->setEffect(&keyA, wave);
    // The sum is 157.0796, times 0.01 gives 1.570796, whose sine is 1, so one wave reaches its
    // full amplitude of 10.
    const Vec2 p(100, 57.0796f);  // (x + y) * 0.01 = pi / 2
    EXPECT_NEAR(grid->depthAt(p), 10.0f, 1e-3);
    grid->setEffect(&keyB, wave);
    EXPECT_NEAR(grid->depthAt(p), 10.0f, 1e-3);  // 20, clamped
    grid->removeEffect(&keyA);
    grid->removeEffect(&keyB);
    EXPECT_FALSE(grid->isDeformed());
}

TEST_F(GridTest, WaveOnAPlainNodeOnlyRunsItsTime) {
    SpritePtr plain = solidSprite(10, 10, kRed);
    scene()->addChild(plain);
    plain->runAction(waves3D(0.1f, {4, 4}, 2, 5));
    // The wave lasts 0.1 s, or 6 frames: it still runs after 3 and is over after 8.
    frames(3);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 1);
    frames(5);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0);
}

TEST_F(GridTest, GridDestroyedWhileItsWavesRunTakesThemAlong) {
    grid->runAction(repeatForever(waves3D(1, {4, 4}, 2, 5)));
    frames(2);
    grid->removeFromParent();
    // The fixture's own pointer would otherwise keep the node alive.
    grid.reset();
    frames(2);  // nothing left to step, nothing touches the gone node
    SUCCEED();
}

}  // namespace
