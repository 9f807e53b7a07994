/*
 * Changes nodes over time through small action objects built by the factory functions at the end.
 * A run goes startWithTarget, then step with the frame time until isDone, then stop. For finite
 * actions step turns elapsed time into progress and hands it to update, which composites and eases
 * pass on to their parts without using the parts' own clocks. Start values are read from the node
 * when a run starts, not when the action is built. Actions hold the state of their run, so one
 * object can serve one run at a time, and clone gives an unstarted copy.
 */
#include "engine/Action.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/EngineInternal.h"
#include "engine/Node.h"
#include "engine/ProgressBar.h"
#include "engine/Services.h"
#include "engine/Sprite.h"

namespace engine {

// target_ doubles as the running mark: stop sets it to null, and the loops of the composites test
// it after code that may have stopped them.
void Action::startWithTarget(Node* target) {
    target_ = target;
}
void Action::stop() {
    target_ = nullptr;
}

namespace {

using detail::kTimeEpsilon;

// Every finite action: it maps its elapsed time to a progress t in 0..1 and
// sets its target's state for t (update). Composites (sequence, spawn, repeat,
// eases) drive their parts through update as well, so that a composite's time
// is the one clock all its parts read; this is what makes a sequence end at
// exactly the sum of its parts.
class Interval : public Action {
  public:
    // A negative duration counts as 0, so such an action ends at its first step.
    explicit Interval(double duration) : duration_(std::max(0.0, duration)) {}

    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        elapsed_ = 0.0;
        done_ = false;
    }
    // Returns the part of dt that was not used, which RepeatForever carries into its next round.
    // With duration 0.5, elapsed 0.4 and dt 0.25, the action ends and about 0.15 is left. The
    // epsilon lets a sum that rounding left just short of the duration still count as the end.
    float step(float dt) override {
        if (done_ || !target_) return dt;
        elapsed_ += dt;
        if (elapsed_ + kTimeEpsilon >= duration_) {
            // The end mark and the leftover are settled before update(1.0), because that call may
            // run a callback that stops this action.
            done_ = true;
            const double left = elapsed_ - duration_;
            update(1.0);
            return left > 0.0 ? static_cast<float>(left) : 0.0f;
        }
        // For dt of 0 or more the duration is above 0 here, since a zero duration has ended in the
        // branch above.
        update(elapsed_ / duration_);
        return 0.0f;
    }
    bool isDone() const override { return done_; }
    float getDuration() const override { return static_cast<float>(duration_); }
    double duration() const { return duration_; }
    // Sets the state for progress t (0 start, 1 end; eases may go beyond).
    virtual void update(double t) = 0;

  protected:
    double duration_;
    double elapsed_ = 0.0;
    bool done_ = false;
};

using IntervalPtr = std::shared_ptr<Interval>;

// Gives null for a null action and for one without an end, such as RepeatForever; callers use that
// to refuse or pass it through.
IntervalPtr asInterval(const ActionPtr& a) {
    return std::dynamic_pointer_cast<Interval>(a);
}

// The unchecked cast holds because the clone of an Interval class here makes an object of that
// same class. A new one must do likewise.
IntervalPtr cloneInterval(const IntervalPtr& a) {
    return std::static_pointer_cast<Interval>(a->clone());
}

// t is not clamped, so an ease that overshoots carries on past the end: from 10 to 20 at 1.1 gives
// 21.
float lerp(float a, float b, double t) {
    return static_cast<float>(a + (b - a) * t);
}
Vec2 lerp(Vec2 a, Vec2 b, double t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

// --- Moves, scales, rotations, jumps, fades ---------------------------------------

class Move : public Interval {
  public:
    Move(double d, Vec2 v, bool relative) : Interval(d), value_(v), relative_(relative) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        // Read at the start of the run, so in a sequence a moveBy of 50 after a moveTo 200 ends at
        // 250, wherever the node stood when both were built.
        start_ = t->getPosition();
        end_ = relative_ ? start_ + value_ : value_;
    }
    // Sets the position outright from start_ and end_, so other changes to it during the move are
    // overwritten. At exactly 1 the end is used as it is, without rounding from the interpolation.
    void update(double t) override { target_->setPosition(t == 1.0 ? end_ : lerp(start_, end_, t)); }
    ActionPtr clone() const override { return std::make_shared<Move>(duration_, value_, relative_); }

  private:
    Vec2 value_, start_, end_;
    bool relative_;
};

class Scale : public Interval {
  public:
    Scale(double d, float x, float y, bool relative) : Interval(d), x_(x), y_(y), relative_(relative) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        sx_ = t->getScaleX();
        sy_ = t->getScaleY();
        // A relative scale multiplies: 1.5 scaled by 2 ends at 3, and a scale of 0 stays 0.
        ex_ = relative_ ? sx_ * x_ : x_;
        ey_ = relative_ ? sy_ * y_ : y_;
    }
    void update(double t) override {
        if (t == 1.0)
            target_->setScale(ex_, ey_);
        else
            target_->setScale(lerp(sx_, ex_, t), lerp(sy_, ey_, t));
    }
    ActionPtr clone() const override { return std::make_shared<Scale>(duration_, x_, y_, relative_); }

