// Timers and per-frame updates bound to nodes.
//
//     node->schedule([](float elapsed) { ... }, 0.5f, "tick");   // every half second
//     node->runOnceAfter([](float) { ... }, 2.0f, "once");       // once, after two
//     node->startUpdates();                                      // update(dt) each frame
//     Director::instance().scheduler().unscheduleAll(node);
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Node;

using TimerCallback = std::function<void(float elapsed)>;

// Timers and per-frame updates, keyed by a node and a name. Timers of a node
// that is not in the running scene wait; all die with the node's clean-up.
// Time is summed in double precision so that a timer due after a whole number
// of frames fires on that frame and not one later.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Fires after `delay`, then every `interval` seconds, `repeat` more times
    // (kRepeatForever for no end). A delay of 0 means the first fire comes
    // after one interval; an interval of 0 fires every frame (so delay 0 and
    // interval 0 fire on the next frame). The callback gets the time since the
    // previous fire (since scheduling for the first). Scheduling a key the
    // node already uses replaces that timer and starts it afresh. A null
    // target makes a timer that is always running.
    void schedule(const TimerCallback& callback, Node* target, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key, Node* target);
    void unscheduleAll(Node* target);
    bool isScheduled(const std::string& key, Node* target) const;

    void startUpdates(Node* target);
    void stopUpdates(Node* target);
    bool isUpdating(Node* target) const;

    // Per-frame updates first, then timers. Timers and updates added during
    // this call start with the next one.
    void update(float dt);
    void clear();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
