#include "engine/action.h"

#include "action/timing.h"

namespace engine {

using action_detail::reachesEnd;

FiniteTimeAction::FiniteTimeAction(float duration) : duration_(duration > 0 ? duration : 0) {}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    done_ = true;
    // The effect may remove the target or drop this action; both stay alive
    // until the step returns.
    RefPtr<Action> self(this);
    RefPtr<Node> target(target_);
    update(1);
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    finished_ = false;
}

void ActionInterval::step(float dt) {
    if (finished_) return;
    RefPtr<Action> self(this);
    RefPtr<Node> target(target_);
    if (dt > 0) elapsed_ += dt;
    if (reachesEnd(elapsed_, duration_)) {
        finished_ = true;
        update(1);
    } else {
        update(static_cast<float>(elapsed_ / duration_));
    }
}

DelayTime* DelayTime::create(float duration) { return makeAutoreleased<DelayTime>(duration); }

}  // namespace engine
