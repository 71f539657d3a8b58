#include <algorithm>

#include "engine/scene.h"

namespace engine {

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) {
        logError("ActionManager: an action needs both an action and a target");
        return;
    }
    for (auto& entry : entries_) {
        if (!entry.removed && entry.action == action) {
            logError("ActionManager: action is already running on a node");
            return;
        }
    }
    RefPtr<Action> keep(action);
    entries_.push_back({keep, target});
    action->start(target);
}

void ActionManager::removeAction(Action* action) {
    for (auto& entry : entries_) {
        if (entry.removed || entry.action != action) continue;
        entry.removed = true;
        RefPtr<Action> keep = entry.action;
        keep->stop();
        break;
    }
    if (!updating_) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void ActionManager::removeAllActions(Node* target) {
    std::vector<RefPtr<Action>> stopping;
    for (auto& entry : entries_) {
        if (entry.removed || entry.target != target) continue;
        entry.removed = true;
        stopping.push_back(entry.action);
    }
    for (auto& action : stopping) action->stop();
    if (!updating_) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    for (auto& entry : entries_)
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag) return entry.action.get();
    return nullptr;
}

size_t ActionManager::actionCount(Node* target) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [target](const Entry& e) {
        return !e.removed && e.target == target;
    }));
}

void ActionManager::update(float dt) {
    bool nested = updating_;
    updating_ = true;
    // Actions added during a step start with the next frame.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || !entries_[i].target->isRunning()) continue;
        RefPtr<Action> action = entries_[i].action;
        action->step(dt);
        // The step may have added entries (moving the vector) or removed this one.
        if (!entries_[i].removed && action->isDone()) {
            entries_[i].removed = true;
            action->stop();
        }
    }
    updating_ = nested;
    if (!updating_) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

void ActionManager::clear() {
    std::vector<RefPtr<Action>> stopping;
    for (auto& entry : entries_) {
        if (entry.removed) continue;
        entry.removed = true;
        stopping.push_back(entry.action);
    }
    for (auto& action : stopping) action->stop();
    if (!updating_) entries_.clear();
}

}  // namespace engine
