// The engine's per-frame and per-event paths against their bare baselines in the same run:
// stepping one running action per node against a flat loop over plain records doing the same work, dispatching a
// touch in a busy scene against calling its listeners directly, and tearing down a scene
// with 1,000 to 20,000 actions against tearing down the same tree without them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// `count` sprites in ten layers, each with one endless action when `withActions`; `made` gets
// them in the order they were made.
std::shared_ptr<engine::Scene> sceneOfSprites(int count, bool withActions, std::vector<engine::Node*>* made = nullptr) {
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
        if (made) made->push_back(sprite.get());
    }
    return scene;
}

// --- one running action per node, per frame ----------------------------------------------

// The same work without action objects: each node's endless cycle as a row of phases in a plain
// table (the four kinds above, in the same mix), stepped by one flat loop that keeps the same
// books as the actions: the time spent in the cycle (in double) and the cycle's progress from
// it, each phase's progress from that and from where the phase began, the start values each
// phase takes from its node when it begins, the interpolation written to the node, the next
// cycle begun with the time left over, the call-back at the end of the fourth kind's cycle.
enum class Change : std::uint8_t { MoveBy, ScaleTo, ScaleBy, RotateBy, RotateTo, Wait, MoveAndScaleBy, Call };

struct Phase {
    Change change;
    float duration;
    engine::Vec2 move;  // MoveBy, MoveAndScaleBy
    float value;        // the scale, factor or angle
    void (*callBack)();
};

struct Cycle {
    std::vector<Phase> phases;
    float duration = 0;
};

struct Track {
    engine::Node* node = nullptr;
    const Cycle* cycle = nullptr;
    double elapsed = 0.0;     // in the cycle
    double phaseStart = 0.0;  // the durations of the phases before the current one
    std::size_t phase = 0;
    bool phaseBegun = false;
    engine::Vec2 fromPosition;
    float fromScaleX = 1, fromScaleY = 1, toScaleX = 1, toScaleY = 1;
    float fromRotation = 0, turn = 0;
};

void nothing() {}

std::vector<Cycle> stepLikeCycles() {
    auto phase = [](Change change, float duration, engine::Vec2 move, float value) {
        return Phase{change, duration, move, value, nullptr};
    };
    std::vector<Cycle> cycles(5);
    cycles[0].phases = {phase(Change::MoveBy, 0.5f, {0, 20}, 0), phase(Change::MoveBy, 0.5f, {0, -20}, 0)};
    cycles[1].phases = {phase(Change::ScaleTo, 0.4f, {}, 1.1f), phase(Change::ScaleTo, 0.4f, {}, 1.0f)};
    cycles[2].phases = {phase(Change::RotateBy, 1.5f, {}, 360)};
    for (int odd = 0; odd < 2; ++odd) {
        cycles[std::size_t(3 + odd)].phases = {phase(Change::MoveAndScaleBy, 0.3f, {10, 0}, 1.05f),
                                               phase(Change::Wait, 0.2f, {}, 0),
                                               phase(Change::MoveAndScaleBy, 0.3f, {-10, 0}, 1.0f / 1.05f),
                                               phase(Change::RotateTo, 0.2f, {}, odd ? 15.0f : -15.0f),
                                               Phase{Change::Call, 0, {}, 0, nothing}};
    }
    for (Cycle& cycle : cycles)
        for (const Phase& p : cycle.phases) cycle.duration += p.duration;
    return cycles;
}

// The start values of the phase the track has reached, from its node as it is now.
void beginPhase(Track& track) {
    const Phase& p = track.cycle->phases[track.phase];
    engine::Node& node = *track.node;
    track.phaseBegun = true;
    track.fromPosition = node.getPosition();
    track.fromScaleX = node.getScaleX();
    track.fromScaleY = node.getScaleY();
    track.fromRotation = node.getRotation();
    track.toScaleX = p.change == Change::ScaleTo ? p.value : track.fromScaleX * p.value;
    track.toScaleY = p.change == Change::ScaleTo ? p.value : track.fromScaleY * p.value;
    float turn = p.value;
    if (p.change == Change::RotateTo) {
        turn = std::fmod(p.value, 360.0f) - std::fmod(track.fromRotation, 360.0f);
        if (turn > 180.0f) turn -= 360.0f;
        if (turn < -180.0f) turn += 360.0f;
    }
    track.turn = turn;
}

