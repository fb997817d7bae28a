/*
 * Moves scenes through three slots, pending, running and outgoing, and steps the per-frame work. A
 * replacement request only fills the pending slot. The next tick moves that scene to running
 * through enter, while the scene it displaces is retired at once or parked as outgoing until the
 * fade's time is used up. The tick reaches the task queue and the store through the engine's
 * global accessors, so it needs a started engine.
 */
#include "engine/director.h"

#include "engine/engine.h"
#include "engine/key_value_store.h"
#include "engine/task_queue.h"
#include "engine/trace.h"

namespace engine {

Director::Director(Size visibleSize) : visibleSize_(visibleSize) {}

Director::~Director() = default;

void Director::createView(const std::string& title) {
    hasView_ = true;
    viewTitle_ = title;
}

void Director::runWithScene(const std::shared_ptr<Scene>& scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    enter(scene);
}

void Director::replaceScene(const std::shared_ptr<Scene>& scene) {
    if (!scene) return;
    // A second request before the next tick overwrites this one, whose scene is then dropped
    // without being entered.
    pending_ = scene;
    pendingFade_ = 0.0f;
}

void Director::replaceSceneWithFade(const std::shared_ptr<Scene>& scene, float seconds) {
    if (!scene) return;
    pending_ = scene;
    pendingFade_ = seconds;
}

float Director::transitionProgress() const {
    // No fade counts as a finished one. With 0.5 s elapsed of 2 s the result is 0.25.
    if (!transition_.active || transition_.duration <= 0) return 1.0f;
    return static_cast<float>(std::min(1.0, transition_.elapsed / transition_.duration));
}

void Director::end() {
    ended_ = true;
    trace("system", "director end");
}

void Director::enter(const std::shared_ptr<Scene>& scene) {
    events_.forgetTouches();
    running_ = scene;
    scene->onEnter();
    if (onSceneEntered) onSceneEntered(scene.get());
    trace("scene", scene->getName().empty() ? std::string("Scene") : scene->getName());
}

void Director::retire(std::shared_ptr<Scene>& scene) {
    if (!scene) return;
    std::shared_ptr<Scene> old = std::move(scene);
    // A scene parked for a fade already had its onExit in applyPending and is not told twice.
    if (old->isRunning()) old->onExit();
    {
        ActionManager::HeldReleases held(actions_);
        old->cleanup();
    }
    old->removeAllChildren();
}

void Director::applyPending() {
    if (!pending_) return;
    std::shared_ptr<Scene> next = std::move(pending_);
    // The request leaves the members before any scene hook runs, so a replacement asked for in
    // onExit or onEnter waits for the next tick.
    const float fade = pendingFade_;
    pending_.reset();
    // A fade already running ends at once: its outgoing scene goes now.
    if (outgoing_) retire(outgoing_);
    transition_ = Transition{};
    if (running_) {
        std::shared_ptr<Scene> old = running_;
        running_.reset();
        if (old->isRunning()) old->onExit();
        if (fade > 0.0f) {
            outgoing_ = old;  // kept for drawing the first half of the fade
            transition_.active = true;
            transition_.duration = fade;
        } else {
            retire(old);
        }
    } else if (fade > 0.0f) {
        transition_.active = true;
        transition_.duration = fade;
    }
    enter(next);
}

void Director::tick(float dt) {
    if (!animating_ || ended_) return;
    // 1. scene changes and the fade
    applyPending();
    if (transition_.active) {
        transition_.elapsed += dt;
        // Summed float steps may end a hair below the duration; the tolerance keeps the fade from
        // lasting a frame longer.
        if (transition_.elapsed + 1e-6 >= transition_.duration) {
            transition_ = Transition{};
            retire(outgoing_);
        }
    }
    // 2. work from other threads
    frameTasks().runPending();
    // 3. input
    events_.dispatchQueued(running_.get(), transition_.active);
    // 4. actions, then schedules
    actions_.update(dt);
    scheduler_.update(dt);
    // 5. settings
    if (store().dirty()) store().commit();
    // The clock moves last, so everything in a frame sees the time at which it began.
    clock_.seconds += dt;
    ++clock_.frame;
}

void Director::purge() {
    pending_.reset();
    // Scenes go while the managers still work, so their exit and cleanup hooks can use them; the
    // clears below drop what is left.
    retire(outgoing_);
    retire(running_);
    transition_ = Transition{};
    actions_.clear();
    scheduler_.clear();
    events_.clear();
}

}  // namespace engine
