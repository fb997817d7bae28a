/*
 * Animates nodes: an action is started on a target node and then stepped with frame times, and an
 * interval action turns the elapsed time into a fraction t that its update() maps to a position,
 * scale, angle, opacity, percentage or picture. Instant actions do their work in one step.
 * Sequence, Spawn and Repeat turn their own t back into seconds to start, update and stop their
 * members, while Ease bends t before passing it on. Start values are read from the node in
 * startWithTarget(), so that call has to come before any step or update. Callers reach the
 * concrete classes through the factory functions at the end.
 */
#include "engine/action.h"

#include <algorithm>
#include <cmath>
#include <memory_resource>

#include "engine/log.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/engine.h"

namespace engine {

// Actions come and go by the thousand with their scenes: they live in pools of their own
// sizes, packed in the order they are made and given back without the heap merging free
// neighbours. Never destroyed (an action may go at the very end of the process); made, stepped
// and let go on the frame thread only, one thread at a time.
std::pmr::memory_resource& actionMemory() {
    // The pointer is set once, at the first call. The pool resource itself takes no lock, which is
    // why the single-thread rule above has to hold.
    static auto* const pools = new std::pmr::unsynchronized_pool_resource;
    return *pools;
}

namespace {
// Slack for comparing times: sums of float frame steps seldom hit a duration exactly, and without
// it an action could need one more frame to end.
constexpr double kTimeEpsilon = ActionInterval::kTimeEpsilon;

// allocate_shared puts the object and its reference counts in one pool block and keeps the
// allocator with them, so the last owner to let go returns the memory to the pool without knowing
// about it.
template <class T, class... Args>
std::shared_ptr<T> makeAction(Args&&... args) {
    return std::allocate_shared<T>(std::pmr::polymorphic_allocator<T>(&actionMemory()), std::forward<Args>(args)...);
}

// A composite's members, in the same pools.
using Members = std::pmr::vector<FiniteActionPtr>;
// A moved pmr vector takes its memory resource along, so the composites' constructors keep the
// pool by moving this list; a plain copy would fall back to the default resource.
Members members(std::size_t capacity) {
    Members made(&actionMemory());
    made.reserve(capacity);
    return made;
}
}

// Makes the action ready for a fresh run, so the same object can be played again by Repeat or
// RepeatForever.
void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    firstTick_ = true;
}

// The first step after a start ignores dt and shows t = 0, so a long frame before the start
// doesn't eat into the action. With a duration of 1 and steps of 0.25, t runs 0, 0.25, 0.5, 0.75,
// 1 over five steps.
bool ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0;
    } else {
        elapsed_ += dt;
    }
    float t = 1.0f;
    // A zero duration skips the division and leaves t at 1, so such an action reaches its end
    // state in its first step.
    if (duration_ > 0.0f) t = static_cast<float>(std::min(1.0, std::max(0.0, elapsed_ / duration_)));
    // Snaps to exactly 1 when the end is within the slack: MoveTo and ScaleTo compare t with 1.0f
    // to land on their exact end values.
    if (elapsed_ + kTimeEpsilon >= duration_) t = 1.0f;
    update(t);
    return ActionInterval::isDone();  // a call-back may have started it again
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

bool ActionInstant::step(float) {
    // Set before update(), not after: if the call-back starts this action again, the false written
    // by startWithTarget() stands and the step reports it as unfinished.
    done_ = true;
    update(1.0f);
    return done_;
}

// Gives null for a null action and for RepeatForever, which derives from Action directly. The
// factories use that to tell endless actions from those with a duration.
FiniteActionPtr asFinite(const ActionPtr& action) { return std::dynamic_pointer_cast<FiniteTimeAction>(action); }

