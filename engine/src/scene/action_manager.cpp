/*
 * Runs actions on nodes, one step per frame. addAction stores an entry and starts the action,
 * update steps the entries whose target is running, and a finished or removed action is stopped.
 * Since start, step and stop can call back into the manager, removal first marks the entry; the
 * marked entries are erased by purge once no update is in progress.
 */
#include "engine/action_manager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/node.h"

namespace engine {

namespace {

struct Entry {
    RefPtr<Action> action;
    // Not a counted reference: the destructor of Node calls removeAllActions, so a live entry does
    // not outlast its target.
    Node* target;
    bool removed = false;
    // Set for an action added after holdNewActions and before the next update; that update clears
    // the flag instead of stepping the action.
    bool held = false;
};

}  // namespace

struct ActionManager::State {
    std::vector<Entry> entries;
    bool updating = false;
    bool holding = false;

    void purge() { std::erase_if(entries, [](const Entry& e) { return e.removed; }); }
};

ActionManager::ActionManager() : state_(std::make_unique<State>()) {}

ActionManager::~ActionManager() = default;

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) {
        logError("ActionManager: an action needs both an action and a target");
        return;
    }
    for (auto& entry : state_->entries) {
        if (!entry.removed && entry.action == action) {
            logError("ActionManager: action is already running on a node");
            return;
        }
    }
    // Keeps the action alive through start, which may remove the entry just added.
    RefPtr<Action> keep(action);
    state_->entries.push_back({keep, target, false, state_->holding});
    action->start(target);
}

void ActionManager::removeAction(Action* action) {
    for (auto& entry : state_->entries) {
        if (entry.removed || entry.action != action) continue;
        entry.removed = true;
        RefPtr<Action> keep = entry.action;
        keep->stop();
        // addAction refuses an action that already has a live entry, so there is no second one to
        // look for. Leaving here also avoids using the iterator after stop, which may have changed
        // the vector.
        break;
    }
    if (!state_->updating) state_->purge();
}

void ActionManager::removeAllActions(Node* target) {
    std::vector<RefPtr<Action>> stopping;
    for (auto& entry : state_->entries) {
        if (entry.removed || entry.target != target) continue;
        entry.removed = true;
        stopping.push_back(entry.action);
    }
    // Stopped only after the loop, because stop may add or erase entries and so invalidate the
    // iteration above. The collected references keep the actions alive until then.
    for (auto& action : stopping) action->stop();
    if (!state_->updating) state_->purge();
}

void ActionManager::removeActionTagged(int tag, Node* target) {
    if (Action* action = actionTagged(tag, target)) removeAction(action);
}

Action* ActionManager::actionTagged(int tag, Node* target) const {
    for (auto& entry : state_->entries)
        if (!entry.removed && entry.target == target && entry.action->tag() == tag) return entry.action.get();
    return nullptr;
}

size_t ActionManager::actionCount(Node* target) const {
    return static_cast<size_t>(std::count_if(state_->entries.begin(), state_->entries.end(), [target](const Entry& e) {
        return !e.removed && e.target == target;
    }));
}

void ActionManager::holdNewActions() { state_->holding = true; }

void ActionManager::update(float dt) {
    // Remembers whether an outer update is running, so that an inner one does not purge entries
    // the outer loop still indexes.
    bool nested = state_->updating;
    state_->updating = true;
    // Actions added during a step, or held, start with the next frame.
    state_->holding = false;
    size_t count = state_->entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (std::exchange(state_->entries[i].held, false)) continue;
        // The removed flag is tested first: the target of a removed entry may already be
        // destroyed.
        if (state_->entries[i].removed || !state_->entries[i].target->isRunning()) continue;
        RefPtr<Action> action = state_->entries[i].action;
        action->step(dt);
        // The step may have added entries (moving the vector) or removed this one.
        if (!state_->entries[i].removed && action->isDone()) {
            // Marked before stop, so code called from there no longer finds the action and may add
            // it again.
            state_->entries[i].removed = true;
            action->stop();
        }
    }
    state_->updating = nested;
    if (!state_->updating) state_->purge();
}

void ActionManager::clear() {
    std::vector<RefPtr<Action>> stopping;
    for (auto& entry : state_->entries) {
        if (entry.removed) continue;
        entry.removed = true;
        stopping.push_back(entry.action);
    }
    for (auto& action : stopping) action->stop();
    if (!state_->updating) state_->entries.clear();
}

}  // namespace engine
