/*
 * Turns touches on a node into Began, Moved, Ended and Cancelled calls to one callback, and keeps
 * the highlight in step with them. The listener is made on first use and kept when touch is
 * switched off, so it can be registered again. The handlers change the highlight before firing, so
 * the callback sees the new state.
 */
#include "engine/ui.h"

namespace engine::ui {

Widget::Widget() { setAnchorPoint({0.5f, 0.5f}); }

// The listener's callbacks hold a bare this; they are emptied in case another reference keeps the
// listener alive after the widget.
Widget::~Widget() {
    if (!listener_) return;
    listener_->onTouchBegan = nullptr;
    listener_->onTouchMoved = nullptr;
    listener_->onTouchEnded = nullptr;
    listener_->onTouchCancelled = nullptr;
    EventDispatcher::instance().removeListener(listener_.get());
}

void Widget::setTouchable(bool on) {
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    if (on) {
        registerTouchListener();
        return;
    }
    if (listener_) EventDispatcher::instance().removeListener(listener_.get());
    // With the listener removed, no later touch end would clear the highlight.
    setHighlighted(false);
}

void Widget::registerTouchListener() {
    if (!listener_) {
        listener_ = TouchListener::create();
        listener_->setSwallowing(true);
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    // Both setTouchable and onEnter come here, so a listener still registered must not be added
    // twice.
    if (!listener_->isRegistered()) EventDispatcher::instance().addSceneGraphListener(listener_.get(), this);
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) registerTouchListener();
}

bool Widget::hitTest(Vec2 world) const {
    Size size = contentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(fromWorld(world));
}

void Widget::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    onPressStateChanged();
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!touchEnabled_ || !enabled_ || !isVisibleInTree() || !hitTest(touch->location)) return false;
    // The callback may drop the last reference to this widget, so the handler holds one of its own
    // until it returns.
    RefPtr<Widget> keepAlive(this);
    setHighlighted(true);
    fire(TouchPhase::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keepAlive(this);
    // Sliding off clears the highlight and sliding back restores it; Moved fires in both cases.
    setHighlighted(hitTest(touch->location));
    fire(TouchPhase::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keepAlive(this);
    setHighlighted(false);
    // A widget disabled during the press, or a finger lifted outside it, reports Cancelled.
    bool inside = enabled_ && hitTest(touch->location);
    fire(inside ? TouchPhase::Ended : TouchPhase::Cancelled);
}

void Widget::onTouchCancelled(Touch*, Event*) {
    RefPtr<Widget> keepAlive(this);
    setHighlighted(false);
    fire(TouchPhase::Cancelled);
}

void Widget::fire(TouchPhase type) {
    // A copy: the callback may bind a new one, which would destroy the running one.
    TouchCallback callback = callback_;
    if (callback) callback(this, type);
}

}  // namespace engine::ui