namespace {

// ---------------------------------------------------------------- instant actions
class Show final : public ActionInstant {
public:
    ActionPtr clone() const override { return makeAction<Show>(); }
    void update(float) override { if (target_) target_->setVisible(true); }
};

class Hide final : public ActionInstant {
public:
    ActionPtr clone() const override { return makeAction<Hide>(); }
    void update(float) override { if (target_) target_->setVisible(false); }
};

class Place final : public ActionInstant {
public:
    explicit Place(Vec2 p) : position_(p) {}
    ActionPtr clone() const override { return makeAction<Place>(position_); }
    void update(float) override { if (target_) target_->setPosition(position_); }

private:
    Vec2 position_;
};

// One class serves both axes, chosen by horizontal_. A target that is not a Sprite is left as it
// is.
class Flip final : public ActionInstant {
public:
    Flip(bool horizontal, bool flipped) : horizontal_(horizontal), flipped_(flipped) {}
    ActionPtr clone() const override { return makeAction<Flip>(horizontal_, flipped_); }
    void update(float) override {
        auto* sprite = dynamic_cast<Sprite*>(target_);
        if (!sprite) return;
        if (horizontal_) sprite->setFlippedX(flipped_);
        else sprite->setFlippedY(flipped_);
    }

private:
    bool horizontal_;
    bool flipped_;
};

class CallFunc final : public ActionInstant {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    // The clone gets a copy of the function: state captured by value is duplicated, while captured
    // pointers and references still lead to the same objects.
    ActionPtr clone() const override { return makeAction<CallFunc>(fn_); }
    void update(float) override {
        // Calling an empty std::function would throw, so it counts as doing nothing.
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

class RemoveSelf final : public ActionInstant {
public:
    ActionPtr clone() const override { return makeAction<RemoveSelf>(); }
    void update(float) override {
        if (target_) target_->removeFromParent();
    }
};

// ---------------------------------------------------------------- interval actions
class DelayTime final : public ActionInterval {
public:
    explicit DelayTime(float d) : ActionInterval(d) {}
    ActionPtr clone() const override { return makeAction<DelayTime>(duration_); }
    void update(float) override {}
};

class MoveBy : public ActionInterval {
public:
    MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    // A clone carries the parameters but not the start position or progress, which are taken
    // afresh when it is started on its own target.
    ActionPtr clone() const override { return makeAction<MoveBy>(duration_, delta_); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        start_ = target->getPosition();
    }
    void update(float t) override {
        if (target_) target_->setPosition(start_ + delta_ * t);
    }

protected:
    Vec2 delta_;
    Vec2 start_;
};

class MoveTo final : public MoveBy {
public:
    MoveTo(float d, Vec2 end) : MoveBy(d, Vec2()), end_(end) {}
    ActionPtr clone() const override { return makeAction<MoveTo>(duration_, end_); }
    // The distance is known only once the start position is, so the base class has to fill start_
    // first; the zero delta given to its constructor is just a filler.
    void startWithTarget(Node* target) override {
        MoveBy::startWithTarget(target);
        delta_ = end_ - start_;
    }
    void update(float t) override {
        if (!target_) return;
        // Exactly 1 lands on the target; an easing may pass 1 on the way (back-out overshoots).
        target_->setPosition(t == 1.0f ? end_ : start_ + delta_ * t);
    }

private:
    Vec2 end_;
};

class JumpBy : public ActionInterval {
public:
    JumpBy(float d, Vec2 delta, float height, int jumps)
        : ActionInterval(d), delta_(delta), height_(height), jumps_(std::max(1, jumps)) {}
    ActionPtr clone() const override { return makeAction<JumpBy>(duration_, delta_, height_, jumps_); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        start_ = target->getPosition();
    }
    void update(float t) override {
        if (!target_) return;
        // From t = 1 on the node rests at the end point, also while an easing runs past 1;
        // otherwise the overshoot would begin another hop.
        if (t >= 1.0f) {
            target_->setPosition(start_ + delta_);
            return;
        }
        // frac is the progress within the current jump, and 4 * frac * (1 - frac) is a parabola
        // from 0 up to 1 and back. With 2 jumps of height 80, t = 0.25 gives frac 0.5 and a hop of
        // 80; t = 0.5 gives frac 0, back on the straight line.
        const float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        const float hop = height_ * 4.0f * frac * (1.0f - frac);
        target_->setPosition(Vec2(start_.x + delta_.x * t, start_.y + delta_.y * t + hop));
    }

protected:
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_;
};

class JumpTo final : public JumpBy {
public:
    JumpTo(float d, Vec2 end, float height, int jumps) : JumpBy(d, Vec2(), height, jumps), end_(end) {}
    ActionPtr clone() const override { return makeAction<JumpTo>(duration_, end_, height_, jumps_); }
    // Recomputed at each start: when a repeat starts with the node already at end_, the delta is
    // zero and it hops on the spot.
    void startWithTarget(Node* target) override {
        JumpBy::startWithTarget(target);
        delta_ = end_ - start_;
    }

private:
    Vec2 end_;
};

// Serves both scaleTo and scaleBy. When relative, the end values are factors of the scale at the
// start: from 0.5, a factor of 2 ends at 1.0, and a second run ends at 2.0. When absolute, both
// runs end at 2.0.
class ScaleTo : public ActionInterval {
public:
    ScaleTo(float d, float sx, float sy, bool relative) : ActionInterval(d), endX_(sx), endY_(sy), relative_(relative) {}
    ActionPtr clone() const override { return makeAction<ScaleTo>(duration_, endX_, endY_, relative_); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        startX_ = target->getScaleX();
        startY_ = target->getScaleY();
        toX_ = relative_ ? startX_ * endX_ : endX_;
        toY_ = relative_ ? startY_ * endY_ : endY_;
    }
    void update(float t) override {
        if (!target_) return;
        if (t == 1.0f) target_->setScale(toX_, toY_);  // an easing may pass 1 on the way
        else target_->setScale(startX_ + (toX_ - startX_) * t, startY_ + (toY_ - startY_) * t);
    }

private:
    float endX_, endY_;
    bool relative_;
    float startX_ = 1, startY_ = 1, toX_ = 1, toY_ = 1;
};

// Serves rotateTo and rotateBy. value_ stays as given so that clones and restarts can work out
// start_ and delta_ again from the node's angle at that time.
class RotateBy final : public ActionInterval {
public:
    RotateBy(float d, float degrees, bool absolute) : ActionInterval(d), value_(degrees), absolute_(absolute) {}
    ActionPtr clone() const override { return makeAction<RotateBy>(duration_, value_, absolute_); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        start_ = target->getRotation();
        if (absolute_) {
            // The shorter way round, from the start angle folded into (-360, 360).
            start_ = std::fmod(start_, 360.0f);
            // From 350 to 10 the plain difference is -340, which becomes +20, so the node turns on
            // to 370. The final angle points the same way as the requested one but need not be the
            // same number.
            float diff = std::fmod(value_, 360.0f) - start_;
            if (diff > 180.0f) diff -= 360.0f;
            if (diff < -180.0f) diff += 360.0f;
            delta_ = diff;
        } else {
            // Taken whole, without folding: 720 really makes two full turns.
            delta_ = value_;
        }
    }
    void update(float t) override {
        if (target_) target_->setRotation(start_ + delta_ * t);
    }

private:
    float value_;
    bool absolute_;
    float start_ = 0;
    float delta_ = 0;
};

class FadeTo final : public ActionInterval {
public:
    FadeTo(float d, std::uint8_t opacity) : ActionInterval(d), to_(opacity) {}
    ActionPtr clone() const override { return makeAction<FadeTo>(duration_, to_); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        from_ = target->getOpacity();
    }
    void update(float t) override {
        if (!target_) return;
        const float value = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
        // Clamped because an easing may carry t past 1, and a value such as 260 would wrap to 4 in
        // eight bits. Rounded to nearest: from 255 to 0, t = 0.5 gives 127.5 and is stored as 128.
        target_->setOpacity(static_cast<std::uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, value)))));
    }

