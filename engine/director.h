#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/action_manager.h"
#include "engine/clock.h"
#include "engine/event_dispatcher.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/scheduler.h"

namespace engine {

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

// Runs one scene at a time and drives the frame: tick(dt) advances one frame in this order:
// 1. a pending scene replacement or transition step; 2. tasks posted from other threads;
// 3. queued input; 4. actions, then scheduled callbacks; 5. the store commits what changed.
class Director {
public:
    explicit Director(Size visibleSize);
    ~Director();

    // --- the view ---
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    void setVisibleSize(Size size) { visibleSize_ = size; }  // by whoever embeds the engine
    bool hasView() const { return hasView_; }
    void createView(const std::string& title);
    const std::string& viewTitle() const { return viewTitle_; }
    void setGLContextAttrs(GLContextAttrs attrs) { glAttrs_ = attrs; }
    GLContextAttrs glContextAttrs() const { return glAttrs_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // --- scenes ---
    Scene* getRunningScene() const { return running_.get(); }
    // The first scene, at once.
    void runWithScene(const std::shared_ptr<Scene>& scene);
    // Takes effect at the start of the next frame; code after the call still runs on the old scene.
    void replaceScene(const std::shared_ptr<Scene>& scene);
    // Through a fade of the given length. The incoming scene starts running when the fade
    // starts, the outgoing one stops then, and no input reaches either until the fade ends.
    void replaceSceneWithFade(const std::shared_ptr<Scene>& scene, float seconds);
    bool isTransitioning() const { return transition_.active; }
    bool hasPendingScene() const { return pending_ != nullptr; }
    // How far the running fade is (0..1), and the scene it fades from; for drawing.
    float transitionProgress() const;
    Scene* outgoingScene() const { return outgoing_.get(); }

    // --- the frame loop ---
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void end();
    bool isEnded() const { return ended_; }
    void tick(float dt);
    const Clock& clock() const { return clock_; }

    ActionManager& actionManager() { return actions_; }
    Scheduler& scheduler() { return scheduler_; }
    EventDispatcher& eventDispatcher() { return events_; }

    // Called whenever a scene starts running (for the event log).
    std::function<void(Scene*)> onSceneEntered;

    // Destroys every scene (at shutdown).
    void purge();

private:
    void applyPending();
    void enter(const std::shared_ptr<Scene>& scene);
    void retire(std::shared_ptr<Scene>& scene);

    Size visibleSize_;
    bool hasView_ = false;
    std::string viewTitle_;
    GLContextAttrs glAttrs_;
    bool displayStats_ = true;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool ended_ = false;
    Clock clock_;

    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> pending_;
    float pendingFade_ = 0.0f;
    std::shared_ptr<Scene> outgoing_;
    struct Transition {
        bool active = false;
        double duration = 0.0;
        double elapsed = 0.0;
    } transition_;

    ActionManager actions_;
    Scheduler scheduler_;
    EventDispatcher events_;
};

}  // namespace engine
