#include "kit/fixed_touch_listener.h"

#include "engine/scene.h"

namespace kit {
namespace {

bool paused() { return engine::Director::instance().isPaused(); }

void call(const FixedTouchListener::Other& callback, engine::Touch* touch) {
    if (callback) callback(touch);
}

}  // namespace

void FixedTouchListener::start(int priority, Began began, Other moved, const Other& ended, const Other& cancelled) {
    stop();
    listener_ = engine::TouchListener::create();
    listener_->setSwallowing(false);
    listener_->onTouchBegan = [began = std::move(began)](engine::Touch* touch, engine::Event*) {
        return began && !paused() && began(touch);
    };
    listener_->onTouchMoved = [moved = std::move(moved)](engine::Touch* touch, engine::Event*) {
        if (!paused()) call(moved, touch);
    };
    // A touch the owner holds always ends: lifted while the game is paused
    // it ends as cancelled, so nothing acts under the exit prompt and the
    // owner is never left waiting for an end that does not come.
    listener_->onTouchEnded = [ended, cancelled](engine::Touch* touch, engine::Event*) {
        call(paused() ? cancelled : ended, touch);
    };
    listener_->onTouchCancelled = [cancelled](engine::Touch* touch, engine::Event*) { call(cancelled, touch); };
    engine::EventDispatcher::instance().addFixedPriorityListener(listener_.get(), priority);
}

void FixedTouchListener::stop() {
    if (!listener_) return;
    if (listener_->isRegistered()) engine::EventDispatcher::instance().removeListener(listener_.get());
    listener_.reset();
}

}  // namespace kit