private:
    std::uint8_t to_;
    std::uint8_t from_ = 255;
};

class ProgressFromTo final : public ActionInterval {
public:
    ProgressFromTo(float d, float from, float to, bool fromCurrent)
        : ActionInterval(d), from_(from), to_(to), fromCurrent_(fromCurrent) {}
    ActionPtr clone() const override { return makeAction<ProgressFromTo>(duration_, from_, to_, fromCurrent_); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // from_ is kept apart from start_, so a restart with fromCurrent_ set reads the bar's
        // percentage again. Targets other than a ProgressTimer are ignored, here and in update().
        start_ = from_;
        if (fromCurrent_) {
            if (auto* bar = dynamic_cast<ProgressTimer*>(target)) start_ = bar->getPercentage();
        }
    }
    void update(float t) override {
        if (auto* bar = dynamic_cast<ProgressTimer*>(target_)) bar->setPercentage(start_ + (to_ - start_) * t);
    }

private:
    float from_, to_;
    bool fromCurrent_;
    float start_ = 0;
};

class Animate final : public ActionInterval {
public:
    // The base is initialised before the members, so frames.size() is read while the vector is
    // still full, before it is moved into frames_. The composites below rely on the same order.
    Animate(std::vector<TexturePtr> frames, std::vector<std::string> names, float delay)
        : ActionInterval(delay * static_cast<float>(frames.size())), frames_(std::move(frames)),
          names_(std::move(names)), delay_(delay) {}
    ActionPtr clone() const override { return makeAction<Animate>(frames_, names_, delay_); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // No frame has this index, so the first update of a new run sets its picture even if the
        // last run ended on the same one.
        shown_ = -1;
    }
    void update(float t) override {
        auto* sprite = dynamic_cast<Sprite*>(target_);
        if (!sprite || frames_.empty()) return;
        const int count = static_cast<int>(frames_.size());
        // Each frame gets an equal share of t. With 4 frames, t = 0.5 gives index 2; t = 1 gives
        // 4, which the next line brings back to 3. The small addition lifts products that rounding
        // left just below a whole number.
        int index = static_cast<int>(std::floor(t * static_cast<float>(count) + 1e-4f));
        index = std::min(count - 1, std::max(0, index));
        if (index == shown_) return;
        shown_ = index;
        // A picture that could not be had keeps its time slot, and the one before it stays on the
        // node.
        if (frames_[index]) {
            sprite->setTexture(frames_[index]);
        }
    }

private:
    std::vector<TexturePtr> frames_;
    std::vector<std::string> names_;
    float delay_;
    int shown_ = -1;
};

