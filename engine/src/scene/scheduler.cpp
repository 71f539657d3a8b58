#include <algorithm>

#include "engine/scene.h"

namespace engine {
namespace {

bool waiting(const Node* target) { return target && !target->isRunning(); }

}  // namespace

Scheduler::Timer* Scheduler::findTimer(const std::string& key, Node* target) const {
    for (auto& timer : timers_)
        if (!timer->removed && timer->target == target && timer->key == key) return timer.get();
    return nullptr;
}

void Scheduler::schedule(const TimerCallback& callback, Node* target, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    if (!callback) {
        logError("Scheduler: timer '" + key + "' has no callback");
        return;
    }
    unschedule(key, target);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = callback;
    timer->interval = std::max(0.0, static_cast<double>(interval));
    timer->repeat = repeat;
    timer->nextDue = delay > 0 ? static_cast<double>(delay) : timer->interval;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    if (Timer* timer = findTimer(key, target)) timer->removed = true;
    if (!updating_) purge();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (auto& timer : timers_)
        if (timer->target == target) timer->removed = true;
    if (!updating_) purge();
}

bool Scheduler::isScheduled(const std::string& key, Node* target) const { return findTimer(key, target) != nullptr; }

void Scheduler::scheduleUpdate(Node* target) {
    if (target && !isScheduledUpdate(target)) updateTargets_.push_back(target);
}

void Scheduler::unscheduleUpdate(Node* target) {
    auto it = std::find(updateTargets_.begin(), updateTargets_.end(), target);
    if (!target || it == updateTargets_.end()) return;
    if (updating_)
        *it = nullptr;
    else
        updateTargets_.erase(it);
}

bool Scheduler::isScheduledUpdate(Node* target) const {
    return target && std::find(updateTargets_.begin(), updateTargets_.end(), target) != updateTargets_.end();
}

void Scheduler::update(float dt) {
    bool nested = updating_;
    updating_ = true;
    // Entries added by a callback wait for the next frame; removed ones are
    // only marked until the loops are over.
    size_t updateCount = updateTargets_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        Node* target = updateTargets_[i];
        if (target && target->isRunning()) target->update(dt);
    }
    size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer& timer = *timers_[i];
        if (timer.removed || waiting(timer.target)) continue;
        timer.clock += dt;
        fireDue(timer);
    }
    updating_ = nested;
    if (!updating_) purge();
}

void Scheduler::fireDue(Timer& timer) {
    bool firstInFrame = true;
    while (!timer.removed && !waiting(timer.target) && timer.clock >= timer.nextDue) {
        // A frame longer than the interval fires the missed times as well.
        double elapsed = firstInFrame ? timer.clock - timer.lastFire : timer.interval;
        firstInFrame = false;
        timer.lastFire = timer.clock;
        ++timer.timesFired;
        bool last = timer.repeat != kRepeatForever && timer.timesFired > timer.repeat;
        if (last) timer.removed = true;
        bool everyFrame = timer.interval <= 0;
        timer.nextDue += timer.interval;
        // Copied: the callback may unschedule or replace its own timer.
        TimerCallback callback = timer.callback;
        callback(static_cast<float>(elapsed));
        if (everyFrame) {
            timer.nextDue = timer.clock;
            break;
        }
    }
}

void Scheduler::purge() {
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->removed; });
    std::erase(updateTargets_, nullptr);
}

void Scheduler::clear() {
    for (auto& timer : timers_) timer->removed = true;
    for (auto& target : updateTargets_) target = nullptr;
    if (!updating_) purge();
}

}  // namespace engine
