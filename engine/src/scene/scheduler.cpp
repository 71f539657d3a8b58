/*
 * Calls node updates and timer callbacks once per frame, node updates first. Timers are identified
 * by key and target together, and each has its own clock that advances only while its target is
 * running. Callbacks may add or remove anything: additions wait for the next pass, and removals
 * are marked and then purged when the outermost update ends.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <vector>

#include "engine/node.h"

namespace engine {
namespace {

struct Timer {
    Node* target = nullptr;
    std::string key;
    TimerCallback callback;
    double interval = 0;
    // Fires after the first one: 2 means three in all, 0 means one.
    unsigned repeat = 0;
    unsigned timesFired = 0;
    double clock = 0;     // running time since scheduled
    double nextDue = 0;   // clock value of the next fire
    double lastFire = 0;  // clock value of the previous fire
    bool removed = false;
};

// A timer without a target never waits.
bool waiting(const Node* target) { return target && !target->isRunning(); }

}  // namespace

struct Scheduler::State {
    // Held by pointer so that a Timer stays at its address when a callback adds timers and the
    // vector grows; fireDue keeps a reference across callbacks.
    std::vector<std::unique_ptr<Timer>> timers;
    std::vector<Node*> updateTargets;  // nullptr marks an entry removed while updating
    bool updating = false;

    Timer* findTimer(const std::string& key, Node* target) const;
    void fireDue(Timer& timer);
    void purge();
};

Scheduler::Scheduler() : state_(std::make_unique<State>()) {}

Scheduler::~Scheduler() = default;

Timer* Scheduler::State::findTimer(const std::string& key, Node* target) const {
    for (auto& timer : timers)
        if (!timer->removed && timer->target == target && timer->key == key) return timer.get();
    return nullptr;
}

void Scheduler::schedule(const TimerCallback& callback, Node* target, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    if (!callback) {
        logError("Scheduler: timer '" + key + "' has no callback");
        return;
    }
    // A timer with the same key and target is replaced, and its count and clock start over.
    unschedule(key, target);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = callback;
    timer->interval = std::max(0.0, static_cast<double>(interval));
    timer->repeat = repeat;
    // The delay only moves the first fire. Interval 0.5 with delay 2 fires at 2, 2.5 and 3;
    // without a delay it fires at 0.5, 1 and 1.5. A negative interval has become 0 above.
    timer->nextDue = delay > 0 ? static_cast<double>(delay) : timer->interval;
    state_->timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    if (Timer* timer = state_->findTimer(key, target)) timer->removed = true;
    if (!state_->updating) state_->purge();
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& timer : state_->timers)
        if (timer->target == target) timer->removed = true;
    if (!state_->updating) state_->purge();
}

bool Scheduler::isScheduled(const std::string& key, Node* target) const {
    return state_->findTimer(key, target) != nullptr;
}

void Scheduler::startUpdates(Node* target) {
    // A target is listed once however often this is called.
    if (target && !isUpdating(target)) state_->updateTargets.push_back(target);
}

void Scheduler::stopUpdates(Node* target) {
    auto it = std::find(state_->updateTargets.begin(), state_->updateTargets.end(), target);
    if (!target || it == state_->updateTargets.end()) return;
    // Erasing here would shift the entries that the loop in update still reads by index, so the
    // slot is emptied instead.
    if (state_->updating)
        *it = nullptr;
    else
        state_->updateTargets.erase(it);
}

bool Scheduler::isUpdating(Node* target) const {
    const auto& targets = state_->updateTargets;
    return target && std::find(targets.begin(), targets.end(), target) != targets.end();
}

void Scheduler::update(float dt) {
    // An inner update must not purge under the loops of the outer one.
    bool nested = state_->updating;
    state_->updating = true;
    // Entries added by a callback wait for the next frame; removed ones are
    // only marked until the loops are over.
    size_t updateCount = state_->updateTargets.size();
    size_t timerCount = state_->timers.size();
    for (size_t i = 0; i < updateCount; ++i) {
        Node* target = state_->updateTargets[i];
        if (target && target->isRunning()) target->update(dt);
    }
    for (size_t i = 0; i < timerCount; ++i) {
        Timer& timer = *state_->timers[i];
        // The removed flag comes first, since the target of a removed timer may be destroyed.
        // Skipping ahead of the clock makes a timer of a stopped node resume where it was instead
        // of catching up.
        if (timer.removed || waiting(timer.target)) continue;
        timer.clock += dt;
        state_->fireDue(timer);
    }
    state_->updating = nested;
    if (!state_->updating) state_->purge();
}

// With interval 0.5 and a first frame of 1.25, the timer is due at 0.5 and 1: the callback gets
// 1.25, then 0.5, and the next fire is due at 1.5. The conditions are checked again after each
// callback, because it may have removed the timer or stopped the node.
void Scheduler::State::fireDue(Timer& timer) {
    bool firstInFrame = true;
    while (!timer.removed && !waiting(timer.target) && timer.clock >= timer.nextDue) {
        // A frame longer than the interval fires the missed times as well.
        double elapsed = firstInFrame ? timer.clock - timer.lastFire : timer.interval;
        firstInFrame = false;
        timer.lastFire = timer.clock;
        ++timer.timesFired;
        bool last = timer.repeat != kRepeatForever && timer.timesFired > timer.repeat;
        // Marked before the callback, which therefore sees the key as free and can schedule it
        // anew.
        if (last) timer.removed = true;
        bool everyFrame = timer.interval <= 0;
        timer.nextDue += timer.interval;
        // Copied: the callback may unschedule or replace its own timer.
        TimerCallback callback = timer.callback;
        callback(static_cast<float>(elapsed));
        if (everyFrame) {
            // Due again as soon as the clock moves on. Without the break the loop would not end,
            // as the clock has already reached this value.
            timer.nextDue = timer.clock;
            break;
        }
    }
}

void Scheduler::State::purge() {
    std::erase_if(timers, [](const std::unique_ptr<Timer>& t) { return t->removed; });
    std::erase(updateTargets, nullptr);
}

// Marking also ends a pass in progress, since its loops skip removed timers and null targets.
void Scheduler::clear() {
    for (auto& timer : state_->timers) timer->removed = true;
    for (auto& target : state_->updateTargets) target = nullptr;
    if (!state_->updating) state_->purge();
}

}  // namespace engine