  private:
    float x_, y_, sx_ = 1, sy_ = 1, ex_ = 1, ey_ = 1;
    bool relative_;
};

class Rotate : public Interval {
  public:
    Rotate(double d, float v, bool relative) : Interval(d), value_(v), relative_(relative) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        start_ = t->getRotation();
        // A relative turn is not reduced to the short way, so 720 degrees makes two full turns.
        if (relative_) {
            end_ = start_ + value_;
            diff_ = value_;
        } else {
            // The short way round; the end state is exactly the asked angle.
            float from = std::fmod(start_, 360.0f);
            // From 350 to 10 the raw difference is -340, which becomes 20: the node turns through
            // 360 up to 370, and the last update sets it to 10. Without the correction it would
            // spin back almost a full turn.
            float diff = value_ - from;
            diff = std::fmod(diff, 360.0f);
            if (diff > 180.0f) diff -= 360.0f;
            if (diff < -180.0f) diff += 360.0f;
            start_ = from;
            diff_ = diff;
            end_ = value_;
        }
    }
    void update(double t) override {
        target_->setRotation(t == 1.0 ? end_ : static_cast<float>(start_ + diff_ * t));
    }
    ActionPtr clone() const override { return std::make_shared<Rotate>(duration_, value_, relative_); }

  private:
    float value_, start_ = 0, end_ = 0, diff_ = 0;
    bool relative_;
};

class Jump : public Interval {
  public:
    // At least one jump is kept, so zero or a negative count still gives one arc.
    Jump(double d, Vec2 v, float height, int jumps, bool relative)
        : Interval(d), value_(v), height_(height), jumps_(std::max(1, jumps)), relative_(relative) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        start_ = t->getPosition();
        // Both kinds are reduced to an offset from the start, so update needs no case for them.
        delta_ = relative_ ? value_ : value_ - start_;
    }
    void update(double t) override {
        if (t == 1.0) {
            target_->setPosition(start_ + delta_);
            return;
        }
        // frac is the progress within the current hop, and 4 * frac * (1 - frac) is a parabola
        // that is 0 at both ends and 1 in the middle. With two jumps, t = 0.25 gives frac 0.5, the
        // full height, added to the straight line towards the end.
        const double frac = std::fmod(t * jumps_, 1.0);
        const double y = height_ * 4.0 * frac * (1.0 - frac) + delta_.y * t;
        target_->setPosition(start_ + Vec2(static_cast<float>(delta_.x * t), static_cast<float>(y)));
    }
    ActionPtr clone() const override {
        return std::make_shared<Jump>(duration_, value_, height_, jumps_, relative_);
    }

  private:
    Vec2 value_, start_, delta_;
    float height_;
    int jumps_;
    bool relative_;
};

class Fade : public Interval {
  public:
    Fade(double d, uint8_t to) : Interval(d), to_(to) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        from_ = t->getOpacity();
    }
    void update(double t) override {
        if (t == 1.0) {
            target_->setOpacity(to_);
            return;
        }
        // An overshooting ease can leave the byte range: from 0 to 255 at 1.1 gives 281 after
        // rounding. The clamp makes that 255 before the cast, which could not hold it.
        const double v = std::round(from_ + (static_cast<double>(to_) - from_) * t);
        target_->setOpacity(static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)));
    }
    ActionPtr clone() const override { return std::make_shared<Fade>(duration_, to_); }

  private:
    uint8_t to_, from_ = 255;
};

