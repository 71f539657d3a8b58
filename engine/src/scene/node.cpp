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
    for (auto& child : children_) child->parent_ = nullptr;
    Director* director = Director::instance();
    director->getActionManager().removeAllActions(this);
    director->getScheduler().unscheduleAllForTarget(this);
    director->getScheduler().unscheduleUpdate(this);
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
    if (running_) child->onEnter();
}

void Node::insertChild(Node* child, int localZOrder) {
    children_.emplace_back(child);
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
}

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
    std::vector<RefPtr<Node>> leaving = children_;
    for (auto& child : leaving) removeChild(child.get(), cleanup);
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (auto& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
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
        return l->orderOfArrival_ < r->orderOfArrival_;
    });
    return sorted;
}

void Node::setLocalZOrder(int z) {
    localZOrder_ = z;
    orderOfArrival_ = nextOrderOfArrival();
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// ---------------------------------------------------------------- life

void Node::onEnter() {
    running_ = true;
    std::vector<RefPtr<Node>> children = children_;
    for (auto& child : children)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onExit() {
    running_ = false;
    std::vector<RefPtr<Node>> children = children_;
    for (auto& child : children)
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    Scheduler& scheduler = Director::instance()->getScheduler();
    scheduler.unscheduleAllForTarget(this);
    scheduler.unscheduleUpdate(this);
    runCleanupHooks(this);
    std::vector<RefPtr<Node>> children = children_;
    for (auto& child : children) child->cleanup();
}

void Node::addCleanupHook(CleanupHook hook) {
    if (hook) cleanupHooks().push_back(std::move(hook));
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::instance()->getActionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() { Director::instance()->getActionManager().removeAllActions(this); }

void Node::stopAction(Action* action) { Director::instance()->getActionManager().removeAction(action); }

void Node::stopActionByTag(int tag) { Director::instance()->getActionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
    return Director::instance()->getActionManager().getActionByTag(tag, const_cast<Node*>(this));
}

size_t Node::getNumberOfRunningActions() const {
    return Director::instance()->getActionManager().actionCount(const_cast<Node*>(this));
}

// ---------------------------------------------------------------- timers

void Node::schedule(const TimerCallback& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::kRepeatForever, 0, key);
}

void Node::schedule(const TimerCallback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::instance()->getScheduler().schedule(callback, this, interval, repeat, delay, key);
}

void Node::scheduleOnce(const TimerCallback& callback, float delay, const std::string& key) {
    schedule(callback, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Director::instance()->getScheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return Director::instance()->getScheduler().isScheduled(key, const_cast<Node*>(this));
}

void Node::scheduleUpdate() { Director::instance()->getScheduler().scheduleUpdate(this); }

void Node::unscheduleUpdate() { Director::instance()->getScheduler().unscheduleUpdate(this); }

}  // namespace engine
