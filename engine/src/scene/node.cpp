/*
 * Implements the node tree: ownership of children, entering and leaving the running state, and
 * cleanup. A parent holds counted references to its children, while a child points back with a
 * plain pointer that is cleared when either side goes. Actions, timers and per-frame updates are
 * kept by the Director's action manager and scheduler, which know the node by address, so both
 * cleanup and the destructor must deregister it there.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/action_manager.h"
#include "engine/director.h"

namespace engine {
namespace {

// Heap-held and never freed: nodes can be destroyed during static teardown.
std::vector<Node::CleanupHook>& cleanupHooks() {
    static auto* hooks = new std::vector<Node::CleanupHook>();
    return *hooks;
}

// One counter serves all nodes, so a later arrival has a higher number, whichever parent it joins.
unsigned nextOrderOfArrival() {
    static unsigned counter = 0;
    return ++counter;
}

// Keeps a node alive until the pool drains at the end of the frame.
void releaseAtFrameEnd(Node* node) {
    node->retain();
    node->autorelease();
}

void runCleanupHooks(Node* node) {
    // Copied: a hook may register another one.
    std::vector<Node::CleanupHook> hooks = cleanupHooks();
    for (auto& hook : hooks) hook(node);
}

}  // namespace

Node* Node::create() {
    auto* node = makeAutoreleased<Node>();
    return node->init() ? node : nullptr;
}

Node::Node() = default;

Node::~Node() {
    // A child may outlive its parent if something else holds a reference, so its back pointer must
    // not dangle.
    for (auto& child : children_) child->parent_ = nullptr;
    Director& director = Director::instance();
    // The managers store this address without keeping the node alive; any entry left behind would
    // be used after the node is gone.
    director.actionManager().removeAllActions(this);
    director.scheduler().unscheduleAll(this);
    director.scheduler().stopUpdates(this);
    runCleanupHooks(this);
}

// ---------------------------------------------------------------- tree

void Node::addChild(Node* child) {
    if (child) addChild(child, child->localZOrder_);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

// A child must be non-null, not this node, and without a parent; otherwise the call is logged and
// the tree stays as it was. To move a node, remove it from its old parent first.
void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        logError("Node::addChild: no child given to '" + name_ + "'");
        return;
    }
    if (child == this) {
        logError("Node::addChild: '" + name_ + "' cannot be its own child");
        return;
    }
    if (child->parent_) {
        logError("Node::addChild: '" + child->name_ + "' already has a parent");
        return;
    }
    insertChild(child, localZOrder);
    // Under a parent that is not running, the child waits and is entered by the parent's onEnter.
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child, int localZOrder) {
    // Stored in order of insertion; sortedChildren does the z ordering on demand.
    children_.emplace_back(child);
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->arrivalOrder_ = nextOrderOfArrival();
}

// The child leaves the running state and is cleaned up while its parent pointer is still set, and
// is detached last. Without cleanup its actions and timers remain registered but stand still,
// since both managers skip nodes that are not running; they go on when the node is added to a
// running parent again.
void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](const RefPtr<Node>& c) { return c == child; });
    if (!child || it == children_.end()) return;
    releaseAtFrameEnd(child);
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit or cleanup may have changed the children; look again.
    it = std::find_if(children_.begin(), children_.end(), [child](const RefPtr<Node>& c) { return c == child; });
    if (it != children_.end()) {
        child->parent_ = nullptr;
        children_.erase(it);
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Iterates over a copy because removeChild erases from children_. A child that has meanwhile
    // been removed by a callback is simply not found.
    std::vector<RefPtr<Node>> leaving = children_;
    for (auto& child : leaving) removeChild(child.get(), cleanup);
}

Node* Node::childNamed(const std::string& name) const {
    // An empty name matches nothing, so unnamed children are not returned.
    if (name.empty()) return nullptr;
    for (auto& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

Node* Node::childTagged(int tag) const {
    // -1 stands for no tag here and finds nothing.
    if (tag == -1) return nullptr;
    for (auto& child : children_)
        if (child->tag_ == tag) return child.get();
    return nullptr;
}

std::vector<Node*> Node::sortedChildren() const {
    std::vector<Node*> sorted;
    sorted.reserve(children_.size());
    for (auto& child : children_) sorted.push_back(child.get());
    std::sort(sorted.begin(), sorted.end(), [](const Node* l, const Node* r) {
        if (l->localZOrder_ != r->localZOrder_) return l->localZOrder_ < r->localZOrder_;
        // Arrival numbers break ties, so the result is well defined although std::sort is not
        // stable.
        return l->arrivalOrder_ < r->arrivalOrder_;
    });
    return sorted;
}

void Node::setZOrder(int z) {
    localZOrder_ = z;
    // A fresh number puts the node after siblings of equal z, even if z did not change: with A and
    // B both at 0, A.setZOrder(0) changes the order from A, B to B, A.
    arrivalOrder_ = nextOrderOfArrival();
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// ---------------------------------------------------------------- life

void Node::onEnter() {
    // Set before the children are visited, so a child added from an onEnter below is entered by
    // addChild itself; the running_ test in the loop keeps nodes from being entered twice.
    running_ = true;
    std::vector<RefPtr<Node>> children = children_;
    for (auto& child : children)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onExit() {
    running_ = false;
    // The copy keeps the children alive and the loop valid if an onExit changes the tree; the
    // parent test skips those that have been detached by then.
    std::vector<RefPtr<Node>> children = children_;
    for (auto& child : children)
        if (child->parent_ == this && child->running_) child->onExit();
}

// Strips the whole subtree of actions, timers, updates and whatever the hooks attach to, but
// leaves the tree itself intact.
void Node::cleanup() {
    stopAllActions();
    Scheduler& scheduler = Director::instance().scheduler();
    scheduler.unscheduleAll(this);
    scheduler.stopUpdates(this);
    runCleanupHooks(this);
    std::vector<RefPtr<Node>> children = children_;
    for (auto& child : children) child->cleanup();
}

// A hook applies to all nodes and runs from cleanup as well as from the destructor, so it must
// cope with seeing the same node more than once. In the destructor the derived parts of the node
// are already gone.
void Node::addCleanupHook(CleanupHook hook) {
    if (hook) cleanupHooks().push_back(std::move(hook));
}

// ---------------------------------------------------------------- actions

Action* Node::run(Action* action) {
    if (!action) return nullptr;
    Director::instance().actionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() { Director::instance().actionManager().removeAllActions(this); }

void Node::stopAction(Action* action) { Director::instance().actionManager().removeAction(action); }

void Node::stopActionTagged(int tag) { Director::instance().actionManager().removeActionTagged(tag, this); }

Action* Node::actionTagged(int tag) const {
    // The cast is harmless: the manager only compares the pointer.
    return Director::instance().actionManager().actionTagged(tag, const_cast<Node*>(this));
}

size_t Node::runningActionCount() const {
    return Director::instance().actionManager().actionCount(const_cast<Node*>(this));
}

// ---------------------------------------------------------------- timers

void Node::schedule(const TimerCallback& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::kRepeatForever, 0, key);
}

void Node::schedule(const TimerCallback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::instance().scheduler().schedule(callback, this, interval, repeat, delay, key);
}

void Node::runOnceAfter(const TimerCallback& callback, float delay, const std::string& key) {
    // Interval 0 with no repeats fires once. A delay of 0 makes the timer due at the first
    // scheduler pass that reaches it while the node is running.
    schedule(callback, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Director::instance().scheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().scheduler().isScheduled(key, const_cast<Node*>(this));
}

void Node::startUpdates() { Director::instance().scheduler().startUpdates(this); }

void Node::stopUpdates() { Director::instance().scheduler().stopUpdates(this); }

}  // namespace engine