// Changes nothing on the node; its duration alone moves the later parts of a sequence back.
class Delay : public Interval {
  public:
    explicit Delay(double d) : Interval(d) {}
    void update(double) override {}
    ActionPtr clone() const override { return std::make_shared<Delay>(duration_); }
};

// --- Composition ----------------------------------------------------------------

class Sequence : public Interval {
  public:
    // The base is initialised before the members, so total reads the parts before they are moved
    // away.
    explicit Sequence(std::vector<IntervalPtr> parts) : Interval(total(parts)), parts_(std::move(parts)) {
        double at = 0.0;
        for (auto& p : parts_) {
            // Parts of 0.3 and 0.5 s get the starts 0 and 0.3, and the whole lasts 0.8.
            starts_.push_back(at);
            at += p->duration();
        }
    }
    // No part is started here. update starts a part when its turn comes, so that it reads the node
    // as the part before left it.
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        next_ = 0;
        started_ = false;
    }
    void update(double t) override {
        const double time = t >= 1.0 ? duration_ : t * duration_;
        // One large step may cross several parts. With parts of 0.3 and 0.5 s, time 0.5 finishes
        // the first and sets the second to (0.5 - 0.3) / 0.5 = 0.4. next_ only moves forward, so a
        // progress that falls back does not replay finished parts.
        while (next_ < parts_.size()) {
            Interval& part = *parts_[next_];
            if (!started_) {
                part.startWithTarget(target_);
                started_ = true;
            }
            const double start = starts_[next_];
            const double end = start + part.duration();
            if (t >= 1.0 || time + kTimeEpsilon >= end) {
                // A part gets its exact end state before the next one starts, even when the step
                // jumped over it whole; callbacks in between are therefore not skipped.
                part.update(1.0);
                if (!target_) return;  // the part stopped us (e.g. removed our node)
                part.stop();
                ++next_;
                started_ = false;
                continue;
            }
            const double local =
                part.duration() > 0.0 ? std::clamp((time - start) / part.duration(), 0.0, 1.0) : 1.0;
            part.update(local);
            return;
        }
    }
    void stop() override {
        // Only the current part can be running: earlier ones were stopped as they ended and later
        // ones have not started.
        if (started_ && next_ < parts_.size()) parts_[next_]->stop();
        started_ = false;
        Interval::stop();
    }
    ActionPtr clone() const override {
        std::vector<IntervalPtr> c;
        for (auto& p : parts_) c.push_back(cloneInterval(p));
        return std::make_shared<Sequence>(std::move(c));
    }

  private:
    static double total(const std::vector<IntervalPtr>& parts) {
        double d = 0.0;
        for (auto& p : parts) d += p->duration();
        return d;
    }
    std::vector<IntervalPtr> parts_;
    std::vector<double> starts_;
    size_t next_ = 0;
    bool started_ = false;
};

// Runs its parts side by side and lasts as long as the longest. The parts must be separate
// objects: if one object were listed twice, ending it the first time would clear the target its
// second turn needs.
class Spawn : public Interval {
  public:
    explicit Spawn(std::vector<IntervalPtr> parts) : Interval(longest(parts)), parts_(std::move(parts)) {
        finished_.assign(parts_.size(), 0);
    }
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        finished_.assign(parts_.size(), 0);
        for (auto& p : parts_) p->startWithTarget(t);
    }
    void update(double t) override {
        const double time = t >= 1.0 ? duration_ : t * duration_;
        for (size_t i = 0; i < parts_.size(); ++i) {
            // A finished part has been stopped and has no target, so it must not be updated again.
            if (finished_[i]) continue;
            Interval& part = *parts_[i];
            const double d = part.duration();
            // With parts of 0.3 and 0.5 s, time 0.4 ends the first with progress 1 and sets the
            // second to 0.8.
            const bool ends = t >= 1.0 || time + kTimeEpsilon >= d;
            part.update(ends ? 1.0 : time / d);
            if (!target_) return;
            if (ends) {
                finished_[i] = 1;
                part.stop();
            }
        }
    }
    void stop() override {
        // Finished parts were already stopped in update, so only the others are stopped here.
        for (size_t i = 0; i < parts_.size(); ++i)
            if (!finished_[i]) parts_[i]->stop();
        Interval::stop();
    }
    ActionPtr clone() const override {
        std::vector<IntervalPtr> c;
        for (auto& p : parts_) c.push_back(cloneInterval(p));
        return std::make_shared<Spawn>(std::move(c));
    }

  private:
    static double longest(const std::vector<IntervalPtr>& parts) {
        double d = 0.0;
        for (auto& p : parts) d = std::max(d, p->duration());
        return d;
    }
    std::vector<IntervalPtr> parts_;
    std::vector<char> finished_;
};