// ---------------------------------------------------------------- composites
class Sequence final : public ActionInterval {
public:
    explicit Sequence(Members items) : ActionInterval(total(items)), items_(std::move(items)) {}
    // The members are cloned too, because they hold their own target and progress and could not
    // serve two sequences at once.
    ActionPtr clone() const override {
        Members copies = members(items_.size());
        for (const auto& item : items_) copies.push_back(asFinite(item->clone()));
        return makeAction<Sequence>(std::move(copies));
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        current_ = 0;
        currentStart_ = 0.0;
        currentStarted_ = false;
    }
    // Only the current item can be running: earlier ones were stopped in update(), and later ones
    // have not been started.
    void onStop() override {
        if (current_ < items_.size() && currentStarted_) items_[current_]->stop();
    }
    // One call may pass through several items, so short ones are not lost in a long frame. With
    // durations 0.5, 0 and 1.0 and now = 0.6, the first item finishes, the second starts and
    // finishes, and the third starts and gets 0.1.
    void update(float t) override {
        Node* target = target_;
        const double now = static_cast<double>(t) * duration_;
        // A reference, so the advance below is kept for the next frame.
        double& itemStart = currentStart_;
        while (current_ < items_.size()) {
            FiniteTimeAction& item = *items_[current_];
            if (!currentStarted_) {
                if (now + kTimeEpsilon < itemStart) return;
                item.startWithTarget(target);
                currentStarted_ = true;
            }
            const double d = item.getDuration();
            // At t = 1 the remaining items finish whatever the clock says: the float total may be
            // a little less than the sum the items add up to here, and the last one would
            // otherwise miss its end.
            const bool finished = t >= 1.0f || now + kTimeEpsilon >= itemStart + d;
            if (finished) {
                item.update(1.0f);
                item.stop();
            } else {
                item.update(d > 0.0 ? static_cast<float>((now - itemStart) / d) : 1.0f);
            }
            if (target_ == nullptr) return;  // a call-back stopped us
            if (!finished) return;
            itemStart += d;
            ++current_;
            currentStarted_ = false;
            if (now + kTimeEpsilon < itemStart) return;
        }
    }

private:
    // An empty list gives a duration of 0, and update() then has nothing to walk through.
    static float total(const Members& items) {
        double sum = 0;
        for (const auto& item : items) sum += item->getDuration();
        return static_cast<float>(sum);
    }
    Members items_;
    std::size_t current_ = 0;
    double currentStart_ = 0.0;  // the sum of the durations before the current item
    bool currentStarted_ = false;
};