void applyPhase(Track& track, float t) {
    const Phase& p = track.cycle->phases[track.phase];
    engine::Node& node = *track.node;
    switch (p.change) {
        case Change::MoveBy: node.setPosition(track.fromPosition + p.move * t); break;
        case Change::ScaleTo:
        case Change::ScaleBy:
            node.setScale(track.fromScaleX + (track.toScaleX - track.fromScaleX) * t,
                          track.fromScaleY + (track.toScaleY - track.fromScaleY) * t);
            break;
        case Change::RotateBy:
        case Change::RotateTo: node.setRotation(track.fromRotation + track.turn * t); break;
        case Change::Wait: break;
        case Change::MoveAndScaleBy:
            node.setPosition(track.fromPosition + p.move * t);
            node.setScale(track.fromScaleX + (track.toScaleX - track.fromScaleX) * t,
                          track.fromScaleY + (track.toScaleY - track.fromScaleY) * t);
            break;
        case Change::Call: p.callBack(); break;
    }
}

constexpr double kEpsilon = engine::ActionInterval::kTimeEpsilon;

// The phases the cycle's progress `t` reaches, each given its own progress. True at the cycle's end.
bool advanceCycle(Track& track, float t) {
    const Cycle& cycle = *track.cycle;
    const double now = static_cast<double>(t) * cycle.duration;
    while (track.phase < cycle.phases.size()) {
        if (!track.phaseBegun) {
            if (now + kEpsilon < track.phaseStart) return false;
            beginPhase(track);
        }
        const double d = cycle.phases[track.phase].duration;
        const bool finished = t >= 1.0f || now + kEpsilon >= track.phaseStart + d;
        if (cycle.phases.size() == 1) applyPhase(track, t);  // the cycle is its one phase
        else applyPhase(track, finished ? 1.0f : d > 0.0 ? static_cast<float>((now - track.phaseStart) / d) : 1.0f);
        if (!finished) return false;
        track.phaseStart += d;
        ++track.phase;
        track.phaseBegun = false;
        if (now + kEpsilon < track.phaseStart) return false;
    }
    return true;
}

float cycleProgress(const Track& track) {
    const double duration = track.cycle->duration;
    float t = static_cast<float>(std::min(1.0, std::max(0.0, track.elapsed / duration)));
    if (track.elapsed + kEpsilon >= duration) t = 1.0f;
    return t;
}

void stepTrack(Track& track, float dt) {
    track.elapsed += dt;
    if (!advanceCycle(track, cycleProgress(track)) || track.elapsed + kEpsilon < track.cycle->duration) return;
    // The next cycle from the node as it is, at its start and then with the time left over.
    const double overflow = track.elapsed - track.cycle->duration;
    track.elapsed = 0.0;
    track.phaseStart = 0.0;
    track.phase = 0;
    track.phaseBegun = false;
    advanceCycle(track, 0.0f);
    if (overflow > kEpsilon) {
        track.elapsed = overflow;
        advanceCycle(track, cycleProgress(track));
    }
}

// The nodes in the order their actions started, each with its kind's cycle.
std::vector<Track> tracksFor(const std::vector<engine::Node*>& nodes, const std::vector<Cycle>& cycles) {
    std::vector<Track> tracks;
    tracks.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Cycle& cycle = cycles[i % 4 == 3 ? 3 + i % 2 : i % 4];
        Track track;
        track.node = nodes[i];
        track.cycle = &cycle;
        advanceCycle(track, 0.0f);  // as the actions' first step
        tracks.push_back(track);
    }
    return tracks;
}