class Repeat : public Interval {
  public:
    // The duration is taken from inner before the pointer is moved into inner_: 0.5 s three times
    // makes 1.5 s.
    Repeat(IntervalPtr inner, unsigned times)
        : Interval(inner->duration() * times), inner_(std::move(inner)), times_(times) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        done_ = false;
        iteration_ = 0;
        // With zero times the inner action is not started at all, and stop leaves it alone for the
        // same reason.
        if (times_ > 0) inner_->startWithTarget(t);
    }
    void update(double t) override {
        const double d = inner_->duration();
        const double time = t >= 1.0 ? duration_ : t * duration_;
        while (iteration_ < times_) {
            const double end = (iteration_ + 1) * d;
            // An inner action of zero length does all its rounds in one update. Otherwise, with
            // 0.5 s rounds, time 1.2 completes two and sets the third to (1.2 - 1.0) / 0.5 = 0.4.
            if (d <= 0.0 || t >= 1.0 || time + kTimeEpsilon >= end) {
                inner_->update(1.0);
                if (!target_) return;
                inner_->stop();
                ++iteration_;
                // The restart reads the node afresh, so relative actions add up: three rounds of
                // moveBy 50 move it 150.
                if (iteration_ < times_) inner_->startWithTarget(target_);
                continue;
            }
            inner_->update(std::clamp((time - iteration_ * d) / d, 0.0, 1.0));
            return;
        }
    }
    void stop() override {
        if (iteration_ < times_) inner_->stop();
        Interval::stop();
    }
    ActionPtr clone() const override { return std::make_shared<Repeat>(cloneInterval(inner_), times_); }

  private:
    IntervalPtr inner_;
    unsigned times_;
    unsigned iteration_ = 0;
};

// Derives from Action, not Interval, because it has no duration to map to a progress. That is why
// asInterval refuses it and it cannot be part of a sequence, a spawn or an ease.
class RepeatForever : public Action {
  public:
    explicit RepeatForever(IntervalPtr inner) : inner_(std::move(inner)) {}
    void startWithTarget(Node* t) override {
        Action::startWithTarget(t);
        inner_->startWithTarget(t);
    }
    float step(float dt) override {
        float left = dt;
        // An instant inner action runs once a step, never in a tight loop.
        for (int round = 0; round < 64; ++round) {
            // Unlike the finite composites this one uses the inner action's own clock. Time left
            // over from a finished round goes into the next, so rounds do not drift with the frame
            // rate: an action of 0.5 s at 0.4 given 0.2 starts its next round at about 0.1.
            left = inner_->step(left);
            // A callback in the inner action may have stopped this one; restarting it would then
            // use a null target.
            if (!target_) return 0.0f;
            if (!inner_->isDone()) break;
            inner_->stop();
            inner_->startWithTarget(target_);
            // The inner action has been restarted by now, so leaving here lets the next step begin
            // a fresh round. The limit of 64 rounds drops the rest of a very long step over a very
            // short action.
            if (inner_->duration() <= 0.0 || left <= 0.0f) break;
        }
        return 0.0f;
    }
    bool isDone() const override { return false; }
    void stop() override {
        inner_->stop();
        Action::stop();
    }
    ActionPtr clone() const override { return std::make_shared<RepeatForever>(cloneInterval(inner_)); }
    float getDuration() const override { return std::numeric_limits<float>::infinity(); }

  private:
    IntervalPtr inner_;
};

// --- Eases -------------------------------------------------------------------------

using EaseFn = float (*)(float t, float param);

