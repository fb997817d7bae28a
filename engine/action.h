#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {

class Texture;

// An action changes its target over time. The action manager steps it once per frame; the first
// step after it starts happens at the next action update and applies the state at time 0.
class Action : public std::enable_shared_from_this<Action> {
public:
    virtual ~Action() = default;
    virtual ActionPtr clone() const = 0;

    virtual void startWithTarget(Node* target) { target_ = target; }
    // Safe at any point of the action's life: before it ever started, while it runs (from inside
    // its own call-back too) and after it ended. Only a running action has anything to stop.
    void stop() {
        if (!target_) return;
        onStop();
        target_ = nullptr;
    }
    // One frame's step; answers isDone() as it stands after the step.
    virtual bool step(float dt) = 0;
    virtual bool isDone() const = 0;

    // The target while the action runs: null before it started and once it stopped, which is
    // how a composite sees that a call-back of one of its members stopped it.
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    // Takes back what the running action holds (members of a composite, effects on the
    // target); the target is still set.
    virtual void onStop() {}

    Node* target_ = nullptr;
    int tag_ = kNoTag;
};

// An action with a known duration, driven by update(t) for t in [0, 1].
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    virtual void update(float t) = 0;

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    float duration_;
};
using FiniteActionPtr = std::shared_ptr<FiniteTimeAction>;

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool step(float dt) final;
    bool isDone() const final { return !firstTick_ && elapsed_ + kTimeEpsilon >= duration_; }
    double getElapsed() const { return elapsed_; }

    static constexpr double kTimeEpsilon = 1e-6;

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}

private:
    double elapsed_ = 0.0;
    bool firstTick_ = true;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool step(float dt) final;
    bool isDone() const final { return done_; }

protected:
    ActionInstant() : FiniteTimeAction(0.0f) {}

private:
    bool done_ = false;
};

// --- instant actions ---
ActionPtr show();
ActionPtr hide();
ActionPtr place(Vec2 position);
ActionPtr flipX(bool flipped);
ActionPtr flipY(bool flipped);
ActionPtr callFunc(std::function<void()> fn);
ActionPtr removeSelf();

// --- interval actions ---
ActionPtr delayTime(float duration);
ActionPtr moveTo(float duration, Vec2 position);
ActionPtr moveBy(float duration, Vec2 delta);
ActionPtr jumpTo(float duration, Vec2 position, float height, int jumps);
ActionPtr jumpBy(float duration, Vec2 delta, float height, int jumps);
ActionPtr scaleTo(float duration, float scale);
ActionPtr scaleTo(float duration, float sx, float sy);
ActionPtr scaleBy(float duration, float scale);
ActionPtr scaleBy(float duration, float sx, float sy);
ActionPtr rotateTo(float duration, float degrees);  // the shorter way round
ActionPtr rotateBy(float duration, float degrees);
ActionPtr fadeTo(float duration, std::uint8_t opacity);
ActionPtr fadeIn(float duration);
ActionPtr fadeOut(float duration);
// The target must be a ProgressTimer.
ActionPtr progressFromTo(float duration, float fromPercent, float toPercent);
ActionPtr progressTo(float duration, float percent);
// The target must be a Sprite. Shows each picture for `delay` seconds and stays on the last one.
ActionPtr animate(const std::vector<std::string>& pictures, float delay);
ActionPtr animate(const std::vector<std::shared_ptr<Texture>>& frames, float delay);

// --- composites ---
ActionPtr sequence(std::vector<ActionPtr> actions);
template <class... A>
ActionPtr sequence(A... actions) { return sequence(std::vector<ActionPtr>{actions...}); }
// Runs its members together; lasts as long as the longest.
ActionPtr spawn(std::vector<ActionPtr> actions);
template <class... A>
ActionPtr spawn(A... actions) { return spawn(std::vector<ActionPtr>{actions...}); }
// Each cycle starts the inner action again from the node's state at that moment.
ActionPtr repeat(const ActionPtr& action, int times);
ActionPtr repeatForever(const ActionPtr& action);

// --- easing ---
ActionPtr easeBounceOut(const ActionPtr& action);
ActionPtr easeBackOut(const ActionPtr& action);

// Action building blocks for other modules.
FiniteActionPtr asFinite(const ActionPtr& action);  // null for endless actions

}  // namespace engine