// Frames of the engine's pass and of the flat loop take turns, ten of each at a time, timed on
// the thread's CPU clock: a busy machine slows both alike. The flat loop steps a second,
// identical set of sprites that runs no actions.
void BM_RunningActionPerNode(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    constexpr int framesPerBatch = 10;
    driver::Session session = engineOnly();
    auto scene = sceneOfSprites(nodes, true);
    engine::director().runWithScene(scene);
    engine::ActionManager& actions = engine::director().actionManager();
    actions.update(driver::kFrameSeconds);  // every action has started

    std::vector<engine::Node*> plain;
    auto plainScene = sceneOfSprites(nodes, false, &plain);
    const std::vector<Cycle> cycles = stepLikeCycles();
    std::vector<Track> tracks = tracksFor(plain, cycles);

    double engineSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        const double start = bench::threadCpuSeconds();
        for (int frame = 0; frame < framesPerBatch; ++frame) actions.update(driver::kFrameSeconds);
        const double between = bench::threadCpuSeconds();
        for (int frame = 0; frame < framesPerBatch; ++frame) {
            for (Track& track : tracks) stepTrack(track, driver::kFrameSeconds);
            benchmark::ClobberMemory();
        }
        const double end = bench::threadCpuSeconds();
        engineSeconds += between - start;
        bareSeconds += end - between;
        state.SetIterationTime((between - start) / framesPerBatch);  // the time of one frame's pass
    }
    if (actions.size() != static_cast<std::size_t>(nodes)) state.SkipWithError("the actions stopped running");
    const double nodeSteps = static_cast<double>(state.iterations()) * framesPerBatch * nodes;
    bench::reportAgainstBare(state, engineSeconds / nodeSteps, bareSeconds / nodeSteps);
    state.SetComplexityN(nodes);
}
BENCHMARK(BM_RunningActionPerNode)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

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

// CPU seconds of this thread to replace a running scene by an empty one and let the old one go.
double secondsToTearDown(std::shared_ptr<engine::Scene> scene) {
    engine::director().replaceScene(scene);
    engine::director().tick(driver::kFrameSeconds);
    engine::director().replaceScene(engine::Scene::create());
    const double start = bench::threadCpuSeconds();
    engine::director().tick(driver::kFrameSeconds);
    scene.reset();
    return bench::threadCpuSeconds() - start;
}

// The fitted complexity is left free: a cost per action that stays flat shows as O(N). Beside
// each larger scene, as many actions in scenes of 1,000 are torn down in the same rounds:
// `x_1k` is the cost per action over theirs, measured side by side.
void BM_SceneTeardown(benchmark::State& state) {
    constexpr int kSmall = 1000;
    const int actions = static_cast<int>(state.range(0));
    driver::Session session = engineOnly();
    engine::director().runWithScene(engine::Scene::create());
    double engineSeconds = 0;
    double bareSeconds = 0;
    double smallSeconds = 0;
    for (auto _ : state) {
        const double took = secondsToTearDown(sceneOfSprites(actions, true));
        state.SetIterationTime(took);
        engineSeconds += took;
        bareSeconds += secondsToTearDown(sceneOfSprites(actions, false));  // the same tree, no actions
        if (actions > kSmall)
            for (int i = 0; i < actions / kSmall; ++i) smallSeconds += secondsToTearDown(sceneOfSprites(kSmall, true));
    }
    if (engine::director().actionManager().size() != 0) state.SkipWithError("actions outlived their scene");
    const double rounds = static_cast<double>(state.iterations());
    bench::reportAgainstBare(state, engineSeconds / rounds / actions, bareSeconds / rounds / actions);
    if (smallSeconds > 0) {
        const double smallActions = static_cast<double>(actions / kSmall * kSmall);
        state.counters["x_1k"] = (engineSeconds / actions) / (smallSeconds / smallActions);
    }
    state.SetComplexityN(actions);
}
BENCHMARK(BM_SceneTeardown)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->UseManualTime()
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