// Keeps the inner action's duration and bends only its progress, so eased and plain actions take
// the same time in a sequence.
class Ease : public Interval {
  public:
    Ease(IntervalPtr inner, EaseFn fn, float param)
        : Interval(inner->duration()), inner_(std::move(inner)), fn_(fn), param_(param) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        inner_->startWithTarget(t);
    }
    void update(double t) override {
        // Every curve starts at 0 and ends at 1; pin the ends exactly.
        const double e = t <= 0.0 ? 0.0 : t >= 1.0 ? 1.0 : fn_(static_cast<float>(t), param_);
        // The value may lie below 0 or above 1 between the ends, as with the back and elastic
        // curves, so an inner update has to cope with that.
        inner_->update(e);
    }
    void stop() override {
        inner_->stop();
        Interval::stop();
    }
    ActionPtr clone() const override { return std::make_shared<Ease>(cloneInterval(inner_), fn_, param_); }

  private:
    IntervalPtr inner_;
    EaseFn fn_;
    float param_;
};

constexpr float kPi = std::numbers::pi_v<float>;

float bounceTime(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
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

// An action that is not finite is logged and handed back unchanged, so the caller still gets
// something to run.
ActionPtr wrapEase(ActionPtr action, EaseFn fn, float param) {
    IntervalPtr inner = asInterval(action);
    if (!inner) {
        log("ease: the action has no end; running it without the ease");
        return action;
    }
    return std::make_shared<Ease>(std::move(inner), fn, param);
}

// --- Frame animation, progress ------------------------------------------------------

class Animate : public Interval {
  public:
    // Four frames at 0.1 s in two loops last 0.8 s. The size is read in the base initialiser,
    // before the names are moved into frames_.
    Animate(std::vector<std::string> frames, float delay, unsigned loops, bool restore)
        : Interval(static_cast<double>(delay) * frames.size() * loops),
          frames_(std::move(frames)),
          delay_(delay),
          loops_(loops),
          restore_(restore) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        // On a node that is not a Sprite the action still takes its time but shows nothing.
        sprite_ = dynamic_cast<Sprite*>(t);
        if (sprite_) original_ = sprite_->getTextureName();
        // The largest size_t matches no frame number, so the first update counts as a change and
        // shows its frame.
        shown_ = static_cast<size_t>(-1);
    }
    void update(double t) override {
        if (!sprite_ || frames_.empty() || loops_ == 0) return;
        // The original picture returns only when the end is reached; an animation stopped midway
        // leaves its current frame on the sprite.
        if (t >= 1.0 && restore_) {
            sprite_->setTexture(original_);
            return;
        }
        const size_t total = frames_.size() * loops_;
        // k counts frames over all loops. With four frames and two loops, t = 0.5 gives 4, the
        // first frame of the second loop; the epsilon keeps rounding from flooring that to 3. At t
        // = 1 it would be 8, one too many, so the next line holds the last frame.
        size_t k = static_cast<size_t>(std::floor(std::clamp(t, 0.0, 1.0) * total + kTimeEpsilon));
        if (k >= total) k = total - 1;
        if (k != shown_) {
            shown_ = k;
            const std::string& name = frames_[k % frames_.size()];
            if (name != sprite_->getTextureName()) sprite_->setTexture(name);
        }
    }
    void stop() override {
        sprite_ = nullptr;
        Interval::stop();
    }
    ActionPtr clone() const override { return std::make_shared<Animate>(frames_, delay_, loops_, restore_); }

  private:
    std::vector<std::string> frames_;
    float delay_;
    unsigned loops_;
    bool restore_;
    Sprite* sprite_ = nullptr;
    std::string original_;
    size_t shown_ = static_cast<size_t>(-1);
};

class Progress : public Interval {
  public:
    Progress(double d, bool hasFrom, float from, float to)
        : Interval(d), hasFrom_(hasFrom), from_(from), to_(to) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        bar_ = dynamic_cast<ProgressBar*>(t);
        // Without a given start the bar's own percentage at the start of the run is used; on a
        // node that is not a ProgressBar the action only passes time.
        start_ = hasFrom_ ? from_ : (bar_ ? bar_->getPercentage() : 0.0f);
    }
    void update(double t) override {
        if (bar_) bar_->setPercentage(t == 1.0 ? to_ : lerp(start_, to_, t));
    }
    void stop() override {
        bar_ = nullptr;
        Interval::stop();
    }
    ActionPtr clone() const override { return std::make_shared<Progress>(duration_, hasFrom_, from_, to_); }

  private:
    bool hasFrom_;
    float from_, to_, start_ = 0;
    ProgressBar* bar_ = nullptr;
};