// Runs its members side by side and lasts as long as the longest of them.
class Spawn final : public ActionInterval {
public:
    explicit Spawn(Members items) : ActionInterval(longest(items)), items_(std::move(items)) {}
    ActionPtr clone() const override {
        Members copies = members(items_.size());
        for (const auto& item : items_) copies.push_back(asFinite(item->clone()));
        return makeAction<Spawn>(std::move(copies));
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        finished_.assign(items_.size(), false);
        // All members read their start values now, before any of them has changed the node. If two
        // set the same property, the later one in the list wins in each frame where both run.
        for (auto& item : items_) item->startWithTarget(target);
    }
    void onStop() override {
        for (const auto& item : items_) item->stop();  // the finished ones have stopped already
    }
    void update(float t) override {
        const double now = static_cast<double>(t) * duration_;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            // A finished member is not updated again: a call-back runs once, and a short move
            // doesn't hold the node at its end while the longer members go on.
            if (finished_[i]) continue;
            FiniteTimeAction& item = *items_[i];
            const double d = item.getDuration();
            // Each member is measured against its own duration: at now = 1, one lasting 2 gets
            // 0.5. A member of zero duration is finished at its first update, so it is not divided
            // by.
            const bool finished = t >= 1.0f || now + kTimeEpsilon >= d;
            item.update(finished ? 1.0f : static_cast<float>(now / d));
            if (finished) {
                finished_[i] = true;
                item.stop();
            }
            if (target_ == nullptr) return;  // a call-back stopped us
        }
    }

private:
    static float longest(const Members& items) {
        float d = 0;
        for (const auto& item : items) d = std::max(d, item->getDuration());
        return d;
    }
    Members items_;
    std::pmr::vector<unsigned char> finished_{&actionMemory()};  // bytes, not bits: read for every member every frame
};

class Repeat final : public ActionInterval {
public:
    // A count below 1 is taken as 1, both for the total duration and for times_.
    Repeat(FiniteActionPtr inner, int times)
        : ActionInterval(inner->getDuration() * static_cast<float>(std::max(1, times))), inner_(std::move(inner)),
          times_(std::max(1, times)) {}
    ActionPtr clone() const override { return makeAction<Repeat>(asFinite(inner_->clone()), times_); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        cycle_ = 0;
        inner_->startWithTarget(target);
    }
    void onStop() override { inner_->stop(); }
    // Several cycles may end in one call. With d = 0.5, 3 times and now = 1.2, the cycles ending
    // at 0.5 and 1.0 are completed and the third gets 0.4. An inner action of zero duration runs
    // all its times within the first update.
    void update(float t) override {
        const double d = inner_->getDuration();
        const double now = static_cast<double>(t) * duration_;
        while (cycle_ < times_) {
            const double cycleEnd = d * (cycle_ + 1);
            const bool last = cycle_ + 1 == times_;
            if (now + kTimeEpsilon >= cycleEnd || (last && t >= 1.0f)) {
                inner_->update(1.0f);
                inner_->stop();
                if (target_ == nullptr) return;  // a call-back stopped us
                ++cycle_;
                // A real restart, so relative actions add up: a move by 10 repeated 3 times ends
                // 30 further on.
                if (cycle_ < times_) inner_->startWithTarget(target_);
                continue;
            }
            inner_->update(d > 0.0 ? static_cast<float>((now - d * cycle_) / d) : 1.0f);
            return;
        }
    }

private:
    FiniteActionPtr inner_;
    int times_;
    int cycle_ = 0;
};

