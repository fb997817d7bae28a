// The frame loop without drawing: one frame's update of a busy scene (input, actions,
// schedules), and how much faster than real time the headless demo plays.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/event_dispatcher.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "tools/driver/session.h"

namespace {

constexpr int kSprites = 300;
constexpr int kActions = 100;
constexpr double kDemoSeconds = 5.0;

// About what a busy step shows: 300 sprites in a few layers, 100 endless actions of the kinds
// the steps run (bobbing hands, pulsing buttons, turning spinners, composite loops), a
// per-frame poll, and listeners that hear a finger moving every frame.
std::shared_ptr<engine::Scene> busyScene(int& polls) {
    auto scene = engine::Scene::create();
    scene->setName("Busy");
    std::shared_ptr<engine::Layer> layers[3] = {engine::Layer::create(), engine::Layer::create(),
                                                engine::Layer::create()};
    for (auto& layer : layers) scene->addChild(layer);
    for (int i = 0; i < kSprites; ++i) {
        auto sprite = engine::Sprite::createEmpty();
        sprite->setContentSize({64, 48});
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(static_cast<float>(i % 20) * 50.0f, static_cast<float>(i / 20) * 50.0f);
        sprite->setName("sprite" + std::to_string(i));
        layers[i % 3]->addChild(sprite, i % 5);
        if (i >= kActions) continue;
        using namespace engine;
        ActionPtr action;
        switch (i % 4) {
            case 0: action = repeatForever(sequence(moveBy(0.5f, {0, 20}), moveBy(0.5f, {0, -20}))); break;
            case 1: action = repeatForever(sequence(scaleTo(0.4f, 1.1f), scaleTo(0.4f, 1.0f))); break;
            case 2: action = repeatForever(rotateBy(1.5f, 360)); break;
            default:
                action = repeatForever(sequence(spawn(moveBy(0.3f, {10, 0}), scaleBy(0.3f, 1.05f)), delayTime(0.2f),
                                                spawn(moveBy(0.3f, {-10, 0}), scaleBy(0.3f, 1.0f / 1.05f)),
                                                rotateTo(0.2f, (i % 2) ? 15.0f : -15.0f), callFunc([] {})));
                break;
        }
        sprite->runAction(action);
    }
    scene->schedule([&polls](float) { ++polls; }, "checkSchedule");
    auto all = engine::TouchAllAtOnceListener::create();
    all->onTouchesMoved = [](const engine::Touches& touches) { benchmark::DoNotOptimize(touches.size()); };
    engine::director().eventDispatcher().addListener(all, layers[0].get());
    auto single = engine::TouchOneByOneListener::create();
    single->onTouchBegan = [](engine::Touch*) { return true; };
    single->onTouchMoved = [](engine::Touch* touch) { benchmark::DoNotOptimize(touch->getLocation()); };
    engine::director().eventDispatcher().addListener(single, layers[2].get());
    return scene;
}

void BM_FrameUpdate(benchmark::State& state) {
    driver::SessionOptions options;
    options.launch = false;
    driver::Session session(options);
    int polls = 0;
    engine::director().runWithScene(busyScene(polls));
    engine::EventDispatcher& events = engine::director().eventDispatcher();
    events.queueTouchBegan(0, {100, 100});
    session.frames(1);
    float x = 100;
    for (auto _ : state) {
        x = x < 900 ? x + 1 : 100;
        events.queueTouchMoved(0, {x, 300});
        engine::director().tick(driver::kFrameSeconds);
    }
    if (engine::director().actionManager().size() < static_cast<std::size_t>(kActions)) {
        state.SkipWithError("the actions stopped running");
    }
    state.counters["actions"] = static_cast<double>(engine::director().actionManager().size());
    benchmark::DoNotOptimize(polls);
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

// The demo as the runner plays it by default, launch included, with nothing drawn.
void BM_HeadlessDemo(benchmark::State& state) {
    double simulated = 0;
    for (auto _ : state) {
        driver::Session session;
        session.advance(kDemoSeconds);
        simulated += session.time();
    }
    state.counters["x_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessDemo)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames of the running demo alone, after the launch.
void BM_HeadlessDemoFrames(benchmark::State& state) {
    driver::Session session;
    for (auto _ : state) session.frames(60);
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessDemoFrames)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
