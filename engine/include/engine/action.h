// Actions that change a node over time: delays, sequences, spawns, endless
// repeats, callbacks, moves, jumps, scaling, rotation, the orbit-camera depth
// flip and sine easing. Run one with Node::run. The create() factories
// hand the new action to the auto-release pool; composite actions retain the
// actions they are made of.
//
//     node->run(Sequence::create(Delay::create(0.3f), MoveTo::create(0.5f, {568, 320}),
//                                Callback::create([] { ... })));
//     node->run(RepeatForever::create(RotateBy::create(1.0f, 360)));
#pragma once

#include <concepts>
#include <functional>
#include <vector>

#include "engine/base.h"
#include "engine/scene.h"

namespace engine {

// An action with a fixed duration whose effect is a function of normalised
// time: update(t) puts the target into its state at t in [0, 1].
class TimedAction : public Action {
public:
    float duration() const { return duration_; }
    virtual void update(float t) = 0;

protected:
    explicit TimedAction(float duration);

    float duration_ = 0;
};

// Zero-duration action: its whole effect happens once, on its first step.
class InstantAction : public TimedAction {
public:
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    InstantAction() : TimedAction(0) {}

private:
    bool done_ = false;
};

// Action spread over its duration. Every step adds dt to the elapsed time
// (none of it is dropped) and applies update(elapsed / duration), clamped to
// 1; the step that reaches the end applies exactly t = 1 and finishes.
class IntervalAction : public TimedAction {
public:
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return finished_; }
    // Seconds stepped since the start; may pass the duration on the last step.
    double elapsed() const { return elapsed_; }

protected:
    explicit IntervalAction(float duration) : TimedAction(duration) {}

private:
    double elapsed_ = 0;
    bool finished_ = false;
};

// ---------------------------------------------------------------- composition

class Delay : public IntervalAction {
public:
    static Delay* create(float duration);
    void update(float) override {}

    explicit Delay(float duration) : IntervalAction(duration) {}
};

// Runs its actions one after another. Time that overshoots the end of one
// action flows into the next within the same step, and instant actions on
// the way run in that step, in order. Null entries are left out.
class Sequence : public IntervalAction {
public:
    static Sequence* create(const std::vector<TimedAction*>& actions);
    template <class... Actions>
        requires(sizeof...(Actions) > 0 && (std::convertible_to<Actions, TimedAction*> && ...))
    static Sequence* create(Actions... actions) {
        return create(std::vector<TimedAction*>{static_cast<TimedAction*>(actions)...});
    }

    void start(Node* target) override;
    void update(float t) override;
    void stop() override;
    size_t size() const { return actions_.size(); }

    explicit Sequence(const std::vector<TimedAction*>& actions);

private:
    struct Part {
        RefPtr<TimedAction> action;
        double begin;
        double end;
    };
    std::vector<Part> actions_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions side by side from the same start; lasts as long as the
// longest. Shorter ones finish at their own end and then rest.
class Spawn : public IntervalAction {
public:
    static Spawn* create(const std::vector<TimedAction*>& actions);
    template <class... Actions>
        requires(sizeof...(Actions) > 0 && (std::convertible_to<Actions, TimedAction*> && ...))
    static Spawn* create(Actions... actions) {
        return create(std::vector<TimedAction*>{static_cast<TimedAction*>(actions)...});
    }

    void start(Node* target) override;
    void update(float t) override;
    void stop() override;
    size_t size() const { return actions_.size(); }

    explicit Spawn(const std::vector<TimedAction*>& actions);

private:
    struct Part {
        RefPtr<TimedAction> action;
        bool finished = false;
    };
    std::vector<Part> actions_;
};

// Restarts its action whenever it ends, forever; the time that overshoots the
// end of one round counts in the next. Never done. A round that takes no time
// runs once per step.
class RepeatForever : public Action {
public:
    static RepeatForever* create(IntervalAction* action);

    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    IntervalAction* inner() const { return inner_.get(); }

