/*
 * Builds actions out of other actions: parts in order, parts side by side, endless rounds and a
 * time curve. The sequence, the spawn and the easing receive a normalised t and hand their parts a
 * t of their own through update(), so the parts' own clocks stay unused. The repeat instead passes
 * real seconds to its inner action's step(). A part's update may run a callback that ends the
 * whole composite, so the loops test target_ again before going on.
 */
#include <algorithm>
#include <cmath>

#include "action/timing.h"
#include "engine/action.h"

namespace engine {

using action_detail::clampUnit;
using action_detail::endTolerance;

namespace {

void reportNulls(const std::vector<TimedAction*>& actions, const char* what) {
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) logError(std::string(what) + ": null action left out");
}

float totalDuration(const std::vector<TimedAction*>& actions) {
    double sum = 0;
    for (TimedAction* a : actions) sum += a ? a->duration() : 0;
    return static_cast<float>(sum);
}

float longestDuration(const std::vector<TimedAction*>& actions) {
    float longest = 0;
    for (TimedAction* a : actions) longest = std::max(longest, a ? a->duration() : 0);
    return longest;
}

// Seconds into a composite of `duration` at normalised time t; exactly the
// end at t = 1 so that the last part always completes.
double localTime(float t, double duration) { return t >= 1 ? duration : clampUnit(t) * duration; }

}  // namespace

// ---------------------------------------------------------------- Sequence

Sequence::Sequence(const std::vector<TimedAction*>& actions) : IntervalAction(totalDuration(actions)) {
    // Parts of 1 s, 0 s and 2 s get the spans 0 to 1, 1 to 1 and 1 to 3.
    double begin = 0;
    for (TimedAction* a : actions) {
        if (!a) continue;
        double end = begin + a->duration();
        actions_.push_back({a, begin, end});
        begin = end;
    }
}

Sequence* Sequence::create(const std::vector<TimedAction*>& actions) {
    reportNulls(actions, "Sequence");
    return makeAutoreleased<Sequence>(actions);
}

void Sequence::start(Node* target) {
    IntervalAction::start(target);
    current_ = 0;
    currentStarted_ = false;
    // A first part that takes time starts now, so its state at t = 0 holds
    // from the start; instant parts wait for the first step.
    if (!actions_.empty() && actions_.front().action->duration() > 0) {
        currentStarted_ = true;
        actions_.front().action->start(target);
    }
}

// One call may pass several parts. With spans 0 to 1, 1 to 1 and 1 to 3, t = 0.5 gives now = 1.5:
// the first two are completed and the third gets (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    const double now = localTime(t, duration_);
    const double tolerance = endTolerance(duration_);
    while (target_ && current_ < actions_.size()) {
        Part& part = actions_[current_];
        TimedAction* action = part.action.get();
        if (!currentStarted_) {
            currentStarted_ = true;
            action->start(target_);
        }
        // At t = 1 no part returns here, so the rest all complete whatever the rounding. A part of
        // no length is already at its end when reached and never gets to the division.
        if (t < 1 && now < part.end - tolerance) {
            action->update(static_cast<float>((now - part.begin) / (part.end - part.begin)));
            return;
        }
        // Move on before the part's last update: a callback in it may stop
        // or restart this sequence, and must find it consistent.
        ++current_;
        currentStarted_ = false;
        action->update(1);
        if (!target_) return;
        action->stop();
    }
}

void Sequence::stop() {
    // Only the part in progress needs stopping: those before current_ have had their last update,
    // those after it have not started.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_].action->stop();
    currentStarted_ = false;
    IntervalAction::stop();
}

// ---------------------------------------------------------------- Spawn

Spawn::Spawn(const std::vector<TimedAction*>& actions) : IntervalAction(longestDuration(actions)) {
    for (TimedAction* a : actions) {
        if (a) actions_.push_back({a});
    }
}

Spawn* Spawn::create(const std::vector<TimedAction*>& actions) {
    reportNulls(actions, "Spawn");
    return makeAutoreleased<Spawn>(actions);
}

void Spawn::start(Node* target) {
    IntervalAction::start(target);
    for (Part& part : actions_) {
        part.finished = false;
        part.action->start(target);
    }
}

void Spawn::update(float t) {
    const double now = localTime(t, duration_);
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        Part& part = actions_[i];
        if (part.finished) continue;
        TimedAction* action = part.action.get();
        const double length = action->duration();
        // With parts of 1 s and 4 s, t = 0.5 gives now = 2: the first ends with 1, the second gets
        // 2 / 4 = 0.5. A part of no length always ends here, which keeps the division below from a
        // zero length.
        const bool ends = t >= 1 || now >= length - endTolerance(length);
        // Set before the update, so that a stop() called from within it passes over this part.
        part.finished = ends;
        action->update(ends ? 1.0f : static_cast<float>(now / length));
        if (ends && target_) action->stop();
    }
}

void Spawn::stop() {
    for (Part& part : actions_) {
        if (!part.finished) part.action->stop();
        // A repeated stop() then does not reach the parts again.
        part.finished = true;
    }
    IntervalAction::stop();
}

// ---------------------------------------------------------------- RepeatForever

RepeatForever* RepeatForever::create(IntervalAction* action) {
    if (!action) logError("RepeatForever: no action to repeat");
    return makeAutoreleased<RepeatForever>(action);
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    if (inner_) inner_->start(target);
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    RefPtr<Action> self(this);
    RefPtr<Node> target(target_);
    inner_->step(dt);
    // Bounds the work of one absurdly long step; rounds beyond it are dropped.
    constexpr int kMaxRoundsPerStep = 10000;
    for (int round = 0; target_ && inner_->isDone() && round < kMaxRoundsPerStep; ++round) {
        // Time past the end goes into the next round to keep the rhythm: a 0.5 s action at 0.6 s
        // restarts and steps 0.1 s. It must be read before start() resets the clock, and can be
        // slightly negative because an action ends within a tolerance.
        const double leftover = inner_->elapsed() - inner_->duration();
        inner_->start(target_);
        // An inner action of at most a microsecond runs once per step; otherwise it would use up
        // the whole round limit each time.
        if (inner_->duration() <= endTolerance(0)) break;
        inner_->step(static_cast<float>(std::max(0.0, leftover)));
    }
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

// ---------------------------------------------------------------- easing

Ease::Ease(IntervalAction* action) : IntervalAction(action ? action->duration() : 0), inner_(action) {
    if (!action) logError("ease: no action to ease");
}

void Ease::start(Node* target) {
    IntervalAction::start(target);
    if (inner_) inner_->start(target);
}

void Ease::update(float t) {
    if (inner_ && target_) inner_->update(ease(clampUnit(t)));
}

void Ease::stop() {
    if (inner_) inner_->stop();
    IntervalAction::stop();
}

SineInOut* SineInOut::create(IntervalAction* action) { return makeAutoreleased<SineInOut>(action); }

// Half a cosine wave, slow at both ends: 0.25 becomes about 0.146 and 0.5 stays 0.5. The end is
// returned as exactly 1 because composites complete their parts only at t >= 1.
float SineInOut::ease(float t) const {
    if (t >= 1) return 1;
    return static_cast<float>(-0.5 * (std::cos(3.14159265358979323846 * t) - 1));
}

}  // namespace engine
