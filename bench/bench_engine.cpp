// The engine's per-frame and per-event paths against their bare baselines in the same run:
// stepping one running action per node against a flat loop of virtual calls, dispatching a
// touch in a busy scene against calling its listeners directly, and tearing down a scene
// with 1,000 and 10,000 actions against tearing down the same tree without them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bare_baseline.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/event_dispatcher.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "tools/driver/session.h"

namespace {

using engine::ActionPtr;

driver::Session engineOnly() {
    driver::SessionOptions options;
    options.launch = false;
    return driver::Session(options);
}

// The endless actions the steps run: bobbing hands, pulsing buttons, turning spinners, and a
// composite loop with a call-back.
ActionPtr stepLikeAction(int i) {
    using namespace engine;
    switch (i % 4) {
        case 0: return repeatForever(sequence(moveBy(0.5f, {0, 20}), moveBy(0.5f, {0, -20})));
        case 1: return repeatForever(sequence(scaleTo(0.4f, 1.1f), scaleTo(0.4f, 1.0f)));
        case 2: return repeatForever(rotateBy(1.5f, 360));
        default:
            return repeatForever(sequence(spawn(moveBy(0.3f, {10, 0}), scaleBy(0.3f, 1.05f)), delayTime(0.2f),
                                          spawn(moveBy(0.3f, {-10, 0}), scaleBy(0.3f, 1.0f / 1.05f)),
                                          rotateTo(0.2f, (i % 2) ? 15.0f : -15.0f), callFunc([] {})));
    }
}

// `count` sprites in ten layers, each with one endless action when `withActions`.
std::shared_ptr<engine::Scene> sceneOfSprites(int count, bool withActions) {
    auto scene = engine::Scene::create();
    std::vector<std::shared_ptr<engine::Layer>> layers;
    for (int i = 0; i < 10; ++i) {
        layers.push_back(engine::Layer::create());
        scene->addChild(layers.back(), i);
    }
    for (int i = 0; i < count; ++i) {
        auto sprite = engine::Sprite::createEmpty();
        sprite->setContentSize({64, 48});
        sprite->setPosition(static_cast<float>(i % 20) * 50.0f, static_cast<float>(i / 20 % 15) * 50.0f);
        layers[static_cast<std::size_t>(i % 10)]->addChild(sprite, i % 5);
        if (withActions) sprite->runAction(stepLikeAction(i));
    }
    return scene;
}

// --- one running action per node, per frame ----------------------------------------------

// The least that stepping an action per node can cost: a flat loop of one virtual call per
// node of the same scene, each moving its node. Four kinds, out of line, so that the compiler
// cannot turn the calls into plain stores.
struct Stepper {
    virtual ~Stepper() = default;
    virtual void step(float dt) = 0;
    engine::Node* node = nullptr;
};
template <int Kind>
struct NodeMover final : Stepper {
    __attribute__((noinline)) void step(float dt) override {
        node->setPosition(node->getPositionX(), node->getPositionY() + static_cast<float>(Kind + 1) * dt);
    }
};

std::vector<std::unique_ptr<Stepper>> steppersFor(engine::Scene* scene) {
    std::vector<std::unique_ptr<Stepper>> steppers;
    for (const auto& layer : scene->getChildren()) {
        for (const auto& sprite : layer->getChildren()) {
            switch (steppers.size() % 4) {
                case 0: steppers.push_back(std::make_unique<NodeMover<0>>()); break;
                case 1: steppers.push_back(std::make_unique<NodeMover<1>>()); break;
                case 2: steppers.push_back(std::make_unique<NodeMover<2>>()); break;
                default: steppers.push_back(std::make_unique<NodeMover<3>>()); break;
            }
            steppers.back()->node = sprite.get();
        }
    }
    return steppers;
}

void BM_RunningActionPerNode(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    driver::Session session = engineOnly();
    auto scene = sceneOfSprites(nodes, true);
    engine::director().runWithScene(scene);
    engine::ActionManager& actions = engine::director().actionManager();
    actions.update(driver::kFrameSeconds);  // every action has started

    const bench::Clock::time_point start = bench::Clock::now();
    for (auto _ : state) actions.update(driver::kFrameSeconds);
    const double engineSeconds = bench::secondsSince(start);

    const std::vector<std::unique_ptr<Stepper>> steppers = steppersFor(scene.get());
    const double bare = bench::secondsPerCall(state.iterations(), [&] {
        for (const auto& stepper : steppers) stepper->step(driver::kFrameSeconds);
        benchmark::ClobberMemory();
    });
    if (actions.size() != static_cast<std::size_t>(nodes)) state.SkipWithError("the actions stopped running");
    const double perFrame = engineSeconds / static_cast<double>(state.iterations());
    bench::reportAgainstBare(state, perFrame / nodes, bare / nodes);
}
BENCHMARK(BM_RunningActionPerNode)->Arg(1000)->Unit(benchmark::kMicrosecond);

// --- a touch event's dispatch in a busy scene --------------------------------------------

constexpr int kBusySprites = 300;
constexpr int kMenuItems = 6;

struct BusyScene {
    std::shared_ptr<engine::Scene> scene;
    std::vector<std::shared_ptr<engine::TouchOneByOneListener>> menus;
    std::shared_ptr<engine::TouchAllAtOnceListener> stepInput;
};

// A step as it stands: 300 sprites in three layers, the step's own all-at-once listener, six
// swallowing buttons (menu bar, notes, sound, Next, ...) that claim a touch inside them, and a
// key listener.
BusyScene busyScene() {
    BusyScene busy;
    busy.scene = engine::Scene::create();
    std::shared_ptr<engine::Layer> layers[3] = {engine::Layer::create(), engine::Layer::create(),
                                                engine::Layer::create()};
    for (auto& layer : layers) busy.scene->addChild(layer);
    std::vector<engine::Node*> buttons;
    for (int i = 0; i < kBusySprites; ++i) {
        auto sprite = engine::Sprite::createEmpty();
        sprite->setContentSize({64, 48});
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(static_cast<float>(i % 20) * 50.0f, static_cast<float>(i / 20) * 50.0f);
        layers[i % 3]->addChild(sprite, i % 5);
        if (i % 50 == 7) buttons.push_back(sprite.get());
    }
    engine::EventDispatcher& events = engine::director().eventDispatcher();
    for (int i = 0; i < kMenuItems; ++i) {
        engine::Node* button = buttons[static_cast<std::size_t>(i)];
        auto menu = engine::TouchOneByOneListener::create();
        menu->setSwallowTouches(true);
        menu->onTouchBegan = [button](engine::Touch* touch) {
            return button->getBoundingBox().containsPoint(button->getParent()->convertToNodeSpace(touch->getLocation()));
        };
        menu->onTouchEnded = [](engine::Touch* touch) { benchmark::DoNotOptimize(touch); };
        events.addListener(menu, button);
        busy.menus.push_back(menu);
    }
    busy.stepInput = engine::TouchAllAtOnceListener::create();
    auto seen = [](const engine::Touches& touches) { benchmark::DoNotOptimize(touches.front()->getLocation()); };
    busy.stepInput->onTouchesBegan = seen;
    busy.stepInput->onTouchesMoved = seen;
    busy.stepInput->onTouchesEnded = seen;
    events.addListener(busy.stepInput, layers[0].get());
    events.addListener(engine::KeyboardListener::create(), busy.scene.get());
    return busy;
}

void BM_TouchDispatchInBusyScene(benchmark::State& state) {
    driver::Session session = engineOnly();
    BusyScene busy = busyScene();
    engine::director().runWithScene(busy.scene);
    engine::EventDispatcher& events = engine::director().eventDispatcher();
    // A tap and a move away from every button: all listeners are asked, none claims it.
    const engine::Vec2 from(512, 700), to(530, 690);
    const bench::Clock::time_point start = bench::Clock::now();
    for (auto _ : state) {
        events.queueTouchBegan(0, from);
        events.queueTouchMoved(0, to);
        events.queueTouchEnded(0, to);
        events.dispatchQueued(busy.scene.get(), false);
    }
    const double engineSeconds = bench::secondsSince(start);

    // The same calls made directly: each button's began, then the step's began, moved, ended.
    engine::Touch touch(0, from);
    const engine::Touches touches{&touch};
    const double bare = bench::secondsPerCall(state.iterations(), [&] {
        for (const auto& menu : busy.menus) benchmark::DoNotOptimize(menu->onTouchBegan(&touch));
        busy.stepInput->onTouchesBegan(touches);
        touch.moveTo(to);
        busy.stepInput->onTouchesMoved(touches);
        busy.stepInput->onTouchesEnded(touches);
    });
    constexpr double kEventsPerRound = 3;
    bench::reportAgainstBare(state, engineSeconds / static_cast<double>(state.iterations()) / kEventsPerRound,
                             bare / kEventsPerRound);
}
BENCHMARK(BM_TouchDispatchInBusyScene)->Unit(benchmark::kMicrosecond);

// --- tearing down a scene with many actions ------------------------------------------------

// Seconds to replace a running scene by an empty one and let the old one go.
double secondsToTearDown(std::shared_ptr<engine::Scene> scene) {
    engine::director().replaceScene(scene);
    engine::director().tick(driver::kFrameSeconds);
    engine::director().replaceScene(engine::Scene::create());
    const bench::Clock::time_point start = bench::Clock::now();
    engine::director().tick(driver::kFrameSeconds);
    scene.reset();
    return bench::secondsSince(start);
}

void BM_SceneTeardown(benchmark::State& state) {
    const int actions = static_cast<int>(state.range(0));
    driver::Session session = engineOnly();
    engine::director().runWithScene(engine::Scene::create());
    double engineSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        const double took = secondsToTearDown(sceneOfSprites(actions, true));
        state.SetIterationTime(took);
        engineSeconds += took;
        bareSeconds += secondsToTearDown(sceneOfSprites(actions, false));  // the same tree, no actions
    }
    if (engine::director().actionManager().size() != 0) state.SkipWithError("actions outlived their scene");
    const double rounds = static_cast<double>(state.iterations());
    bench::reportAgainstBare(state, engineSeconds / rounds / actions, bareSeconds / rounds / actions);
    state.SetComplexityN(actions);
}
BENCHMARK(BM_SceneTeardown)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