    explicit RepeatForever(IntervalAction* action) : inner_(action) {}

private:
    RefPtr<IntervalAction> inner_;
};

// ---------------------------------------------------------------- callbacks

class Callback : public InstantAction {
public:
    static Callback* create(std::function<void()> callback);
    void update(float t) override;

    explicit Callback(std::function<void()> callback) : callback_(std::move(callback)) {}

private:
    std::function<void()> callback_;
};

// Callback that receives the node the action runs on.
class NodeCallback : public InstantAction {
public:
    static NodeCallback* create(std::function<void(Node*)> callback);
    void update(float t) override;

    explicit NodeCallback(std::function<void(Node*)> callback) : callback_(std::move(callback)) {}

private:
    std::function<void(Node*)> callback_;
};

// ---------------------------------------------------------------- node properties

// Straight line from where the node is at the start to `position`.
class MoveTo : public IntervalAction {
public:
    static MoveTo* create(float duration, Vec2 position);
    void start(Node* target) override;
    void update(float t) override;

    MoveTo(float duration, Vec2 position) : IntervalAction(duration), end_(position) {}

private:
    Vec2 start_;
    Vec2 end_;
};

// Straight line by `delta` from where the node is at the start.
class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void start(Node* target) override;
    void update(float t) override;

    MoveBy(float duration, Vec2 delta) : IntervalAction(duration), delta_(delta) {}

private:
    Vec2 start_;
    Vec2 delta_;
};

// Moves to `position` in `jumps` equal arcs: x and the base line of y go
// straight; each arc adds height * 4 * f * (1 - f), f the share of the
// current jump done. Lands exactly on `position`.
class JumpTo : public IntervalAction {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    void start(Node* target) override;
    void update(float t) override;

    JumpTo(float duration, Vec2 position, float height, int jumps);

private:
    Vec2 start_;
    Vec2 end_;
    float height_;
    int jumps_;
};

class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void start(Node* target) override;
    void update(float t) override;

    ScaleTo(float duration, float scaleX, float scaleY)
        : IntervalAction(duration), endX_(scaleX), endY_(scaleY) {}

private:
    float startX_ = 1, startY_ = 1;
    float endX_, endY_;
};

// Adds `degrees` to the rotation the node has at the start.
class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float duration, float degrees);
    void start(Node* target) override;
    void update(float t) override;

    RotateBy(float duration, float degrees) : IntervalAction(duration), delta_(degrees) {}

private:
    float start_ = 0;
    float delta_;
};

// Turns from the rotation at the start to `degrees`, the whole way: 0 to 1500
// makes four turns and more; nothing is cut short to the nearest angle.
class RotateTo : public IntervalAction {
public:
    static RotateTo* create(float duration, float degrees);
    void start(Node* target) override;
    void update(float t) override;

    RotateTo(float duration, float degrees) : IntervalAction(duration), end_(degrees) {}

private:
    float start_ = 0;
    float end_;
};

// Depth flip: sets the node's orbit (Node::Orbit) to radius, z angle and x
// angle moved linearly by their deltas; active from the start. The orbit
// keeps its end values when the action is done.
class OrbitFlip : public IntervalAction {
public:
    static OrbitFlip* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);
    void start(Node* target) override;
    void update(float t) override;

    OrbitFlip(float duration, const Node::Orbit& start, const Node::Orbit& delta)
        : IntervalAction(duration), start_(start), delta_(delta) {}

private:
    Node::Orbit start_;
    Node::Orbit delta_;
};

// ---------------------------------------------------------------- easing

// Runs an inner action over the same duration with its time reshaped by ease().
class Ease : public IntervalAction {
public:
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;
    IntervalAction* inner() const { return inner_.get(); }
    virtual float ease(float t) const = 0;

protected:
    explicit Ease(IntervalAction* action);

private:
    RefPtr<IntervalAction> inner_;
};

// Slow start, slow end: t' = -(cos(pi * t) - 1) / 2.
class SineInOut : public Ease {
public:
    static SineInOut* create(IntervalAction* action);
    float ease(float t) const override;

    explicit SineInOut(IntervalAction* action) : Ease(action) {}
};

}  // namespace engine
