// A one-touch-at-a-time listener at a fixed priority, owned by the object
// that holds it. Fixed-priority listeners are bound to no node, so this one
// unregisters itself when its owner is destroyed, and while the director is
// paused (the exit prompt is open) nothing acts on a touch.
#pragma once

#include <functional>

#include "engine/event.h"

namespace kit {

class FixedTouchListener {
public:
    using Began = std::function<bool(engine::Touch*)>;
    using Other = std::function<void(engine::Touch*)>;

    FixedTouchListener() = default;
    ~FixedTouchListener() { stop(); }
    FixedTouchListener(const FixedTouchListener&) = delete;
    FixedTouchListener& operator=(const FixedTouchListener&) = delete;

    // Registers at `priority` (negative: before every scene-graph listener),
    // not swallowing; replaces an earlier registration. Empty callbacks do
    // nothing (an empty `began` claims no touch). While the director is
    // paused no touch is claimed, moves are dropped and a held touch that
    // is lifted ends as cancelled.
    void start(int priority, Began began, Other moved = nullptr, const Other& ended = nullptr,
               const Other& cancelled = nullptr);
    // Unregisters; safe when not registered or already removed with every
    // other listener.
    void stop();
    bool isRegistered() const { return listener_ && listener_->isRegistered(); }

private:
    engine::RefPtr<engine::TouchListener> listener_;
};

}  // namespace kit