// Derives from Action and not from FiniteTimeAction because it has no end, and so asFinite() keeps
// it out of the composites.
class RepeatForever final : public Action {
public:
    // What the inner action is, found once: each cycle's restart needs it.
    explicit RepeatForever(ActionPtr inner)
        : inner_(std::move(inner)), finite_(dynamic_cast<FiniteTimeAction*>(inner_.get())),
          interval_(dynamic_cast<ActionInterval*>(inner_.get())) {}
    ActionPtr clone() const override { return makeAction<RepeatForever>(inner_->clone()); }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        inner_->startWithTarget(target);
    }
    void onStop() override { inner_->stop(); }
    bool step(float dt) override {
        // Straight to the interval's own step when the inner action is one (it is final).
        const bool cycleDone = interval_ ? interval_->step(dt) : inner_->step(dt);
        if (target_ == nullptr || !cycleDone) return false;  // running, or a call-back stopped us
        // The time by which the frame ran past the cycle's end: 1.03 elapsed of 1.0 leaves 0.03.
        // It is handed to the next cycle, or a loop would fall behind a little at every turn.
        const double overflow = interval_ ? interval_->getElapsed() - interval_->getDuration() : 0.0;
        inner_->stop();
        inner_->startWithTarget(target_);
        // Zero-length cycles run once per frame.
        if (finite_ && finite_->getDuration() <= 0.0f) return false;
        // Uses up the first tick, which ignores its dt; only then does the overflow count. This
        // step may already run a call-back, hence the new look at target_ before the next one.
        inner_->step(0.0f);
        if (overflow > kTimeEpsilon && target_) inner_->step(static_cast<float>(overflow));
        return false;
    }
    bool isDone() const override { return false; }

private:
    // Declared first because the two pointers below are initialised from it. They own nothing and
    // stay valid as long as inner_ holds the action.
    ActionPtr inner_;
    const FiniteTimeAction* finite_;
    ActionInterval* interval_;
};

// Bends the time curve of another action. It drives the inner one through update() alone, so the
// inner elapsed time plays no part and this object keeps the clock.
class Ease final : public ActionInterval {
public:
    enum class Kind { BounceOut, BackOut };
    Ease(FiniteActionPtr inner, Kind kind) : ActionInterval(inner->getDuration()), inner_(std::move(inner)), kind_(kind) {}
    ActionPtr clone() const override { return makeAction<Ease>(asFinite(inner_->clone()), kind_); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        inner_->startWithTarget(target);
    }
    void onStop() override { inner_->stop(); }
    // The end is passed on as exactly 1, not as the curve's rounded value, so the inner action can
    // land on its exact end.
    void update(float t) override { inner_->update(t >= 1.0f ? 1.0f : ease(t)); }

private:
    float ease(float t) const {
        // Runs past 1 and comes back: at t = 0.5, u is -0.5 and the result is about 1.088, so a
        // move is then some 9 percent beyond its goal.
        if (kind_ == Kind::BackOut) {
            const float overshoot = 1.70158f;
            const float u = t - 1.0f;
            return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
        }
        // Four pieces of the same parabola, meeting at 1 where the bounces hit. Since 2.75 squared
        // is 7.5625, the first piece reaches 1 at t = 1 / 2.75; the later ones dip to 0.75, 0.9375
        // and 0.984375 in between.
        if (t < 1.0f / 2.75f) return 7.5625f * t * t;
        if (t < 2.0f / 2.75f) {
            t -= 1.5f / 2.75f;
            return 7.5625f * t * t + 0.75f;
        }
        if (t < 2.5f / 2.75f) {
            t -= 2.25f / 2.75f;
            return 7.5625f * t * t + 0.9375f;
        }
        t -= 2.625f / 2.75f;
        return 7.5625f * t * t + 0.984375f;
    }
    FiniteActionPtr inner_;
    Kind kind_;
};

// Null entries are dropped silently, so a caller may leave a slot empty; endless actions are
// dropped with a log line that names the factory through what. The order of the rest is kept.
Members finiteItems(const std::vector<ActionPtr>& actions, const char* what) {
    Members items = members(actions.size());
    for (const ActionPtr& a : actions) {
        if (!a) continue;
        if (auto f = asFinite(a)) items.push_back(f);
        else engine::log("%s: an endless action cannot be a member; skipped", what);
    }
    return items;
}

}  // namespace

ActionPtr show() { return makeAction<Show>(); }
ActionPtr hide() { return makeAction<Hide>(); }
ActionPtr place(Vec2 position) { return makeAction<Place>(position); }
ActionPtr flipX(bool flipped) { return makeAction<Flip>(true, flipped); }
ActionPtr flipY(bool flipped) { return makeAction<Flip>(false, flipped); }
ActionPtr callFunc(std::function<void()> fn) { return makeAction<CallFunc>(std::move(fn)); }
ActionPtr removeSelf() { return makeAction<RemoveSelf>(); }

