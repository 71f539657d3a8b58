// The event dispatcher: one-touch-at-a-time touch listeners and keyboard
// listeners, at scene-graph priority (topmost drawn node first) or at a fixed
// priority (lower first; negative ones before every scene-graph listener).
//
//     TouchListener* touches = TouchListener::create();
//     touches->onTouchBegan = [](Touch* touch, Event*) { return touch->location.x < 100; };
//     touches->onTouchEnded = [](Touch* touch, Event*) { ... };
//     EventDispatcher::instance().addSceneGraphListener(touches, layer);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base.h"

namespace engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;       // design points, y up
    Vec2 startLocation;  // where the touch began
    Vec2 previousLocation;
};

class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

// Key codes in the engine's key list; Android's back key arrives as Back.
enum class KeyCode : int { None = 0, Pause = 1, ScrollLock = 2, Print = 3, SysReq = 4, Break = 5, Back = 6 };

class Listener : public Ref {
public:
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    Node* node() const { return node_; }
    int fixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }
    bool isInternal() const { return internal_; }
    // Internal listeners are the engine's own (not the game's, not the
    // widgets'); they survive removeAllListeners().
    void setInternal(bool internal) { internal_ = internal; }

private:
    friend class EventDispatcher;
    bool enabled_ = true;
    bool registered_ = false;
    bool internal_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned order_ = 0;
};

// One touch at a time: the listener claims a touch by answering true on
// began and only then sees its moves and its end or cancel. While it holds a
// touch it is not asked about any other touch that begins.
class TouchListener : public Listener {
public:
    static TouchListener* create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    // A swallowing listener that claims a touch hides it from the listeners after it.
    void setSwallowing(bool on) { swallow_ = on; }
    bool isSwallowing() const { return swallow_; }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::vector<int> claimed_;
};

class KeyListener : public Listener {
public:
    static KeyListener* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

class EventDispatcher {
public:
    static EventDispatcher& instance();

    // Active while `node` is in the running scene; removed with the node's
    // clean-up. Several listeners of one node are asked in registration order.
    void addSceneGraphListener(Listener* listener, Node* node);
    // Independent of the tree; removed only by hand or by removing all.
    // Priority 0 is asked after the scene graph, with the positive ones.
    void addFixedPriorityListener(Listener* listener, int fixedPriority);
    void removeListener(Listener* listener);
    void removeListenersForNode(Node* node);
    // Every listener but the engine's internal ones.
    void removeAllListeners();
    size_t listenerCount() const;

    // Input from the host (or the test driver), locations in design points.
    // Listeners may add or remove listeners (themselves included) while they
    // handle an event; one added meanwhile is first asked on the next event.
    // A began for a touch id that is still down cancels the old touch first.
    void dispatchTouchBegan(int id, Vec2 location);
    void dispatchTouchMoved(int id, Vec2 location);
    void dispatchTouchEnded(int id, Vec2 location);
    void dispatchTouchCancelled(int id, Vec2 location);
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);
    // Ends every touch in progress as cancelled, at its last location; later
    // moves and the end of those touches are ignored. For something that
    // takes the screen away from the touches on it (a modal prompt).
    void cancelAllTouches();

    // Forgets every listener and touch (tests, process reset).
    void reset();

private:
    EventDispatcher();
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
