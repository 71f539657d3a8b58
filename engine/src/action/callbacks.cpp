#include "engine/action.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> callback) {
    return makeAutoreleased<CallFunc>(std::move(callback));
}

void CallFunc::update(float) {
    if (callback_) callback_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
    return makeAutoreleased<CallFuncN>(std::move(callback));
}

void CallFuncN::update(float) {
    if (callback_ && target_) callback_(target_);
}

}  // namespace engine