// --- Instants ------------------------------------------------------------------------

class Instant : public Interval {
  public:
    Instant() : Interval(0.0) {}
    void startWithTarget(Node* t) override {
        Interval::startWithTarget(t);
        ran_ = false;
    }
    void update(double) override {
        if (ran_ || !target_) return;
        // Marked before execute, so that an update made from within the callback does not run it a
        // second time.
        ran_ = true;
        execute();
    }
    virtual void execute() = 0;

  private:
    bool ran_ = false;
};

class Visibility : public Instant {
  public:
    enum class Mode { Show, Hide, Toggle };
    explicit Visibility(Mode m) : mode_(m) {}
    void execute() override {
        target_->setVisible(mode_ == Mode::Show ? true : mode_ == Mode::Hide ? false : !target_->isVisible());
    }
    ActionPtr clone() const override { return std::make_shared<Visibility>(mode_); }

  private:
    Mode mode_;
};

class RemoveSelf : public Instant {
  public:
    // Removing the node can stop the action that is running it, which is why Sequence, Spawn and
    // Repeat look at target_ after updating a part.
    void execute() override { target_->removeFromParent(); }
    ActionPtr clone() const override { return std::make_shared<RemoveSelf>(); }
};

class Place : public Instant {
  public:
    explicit Place(Vec2 p) : p_(p) {}
    void execute() override { target_->setPosition(p_); }
    ActionPtr clone() const override { return std::make_shared<Place>(p_); }

  private:
    Vec2 p_;
};

class CallFunc : public Instant {
  public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    void execute() override {
        if (fn_) fn_();
    }
    // The clone copies the function with its captures; what a captured pointer or reference points
    // to is shared by both.
    ActionPtr clone() const override { return std::make_shared<CallFunc>(fn_); }

  private:
    std::function<void()> fn_;
};

class CallFuncN : public Instant {
  public:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    void execute() override {
        if (fn_) fn_(target_);
    }
    ActionPtr clone() const override { return std::make_shared<CallFuncN>(fn_); }

  private:
    std::function<void(Node*)> fn_;
};

// Keeps the order of the parts. Null entries are skipped silently, so a caller may leave an
// optional part empty, while an endless one is dropped with a log line, because no later part
// could ever start after it.
std::vector<IntervalPtr> finiteParts(std::vector<ActionPtr> actions, const char* what) {
    std::vector<IntervalPtr> parts;
    for (auto& a : actions) {
        if (!a) continue;
        if (IntervalPtr p = asInterval(a))
            parts.push_back(std::move(p));
        else
            log("%s: an action without an end cannot be a part; dropped", what);
    }
    return parts;
}

}  // namespace

// The last argument of the factories for moves, scales, turns and jumps picks an absolute goal
// (false) or a change relative to the state at the start (true).
ActionPtr moveTo(float duration, Vec2 position) {
    return std::make_shared<Move>(duration, position, false);
}
ActionPtr moveBy(float duration, Vec2 delta) {
    return std::make_shared<Move>(duration, delta, true);
}
ActionPtr scaleTo(float duration, float scale) {
    return std::make_shared<Scale>(duration, scale, scale, false);
}
ActionPtr scaleTo(float duration, float sx, float sy) {
    return std::make_shared<Scale>(duration, sx, sy, false);
}
ActionPtr scaleBy(float duration, float f) {
    return std::make_shared<Scale>(duration, f, f, true);
}
ActionPtr scaleBy(float duration, float fx, float fy) {
    return std::make_shared<Scale>(duration, fx, fy, true);
}
ActionPtr rotateTo(float duration, float degrees) {
    return std::make_shared<Rotate>(duration, degrees, false);
}
ActionPtr rotateBy(float duration, float degrees) {
    return std::make_shared<Rotate>(duration, degrees, true);
}
ActionPtr jumpTo(float duration, Vec2 position, float height, int jumps) {
    return std::make_shared<Jump>(duration, position, height, jumps, false);
}
ActionPtr jumpBy(float duration, Vec2 delta, float height, int jumps) {
    return std::make_shared<Jump>(duration, delta, height, jumps, true);
}
ActionPtr fadeTo(float duration, uint8_t opacity) {
    return std::make_shared<Fade>(duration, opacity);
}
// Starts from the node's current opacity, not from 0, so a node that is already opaque shows no
// change.
ActionPtr fadeIn(float duration) {
    return std::make_shared<Fade>(duration, 255);
}
ActionPtr fadeOut(float duration) {
    return std::make_shared<Fade>(duration, 0);
}
ActionPtr delayTime(float duration) {
    return std::make_shared<Delay>(duration);
}

