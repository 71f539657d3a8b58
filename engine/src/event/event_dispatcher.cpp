/*
 * Delivers touches and key presses to registered listeners. Each dispatch takes a sorted snapshot
 * of candidates that holds references to them, then tests again before every call whether the
 * listener may still receive, because a handler may add or remove listeners or end touches. A
 * touch's start opens a record in `touches`; listeners whose handler returns true claim it, and
 * only claims get the later phases. A claim is noted twice, in the record and in the listener's
 * `claimed_`, and both sides must be released together. Removal by hand and removal through node
 * clean-up share one path, removeWhere.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/event.h"
#include "engine/scene.h"

namespace engine {

TouchListener* TouchListener::create() {
    return makeAutoreleased<TouchListener>();
}

KeyListener* KeyListener::create() { return makeAutoreleased<KeyListener>(); }

namespace {

// A listener that claimed a touch keeps its node alive until the touch ends,
// so later phases never reach a node that was destroyed meanwhile.
struct Claim {
    RefPtr<TouchListener> listener;
    RefPtr<Node> node;
};

struct TouchRecord {
    Touch touch;
    std::vector<Claim> claims;
};

// One listener in the order a dispatch asks them.
struct Candidate {
    RefPtr<Listener> listener;
    RefPtr<Node> node;
    int group;   // 0 fixed negative, 1 scene graph, 2 fixed zero or positive
    // Lower ranks are asked earlier within a group.
    long rank;   // priority, or position from the topmost drawn node
    unsigned order;
};

}  // namespace

struct EventDispatcher::Impl {
    std::vector<RefPtr<Listener>> listeners;  // in order of registration
    // Shared, so that a dispatch keeps its record alive while a handler ends the touch or begins
    // another under the same id.
    std::map<int, std::shared_ptr<TouchRecord>> touches;
    // Grows with every registration, so it breaks ties and also tells a listener added during a
    // dispatch from one that was there before.
    unsigned nextOrder = 1;

    // Callers have already refused a null or registered listener. A null node marks a
    // fixed-priority listener.
    void registerListener(Listener* listener, Node* node, int fixedPriority) {
        listener->node_ = node;
        listener->fixedPriority_ = fixedPriority;
        listener->order_ = nextOrder++;
        listener->registered_ = true;
        listeners.emplace_back(listener);
    }

    // Marks the listener gone and drops its touches; the caller takes it out
    // of `listeners` and lets the last reference go only once the list is
    // consistent again, since a destructor may come back into the dispatcher.
    void detach(Listener* listener) {
        listener->registered_ = false;
        listener->node_ = nullptr;
        if (auto* touchListener = dynamic_cast<TouchListener*>(listener)) {
            for (int id : touchListener->claimed_) dropClaim(id, touchListener);
            touchListener->claimed_.clear();
        }
    }

    // Clears the record's side only; `claimed_` is left to detach, which is still looping over it.
    void dropClaim(int id, TouchListener* listener) {
        auto it = touches.find(id);
        if (it == touches.end()) return;
        auto& claims = it->second->claims;
        std::erase_if(claims, [&](const Claim& c) { return c.listener.get() == listener; });
    }

    // Splits the list and keeps the registration order of what stays. The removed references go
    // back to the caller, so they die there, after `listeners` has been replaced.
    template <class Pred>
    std::vector<RefPtr<Listener>> removeWhere(Pred pred) {
        std::vector<RefPtr<Listener>> removed;
        std::vector<RefPtr<Listener>> kept;
        for (auto& listener : listeners) {
            if (pred(listener.get())) {
                detach(listener.get());
                removed.push_back(std::move(listener));
            } else {
                kept.push_back(std::move(listener));
            }
        }
        listeners = std::move(kept);
        return removed;
    }

    // Compares the record and not just the id: a handler may end touch 3 and begin a new touch 3,
    // and the dispatch still running for the first must not act on the second.
    bool isCurrent(int id, const std::shared_ptr<TouchRecord>& record) const {
        auto it = touches.find(id);
        return it != touches.end() && it->second == record;
    }

    // Scene-graph listeners take part only while their node is in the
    // running scene; the topmost drawn node is asked first.
    template <class Kind>
    std::vector<Candidate> candidates() const {
        std::unordered_map<const Node*, long> rankFromTop;
        // The scene is walked only when a listener of this kind hangs on a node; fixed priorities
        // need no draw order.
        bool needTree = std::any_of(listeners.begin(), listeners.end(), [](const RefPtr<Listener>& l) {
            return l->node_ != nullptr && dynamic_cast<Kind*>(l.get()) != nullptr;
        });
        Scene* scene = Director::instance().runningScene();
        if (needTree && scene) {
            std::vector<Node*> order = drawOrder(scene, false);
            // For nodes drawn in the order A, B, C the ranks are 2, 1 and 0, so ascending rank
            // asks C, the topmost, first.
            for (size_t i = 0; i < order.size(); ++i) rankFromTop[order[i]] = static_cast<long>(order.size() - 1 - i);
        }
        std::vector<Candidate> result;
        for (const auto& listener : listeners) {
            if (!dynamic_cast<Kind*>(listener.get())) continue;
            if (listener->node_) {
                auto it = rankFromTop.find(listener->node_);
                // Without a running scene the map is empty, and every scene-graph listener is left
                // out here.
                if (it == rankFromTop.end()) continue;
                result.push_back({listener, listener->node_, 1, it->second, listener->order_});
            } else {
                // Priority -5 lands in group 0, ahead of the scene graph; 0 and 7 land in group 2,
                // behind it, and are asked in that order.
                int group = listener->fixedPriority_ < 0 ? 0 : 2;
                result.push_back({listener, nullptr, group, listener->fixedPriority_, listener->order_});
            }
        }
        // Two listeners on one node share group and rank, so the one registered first is asked
        // first.
        std::stable_sort(result.begin(), result.end(), [](const Candidate& a, const Candidate& b) {
            if (a.group != b.group) return a.group < b.group;
            if (a.rank != b.rank) return a.rank < b.rank;
            return a.order < b.order;
        });
        return result;
    }

    // Still registered as it was when the dispatch began (not removed, and
    // not removed and added again), enabled, and its node still running.
    static bool mayReceive(const Candidate& c, unsigned lastOrderAtStart) {
        const Listener& l = *c.listener;
        // If the dispatch began with order 8 as the latest, a listener removed and added again by
        // a handler has 9 or more and waits for the next dispatch.
        return l.registered_ && l.order_ <= lastOrderAtStart && l.enabled_ && (!c.node || c.node->isRunning());
    }

    static bool mayReceive(const Claim& c) {
        return c.listener->registered_ && c.listener->enabled_ && (!c.node || c.node->isRunning());
    }

    // The record leaves `touches` before any handler runs, so a handler may begin a new touch
    // under the same id, and a repeated end finds nothing to do.
    void finishTouch(int id, Vec2 location, bool cancelled) {
        auto it = touches.find(id);
        if (it == touches.end()) return;
        std::shared_ptr<TouchRecord> record = it->second;
        touches.erase(it);
        record->touch.previousLocation = record->touch.location;
        record->touch.location = location;
        std::vector<Claim> claims = record->claims;
        std::vector<bool> stillClaimed(claims.size());
        // All claims are released before the first handler, even those a stopped event never
        // reaches. A listener left holding the id would refuse every later touch.
        for (size_t i = 0; i < claims.size(); ++i) stillClaimed[i] = std::erase(claims[i].listener->claimed_, id) > 0;
        Event event;
        for (size_t i = 0; i < claims.size() && !event.isStopped(); ++i) {
            if (!stillClaimed[i] || !mayReceive(claims[i])) continue;
            // The handler is copied, so it outlives its own call even when it replaces or clears
            // the listener's handler.
            auto handler = cancelled ? claims[i].listener->onTouchCancelled : claims[i].listener->onTouchEnded;
            if (handler) handler(&record->touch, &event);
        }
    }

    // Keys have no claims: each press or release is offered afresh to all candidates until one
    // stops the event. `which` selects the handler member to call.
    template <class Handler>
    void dispatchKey(KeyCode key, Handler KeyListener::*which) {
        std::vector<Candidate> ordered = candidates<KeyListener>();
        unsigned lastOrder = nextOrder - 1;
        Event event;
        for (const Candidate& c : ordered) {
            if (event.isStopped()) break;
            if (!mayReceive(c, lastOrder)) continue;
            auto handler = static_cast<KeyListener*>(c.listener.get())->*which;
            if (handler) handler(key, &event);
        }
    }
};

EventDispatcher& EventDispatcher::instance() {
    // Never destroyed: nodes released during static destruction may still
    // call back into it through the clean-up hook.
    static EventDispatcher* dispatcher = new EventDispatcher();
    return *dispatcher;
}

EventDispatcher::EventDispatcher() : impl_(new Impl) {
    // Ties a registration to its node's life: when the node is cleaned up, its listeners leave the
    // list.
    Node::addCleanupHook([](Node* node) { EventDispatcher::instance().removeListenersForNode(node); });
}

void EventDispatcher::addSceneGraphListener(Listener* listener, Node* node) {
    if (!listener || !node) {
        logError("addSceneGraphListener: listener and node are both required");
        return;
    }
    if (listener->registered_) {
        logError("addSceneGraphListener: listener is already registered");
        return;
    }
    // The 0 is a filler, since candidates() reads the priority only of listeners without a node.
    impl_->registerListener(listener, node, 0);
}

void EventDispatcher::addFixedPriorityListener(Listener* listener, int fixedPriority) {
    if (!listener) {
        logError("addFixedPriorityListener: no listener given");
        return;
    }
    if (listener->registered_) {
        logError("addFixedPriorityListener: listener is already registered");
        return;
    }
    impl_->registerListener(listener, nullptr, fixedPriority);
}

void EventDispatcher::removeListener(Listener* listener) {
    if (!listener || !listener->registered_) return;
    // `removed` may hold the last reference to the listener and lets go on return, when the list
    // is whole again.
    auto removed = impl_->removeWhere([&](Listener* l) { return l == listener; });
}

void EventDispatcher::removeListenersForNode(Node* node) {
    if (!node) return;
    auto removed = impl_->removeWhere([&](Listener* l) { return l->node_ == node; });
}

void EventDispatcher::removeAllListeners() {
    // Listeners marked internal stay; reset() takes them too.
    auto removed = impl_->removeWhere([](Listener* l) { return !l->internal_; });
}

size_t EventDispatcher::listenerCount() const { return impl_->listeners.size(); }

void EventDispatcher::dispatchTouchBegan(int id, Vec2 location) {
    // A began for a touch still in progress means its end got lost: close it first.
    if (impl_->touches.count(id)) impl_->finishTouch(id, impl_->touches[id]->touch.location, true);

    auto record = std::make_shared<TouchRecord>();
    record->touch = {id, location, location, location};
    // Stored before any handler runs, so that isCurrent below notices when a handler ends this
    // touch or begins it anew.
    impl_->touches[id] = record;

    std::vector<Candidate> ordered = impl_->candidates<TouchListener>();
    unsigned lastOrder = impl_->nextOrder - 1;
    Event event;
    for (const Candidate& c : ordered) {
        if (event.isStopped()) break;
        auto* listener = static_cast<TouchListener*>(c.listener.get());
        // One touch at a time: a listener holding a touch sees no other.
        if (!Impl::mayReceive(c, lastOrder) || !listener->onTouchBegan || !listener->claimed_.empty()) continue;
        auto began = listener->onTouchBegan;
        if (!began(&record->touch, &event)) continue;
        // The handler may have removed its own listener or ended the touch. A claim made after
        // that would have no end to release it, and the listener would stay busy.
        if (listener->registered_ && impl_->isCurrent(id, record)) {
            listener->claimed_.push_back(id);
            record->claims.push_back({RefPtr<TouchListener>(listener), c.node});
        }
        // Reached only when the handler returned true, so a swallowing listener that declines
        // still lets the touch pass to the next one.
        if (listener->swallow_) break;
    }
}

void EventDispatcher::dispatchTouchMoved(int id, Vec2 location) {
    auto it = impl_->touches.find(id);
    if (it == impl_->touches.end()) return;
    std::shared_ptr<TouchRecord> record = it->second;
    record->touch.previousLocation = record->touch.location;
    record->touch.location = location;
    // A copy, because a handler that removes a listener erases its claim from the record during
    // this loop.
    std::vector<Claim> claims = record->claims;
    Event event;
    for (const Claim& c : claims) {
        if (event.isStopped()) break;
        if (!impl_->isCurrent(id, record) || !Impl::mayReceive(c)) continue;
        auto& claimed = c.listener->claimed_;
        // detach empties `claimed_`, so a listener that an earlier handler removed is skipped here
        // even if it was added again at once.
        if (std::find(claimed.begin(), claimed.end(), id) == claimed.end()) continue;
        auto moved = c.listener->onTouchMoved;
        if (moved) moved(&record->touch, &event);
    }
}

void EventDispatcher::dispatchTouchEnded(int id, Vec2 location) { impl_->finishTouch(id, location, false); }

void EventDispatcher::dispatchTouchCancelled(int id, Vec2 location) { impl_->finishTouch(id, location, true); }

void EventDispatcher::cancelAllTouches() {
    // Ids and positions are collected first, since finishTouch erases from the map that would
    // otherwise be walked.
    std::vector<std::pair<int, Vec2>> down;
    for (const auto& [id, record] : impl_->touches) down.emplace_back(id, record->touch.location);
    for (const auto& [id, location] : down) impl_->finishTouch(id, location, true);
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) { impl_->dispatchKey(key, &KeyListener::onKeyPressed); }

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    impl_->dispatchKey(key, &KeyListener::onKeyReleased);
}

// Unlike cancelAllTouches, this drops touches in progress without calling a cancel handler.
void EventDispatcher::reset() {
    auto removed = impl_->removeWhere([](Listener*) { return true; });
    auto touches = std::move(impl_->touches);
    impl_->touches.clear();
}

}  // namespace engine
