// The base of every action and the manager that steps running actions on
// their nodes once a frame.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/base.h"

namespace engine {

class Node;

// Something that changes a node over time. Concrete actions live in the
// action module; the timeline of a scene file is one too.
class Action : public Ref {
public:
    virtual void start(Node* target) { target_ = target; }
    // Advances by dt seconds of game time.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop() { target_ = nullptr; }
    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActions(Node* target);
    void removeActionTagged(int tag, Node* target);
    Action* actionTagged(int tag, Node* target) const;
    size_t actionCount(Node* target) const;
    // Steps every action whose target is running; finished actions are dropped.
    void update(float dt);
    void clear();
    // Actions added while held (the director holds them while the timers of a
    // frame fire) take their first step in the next frame's update.
    void holdNewActions();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