ActionPtr delayTime(float duration) { return makeAction<DelayTime>(duration); }
ActionPtr moveTo(float duration, Vec2 position) { return makeAction<MoveTo>(duration, position); }
ActionPtr moveBy(float duration, Vec2 delta) { return makeAction<MoveBy>(duration, delta); }
ActionPtr jumpTo(float duration, Vec2 position, float height, int jumps) {
    return makeAction<JumpTo>(duration, position, height, jumps);
}
ActionPtr jumpBy(float duration, Vec2 delta, float height, int jumps) {
    return makeAction<JumpBy>(duration, delta, height, jumps);
}
ActionPtr scaleTo(float duration, float scale) { return makeAction<ScaleTo>(duration, scale, scale, false); }
ActionPtr scaleTo(float duration, float sx, float sy) { return makeAction<ScaleTo>(duration, sx, sy, false); }
ActionPtr scaleBy(float duration, float scale) { return makeAction<ScaleTo>(duration, scale, scale, true); }
ActionPtr scaleBy(float duration, float sx, float sy) { return makeAction<ScaleTo>(duration, sx, sy, true); }
ActionPtr rotateTo(float duration, float degrees) { return makeAction<RotateBy>(duration, degrees, true); }
ActionPtr rotateBy(float duration, float degrees) { return makeAction<RotateBy>(duration, degrees, false); }
ActionPtr fadeTo(float duration, std::uint8_t opacity) { return makeAction<FadeTo>(duration, opacity); }
// Starts from the node's opacity at that moment, not from 0: on a node that is already opaque
// nothing visible happens.
ActionPtr fadeIn(float duration) { return fadeTo(duration, 255); }
ActionPtr fadeOut(float duration) { return fadeTo(duration, 0); }
ActionPtr progressFromTo(float duration, float fromPercent, float toPercent) {
    return makeAction<ProgressFromTo>(duration, fromPercent, toPercent, false);
}
// The 0 is only a filler: the start is read from the bar when the action begins.
ActionPtr progressTo(float duration, float percent) {
    return makeAction<ProgressFromTo>(duration, 0.0f, percent, true);
}

ActionPtr animate(const std::vector<std::string>& pictures, float delay) {
    std::vector<TexturePtr> frames;
    for (const std::string& name : pictures) {
        // Pictures are fetched here, when the action is made, not when it plays. Without a running
        // engine the entries are null but still counted, so five names at 0.1 last 0.5 seconds
        // either way.
        TexturePtr t = engineRunning() ? textureCache().addImage(name) : nullptr;
        frames.push_back(t);
    }
    return makeAction<Animate>(std::move(frames), pictures, delay);
}

ActionPtr animate(const std::vector<TexturePtr>& frames, float delay) {
    return makeAction<Animate>(frames, std::vector<std::string>(frames.size()), delay);
}

ActionPtr sequence(std::vector<ActionPtr> actions) {
    return makeAction<Sequence>(finiteItems(actions, "sequence"));
}

ActionPtr spawn(std::vector<ActionPtr> actions) { return makeAction<Spawn>(finiteItems(actions, "spawn")); }

// An endless or null action comes back as it is, the same object and not a clone. The two easings
// do likewise.
ActionPtr repeat(const ActionPtr& action, int times) {
    auto finite = asFinite(action);
    if (!finite) return action;
    return makeAction<Repeat>(finite, times);
}

// Takes finite and endless actions alike, but needs a real one: the inner action is used without a
// null check once this one starts.
ActionPtr repeatForever(const ActionPtr& action) { return makeAction<RepeatForever>(action); }

ActionPtr easeBounceOut(const ActionPtr& action) {
    auto finite = asFinite(action);
    return finite ? makeAction<Ease>(finite, Ease::Kind::BounceOut) : action;
}

// The inner action receives values above 1 on the way, so it has to cope with them: moves and
// scales go beyond their end and return, while a fade is held within 0 to 255.
ActionPtr easeBackOut(const ActionPtr& action) {
    auto finite = asFinite(action);
    return finite ? makeAction<Ease>(finite, Ease::Kind::BackOut) : action;
}

}  // namespace engine
