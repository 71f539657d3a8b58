// The scene graph: nodes, layers and scenes, and the drawing order of a tree.
//
//     Node* box = Node::create();
//     parent->addChild(box, 2, "box");
//     box->setPosition(100, 200);
//     box->run(MoveTo::create(0.5f, {300, 200}));
//     box->runOnceAfter([](float) { ... }, 1.0f, "later");
//     Node* same = parent->childNamed("box");
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base.h"
#include "engine/scheduler.h"

namespace engine {

class Action;
class Canvas;

class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;

    virtual bool init() { return true; }

    // Identity
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // The class of the node as scripts and dumps name it ("Node", "Sprite", ...).
    virtual std::string typeName() const { return "Node"; }

    // Tree
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // A child added to a running parent enters at once. A removed child
    // leaves the running scene at once (and with `cleanup` loses its actions,
    // timers and listeners) but stays alive until the end of the frame, so
    // the callback that removed it may still use it.
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParent(true); }
    void removeFromParent(bool cleanup);
    void removeAllChildren() { removeAllChildren(true); }
    void removeAllChildren(bool cleanup);
    // Direct children only.
    Node* childNamed(const std::string& name) const;
    Node* childTagged(int tag) const;
    const std::vector<RefPtr<Node>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Node* parent() const { return parent_; }
    // Children in drawing order: z-order, then order of adding.
    std::vector<Node*> sortedChildren() const;

    // Order
    int zOrder() const { return localZOrder_; }
    void setZOrder(int z);
    float globalZOrder() const { return globalZOrder_; }
    void setGlobalZOrder(float z) { globalZOrder_ = z; }
    unsigned arrivalOrder() const { return arrivalOrder_; }

    // Look
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    uint8_t opacity() const { return opacity_; }
    void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }

    // Geometry (design points, y up)
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    float positionX() const { return position_.x; }
    float positionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    virtual Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float scale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // Degrees, clockwise on screen.
    float rotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }

    // Depth flip of the orbit camera: the node is seen from a camera on a
    // sphere (radius, z angle from the pole, x angle around it), degrees.
    struct Orbit {
        bool active = false;
        float radius = 1;
        float zAngle = 0;
        float xAngle = 0;
    };
    const Orbit& orbit() const { return orbit_; }
    void setOrbit(const Orbit& orbit) { orbit_ = orbit; }

    // Local to parent coordinates (without the orbit flip).
    Affine transformToParent() const;
    Affine transformToWorld() const;
    Affine transformFromWorld() const { return transformToWorld().inverse(); }
    Vec2 toWorld(Vec2 local) const { return transformToWorld().apply(local); }
    Vec2 fromWorld(Vec2 world) const { return transformFromWorld().apply(world); }
    // Box in the parent's coordinates from position, anchor, size, scale, rotation.
    Rect boundingBox() const;
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    // Life in the running scene
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and timers and drops scene-graph listeners, recursively.
    virtual void cleanup();

    // Actions
    Action* run(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionTagged(int tag);
    Action* actionTagged(int tag) const;
    size_t runningActionCount() const;

    // Timers (keys are per node)
    void schedule(const TimerCallback& callback, float interval, const std::string& key);
    void schedule(const TimerCallback& callback, float interval, unsigned repeat, float delay, const std::string& key);
    void runOnceAfter(const TimerCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void startUpdates();
    void stopUpdates();
    virtual void update(float /*dt*/) {}

    // Drawing: the renderer calls draw() for every visible node in order,
    // with the node's world transform (orbit flip included) and its opacity
    // multiplied down the tree.
    virtual void draw(Canvas& /*canvas*/, const Affine& /*world*/, float /*alpha*/) {}
    // Transform used for drawing: includes the orbit flip around the anchor.
    // The flip is an orthographic view of the node's plane from the orbit
    // camera: the local axis at xAngle degrees from x is scaled by
    // cos(zAngle), the axis across it is kept. So zAngle 0 shows the node
    // face-on, 90 edge-on, 180 mirrored.
    Affine drawTransformToParent() const;

    // Observers called from cleanup(), so modules above the scene graph (the
    // event dispatcher) can drop what they bound to a node. They are called
    // from the destructor as well, so a node destroyed without a clean-up
    // leaves nothing pointing at it; a hook must use the pointer only as a key.
    using CleanupHook = std::function<void(Node*)>;
    static void addCleanupHook(CleanupHook hook);

protected:
    void insertChild(Node* child, int localZOrder);

    std::string name_;
    int tag_ = -1;
    std::vector<RefPtr<Node>> children_;
    Node* parent_ = nullptr;
    int localZOrder_ = 0;
    float globalZOrder_ = 0;
    unsigned arrivalOrder_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color color_;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    Orbit orbit_;
    bool running_ = false;
};

// A full-screen node: size of the visible area, anchored at its corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string typeName() const override { return "Layer"; }
};

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string typeName() const override { return "Scene"; }
};

// Four corners (bl, br, tl, tr) of a local rectangle through a transform.
void transformCorners(const Affine& t, const Rect& local, Vec2 out[4]);

// Every node of the tree under `root` (root included) in drawing order:
// children sorted by z-order then order of adding, negative z-orders before
// their parent, the rest after; then a stable sort by global z-order. With
// `visibleOnly`, hidden nodes and their subtrees are left out. Touches go
// through the same order backwards (topmost drawn first).
std::vector<Node*> drawOrder(Node* root, bool visibleOnly);

}  // namespace engine
