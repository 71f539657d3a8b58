/*
 * Runs a stored callable as an action's update, handing over the target in the node variant; an
 * empty callable does nothing.
 */
#include "engine/action.h"

namespace engine {

Callback* Callback::create(std::function<void()> callback) {
    return makeAutoreleased<Callback>(std::move(callback));
}

void Callback::update(float) {
    if (callback_) callback_();
}

NodeCallback* NodeCallback::create(std::function<void(Node*)> callback) {
    return makeAutoreleased<NodeCallback>(std::move(callback));
}

void NodeCallback::update(float) {
    if (callback_ && target_) callback_(target_);
}

}  // namespace engine