// An empty list gives a sequence of zero length that ends at its first step.
ActionPtr sequence(std::vector<ActionPtr> actions) {
    return std::make_shared<Sequence>(finiteParts(std::move(actions), "sequence"));
}
ActionPtr spawn(std::vector<ActionPtr> actions) {
    return std::make_shared<Spawn>(finiteParts(std::move(actions), "spawn"));
}
// An action without an end comes back as it is, since a count means nothing for it; a null one
// comes back as null.
ActionPtr repeat(ActionPtr action, unsigned times) {
    IntervalPtr inner = asInterval(action);
    if (!inner) return action;
    return std::make_shared<Repeat>(std::move(inner), times);
}
ActionPtr repeatForever(ActionPtr action) {
    IntervalPtr inner = asInterval(action);
    if (!inner) return action;
    return std::make_shared<RepeatForever>(std::move(inner));
}

namespace ease {
// The quarter-period shift s puts the sine at -1 for t = 1, so the curve arrives at 1 just as its
// growing swings reach full size. period must not be 0, as it divides.
float elasticIn(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    const float s = period / 4.0f;
    t -= 1.0f;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kPi * 2.0f / period);
}
float elasticOut(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    const float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kPi * 2.0f / period) + 1.0f;
}
// Joins the two elastic curves at half size: t = 0.5 makes the shifted t 0 and the result 0.5.
// Here a period of 0 is replaced by 0.45, unlike in the two curves above.
float elasticInOut(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    t *= 2.0f;
    if (period == 0.0f) period = 0.3f * 1.5f;
    const float s = period / 4.0f;
    t -= 1.0f;
    if (t < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kPi * 2.0f / period);
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kPi * 2.0f / period) * 0.5f + 1.0f;
}
// Pulls back before moving forward: at t = 0.5 the result is about -0.088.
float backIn(float t) {
    const float o = 1.70158f;
    return t * t * ((o + 1.0f) * t - o);
}
// The mirror of backIn: it overshoots before settling, with about 1.088 at t = 0.5.
float backOut(float t) {
    const float o = 1.70158f;
    t -= 1.0f;
    return t * t * ((o + 1.0f) * t + o) + 1.0f;
}
float sineInOut(float t) {
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}
float quadIn(float t) {
    return t * t;
}
float quadOut(float t) {
    return -t * (t - 2.0f);
}
}  // namespace ease

namespace {
// These wrappers give the curves the one signature that EaseFn asks for; a curve without a
// parameter ignores the second argument.
float fElasticIn(float t, float p) {
    return ease::elasticIn(t, p);
}
float fElasticOut(float t, float p) {
    return ease::elasticOut(t, p);
}
float fElasticInOut(float t, float p) {
    return ease::elasticInOut(t, p);
}
float fBackIn(float t, float) {
    return ease::backIn(t);
}
float fBackOut(float t, float) {
    return ease::backOut(t);
}
// The larger constant makes up for halving the curve, which keeps the pull-back noticeable: at t =
// 0.25 it is about -0.1.
float fBackInOut(float t, float) {
    const float o = 1.70158f * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return (t * t * ((o + 1.0f) * t - o)) / 2.0f;
    t -= 2.0f;
    return (t * t * ((o + 1.0f) * t + o)) / 2.0f + 1.0f;
}
float fSineIn(float t, float) {
    return 1.0f - std::cos(t * kPi / 2.0f);
}
float fSineOut(float t, float) {
    return std::sin(t * kPi / 2.0f);
}
float fSineInOut(float t, float) {
    return ease::sineInOut(t);
}
float fQuadIn(float t, float) {
    return ease::quadIn(t);
}
float fQuadOut(float t, float) {
    return ease::quadOut(t);
}
// Two half parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float fQuadInOut(float t, float) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t;
    t -= 1.0f;
    return -0.5f * (t * (t - 2.0f) - 1.0f);
}
float fBounceOut(float t, float) {
    return bounceTime(t);
}
float fRateIn(float t, float rate) {
    return std::pow(t, rate);
}
float fRateOut(float t, float rate) {
    return 1.0f - std::pow(1.0f - t, rate);
}
}  // namespace

