/*
 * Turns frame steps into normalised progress: an instant action calls update(1) on its first step,
 * an interval action adds up time and passes the share of its duration elapsed, then 1 at the end.
 */
#include "engine/action.h"

#include "action/timing.h"

namespace engine {

using action_detail::reachesEnd;

TimedAction::TimedAction(float duration) : duration_(duration > 0 ? duration : 0) {}

void InstantAction::start(Node* target) {
    TimedAction::start(target);
    done_ = false;
}

void InstantAction::step(float) {
    if (done_) return;
    done_ = true;
    // The effect may remove the target or drop this action; both stay alive
    // until the step returns.
    RefPtr<Action> self(this);
    RefPtr<Node> target(target_);
    update(1);
}

void IntervalAction::start(Node* target) {
    TimedAction::start(target);
    elapsed_ = 0;
    finished_ = false;
}

void IntervalAction::step(float dt) {
    if (finished_) return;
    RefPtr<Action> self(this);
    RefPtr<Node> target(target_);
    if (dt > 0) elapsed_ += dt;
    if (reachesEnd(elapsed_, duration_)) {
        // Set before update(1), so that a restart from within it is not undone.
        finished_ = true;
        update(1);
    } else {
        update(static_cast<float>(elapsed_ / duration_));
    }
}

Delay* Delay::create(float duration) { return makeAutoreleased<Delay>(duration); }

}  // namespace engine