ActionPtr easeElasticIn(ActionPtr a, float period) {
    return wrapEase(std::move(a), fElasticIn, period);
}
ActionPtr easeElasticOut(ActionPtr a, float period) {
    return wrapEase(std::move(a), fElasticOut, period);
}
ActionPtr easeElasticInOut(ActionPtr a, float period) {
    return wrapEase(std::move(a), fElasticInOut, period);
}
// The 0 passed here and in the other eases without a parameter is not read by their curves.
ActionPtr easeBackIn(ActionPtr a) {
    return wrapEase(std::move(a), fBackIn, 0);
}
ActionPtr easeBackOut(ActionPtr a) {
    return wrapEase(std::move(a), fBackOut, 0);
}
ActionPtr easeBackInOut(ActionPtr a) {
    return wrapEase(std::move(a), fBackInOut, 0);
}
ActionPtr easeSineIn(ActionPtr a) {
    return wrapEase(std::move(a), fSineIn, 0);
}
ActionPtr easeSineOut(ActionPtr a) {
    return wrapEase(std::move(a), fSineOut, 0);
}
ActionPtr easeSineInOut(ActionPtr a) {
    return wrapEase(std::move(a), fSineInOut, 0);
}
ActionPtr easeQuadIn(ActionPtr a) {
    return wrapEase(std::move(a), fQuadIn, 0);
}
ActionPtr easeQuadOut(ActionPtr a) {
    return wrapEase(std::move(a), fQuadOut, 0);
}
ActionPtr easeQuadInOut(ActionPtr a) {
    return wrapEase(std::move(a), fQuadInOut, 0);
}
ActionPtr easeBounceOut(ActionPtr a) {
    return wrapEase(std::move(a), fBounceOut, 0);
}
ActionPtr easeIn(ActionPtr a, float rate) {
    return wrapEase(std::move(a), fRateIn, rate);
}
ActionPtr easeOut(ActionPtr a, float rate) {
    return wrapEase(std::move(a), fRateOut, rate);
}

ActionPtr animate(std::vector<std::string> frames, float delayPerFrame, unsigned loops,
                  bool restoreOriginal) {
    return std::make_shared<Animate>(std::move(frames), delayPerFrame, loops, restoreOriginal);
}

ActionPtr show() {
    return std::make_shared<Visibility>(Visibility::Mode::Show);
}
ActionPtr hide() {
    return std::make_shared<Visibility>(Visibility::Mode::Hide);
}
ActionPtr toggleVisibility() {
    return std::make_shared<Visibility>(Visibility::Mode::Toggle);
}
ActionPtr removeSelf() {
    return std::make_shared<RemoveSelf>();
}
ActionPtr place(Vec2 position) {
    return std::make_shared<Place>(position);
}
ActionPtr callFunc(std::function<void()> fn) {
    return std::make_shared<CallFunc>(std::move(fn));
}
ActionPtr callFuncN(std::function<void(Node*)> fn) {
    return std::make_shared<CallFuncN>(std::move(fn));
}

ActionPtr progressFromTo(float duration, float fromPercent, float toPercent) {
    return std::make_shared<Progress>(duration, true, fromPercent, toPercent);
}
// The 0 for the start is not used, because hasFrom is false and the bar's current percentage takes
// its place.
ActionPtr progressTo(float duration, float toPercent) {
    return std::make_shared<Progress>(duration, false, 0.0f, toPercent);
}

}  // namespace engine
