// The scene graph (nodes, layers, scenes, sprites), the scheduler, the action
// manager that runs actions on nodes, the application hooks and the director
// that drives the frame loop.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base.h"
#include "engine/files.h"

namespace engine {

class Node;
class Scene;
class Texture;

// ---------------------------------------------------------------- drawing

// What the renderer offers nodes to draw with. Corners are in design points,
// bottom-left, bottom-right, top-left, top-right; alpha in 0..1.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void drawTexture(Texture* texture, const Rect& sourcePixels, const Vec2 corners[4], Color tint,
                             float alpha) = 0;
    virtual void fillQuad(const Vec2 corners[4], Color color, float alpha) = 0;
};

// ---------------------------------------------------------------- actions

// Something that changes a node over time. Concrete actions live in the
// action module; the timeline of a scene file is one too.
class Action : public Ref {
public:
    virtual void start(Node* target) { target_ = target; }
    // Advances by dt seconds of game time.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual void stop() { target_ = nullptr; }
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

class ActionManager {
public:
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActions(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    size_t actionCount(Node* target) const;
    // Steps every action whose target is running; finished actions are dropped.
    void update(float dt);
    void clear();

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target;
        bool removed = false;
    };
    std::vector<Entry> entries_;
    bool updating_ = false;
};

// ---------------------------------------------------------------- scheduler

using TimerCallback = std::function<void(float elapsed)>;

// Timers and per-frame updates, keyed by a node and a name. Timers of a node
// that is not in the running scene wait; all die with the node's clean-up.
// Time is summed in double precision so that a timer due after a whole number
// of frames fires on that frame and not one later.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    // Fires after `delay`, then every `interval` seconds, `repeat` more times
    // (kRepeatForever for no end). A delay of 0 means the first fire comes
    // after one interval; an interval of 0 fires every frame (so delay 0 and
    // interval 0 fire on the next frame). The callback gets the time since the
    // previous fire (since scheduling for the first). Scheduling a key the
    // node already uses replaces that timer and starts it afresh. A null
    // target makes a timer that is always running.
    void schedule(const TimerCallback& callback, Node* target, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key, Node* target);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const std::string& key, Node* target) const;

    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    bool isScheduledUpdate(Node* target) const;

    // Per-frame updates first, then timers. Timers and updates added during
    // this call start with the next one.
    void update(float dt);
    void clear();

private:
    struct Timer {
        Node* target;
        std::string key;
        TimerCallback callback;
        double interval;
        unsigned repeat;
        unsigned timesFired = 0;
        double clock = 0;     // running time since scheduled
        double nextDue = 0;   // clock value of the next fire
        double lastFire = 0;  // clock value of the previous fire
        bool removed = false;
    };
    Timer* findTimer(const std::string& key, Node* target) const;
    void fireDue(Timer& timer);
    void purge();

    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<Node*> updateTargets_;  // nullptr marks an entry removed while updating
    bool updating_ = false;
};

// ---------------------------------------------------------------- nodes

class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;

    virtual bool init() { return true; }

    // Identity
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getTag() const { return tag_; }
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
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Children in drawing order: z-order, then order of adding.
    std::vector<Node*> sortedChildren() const;

    // Order
    int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);
    float getGlobalZOrder() const { return globalZOrder_; }
    void setGlobalZOrder(float z) { globalZOrder_ = z; }
    unsigned arrivalOrder() const { return orderOfArrival_; }

    // Look
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    uint8_t getOpacity() const { return opacity_; }
    void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    Color getColor() const { return color_; }
    void setColor(Color color) { color_ = color; }

    // Geometry (design points, y up)
    Vec2 getPosition() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    virtual Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // Degrees, clockwise on screen.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }

    // Depth flip of the orbit camera: the node is seen from a camera on a
    // sphere (radius, z angle from the pole, x angle around it), degrees.
    struct Orbit {
        bool active = false;
        float radius = 1;
        float zAngle = 0;
        float xAngle = 0;
    };
    const Orbit& getOrbit() const { return orbit_; }
    void setOrbit(const Orbit& orbit) { orbit_ = orbit; }

    // Local to parent coordinates (without the orbit flip).
    Affine transformToParent() const;
    Affine transformToWorld() const;
    Affine transformFromWorld() const { return transformToWorld().inverse(); }
    Vec2 toWorld(Vec2 local) const { return transformToWorld().apply(local); }
    Vec2 fromWorld(Vec2 world) const { return transformFromWorld().apply(world); }
    // Box in the parent's coordinates from position, anchor, size, scale, rotation.
    Rect getBoundingBox() const;
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    // Life in the running scene
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and timers and drops scene-graph listeners, recursively.
    virtual void cleanup();

    // Actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Timers (keys are per node)
    void schedule(const TimerCallback& callback, float interval, const std::string& key);
    void schedule(const TimerCallback& callback, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(const TimerCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void scheduleUpdate();
    void unscheduleUpdate();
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
    unsigned orderOfArrival_ = 0;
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

// A picture from a file, or from a frame of a sprite sheet.
class Sprite : public Node {
public:
    static Sprite* create();
    // nullptr-safe: a missing picture gives a sprite that draws nothing.
    static Sprite* create(const std::string& file);
    static Sprite* createWithFrame(const std::string& frameName);
    Sprite();
    std::string typeName() const override { return "Sprite"; }

    // Replaces the picture; the sprite takes the size of the new image.
    // Returns false (and keeps drawing nothing) when it cannot be loaded.
    bool setImage(const std::string& file);
    bool setFrame(const std::string& frameName);
    void setTexture(Texture* texture, const Rect& pixels);
    Texture* getTexture() const { return texture_.get(); }
    // The file or frame name last given, "" if none.
    const std::string& imageName() const { return imageName_; }

    void draw(Canvas& canvas, const Affine& world, float alpha) override;

private:
    RefPtr<Texture> texture_;
    Rect pixels_;
    std::string imageName_;
};

// Four corners (bl, br, tl, tr) of a local rectangle through a transform.
void transformCorners(const Affine& t, const Rect& local, Vec2 out[4]);

// Every node of the tree under `root` (root included) in drawing order:
// children sorted by z-order then order of adding, negative z-orders before
// their parent, the rest after; then a stable sort by global z-order. With
// `visibleOnly`, hidden nodes and their subtrees are left out. Touches go
// through the same order backwards (topmost drawn first).
std::vector<Node*> drawOrder(Node* root, bool visibleOnly);

// ---------------------------------------------------------------- application and view

struct ContextAttributes {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8,
        multisamplingCount = 0;
};

enum class ResolutionPolicy { ExactFit };

// The view: the surface the game is drawn to, in pixels, and the design area
// stretched over it. The host (or the launch) creates it; the renderer reads it.
class View : public Ref {
public:
    static View* create(const std::string& title, const Rect& rect, float frameZoom = 1.0f);
    static void setContextAttributes(const ContextAttributes& attrs);
    static ContextAttributes contextAttributes();

    const std::string& getTitle() const { return title_; }
    Size getFrameSize() const { return frameSize_; }
    void setFrameSize(Size s) { frameSize_ = s; }
    float getFrameZoom() const { return frameZoom_; }
    void setDesignSize(float width, float height, ResolutionPolicy policy);
    Size designSize() const { return designSize_; }
    // Exact fit: the whole design area always shows.
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // Screen pixel (top-left origin) to design point (bottom-left origin).
    Vec2 screenToDesign(Vec2 pixel) const;

private:
    std::string title_;
    Size frameSize_{800, 480};
    float frameZoom_ = 1;
    Size designSize_{1136, 640};
};

// The game's application object derives from this; the host asks it for the
// context attributes, the launch and the lifecycle notifications.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* instance();
    virtual void contextAttributes() {}
    virtual bool launch() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
};

// Draws a frame of the running scene; installed by the render module.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void renderFrame(Scene* scene) = 0;
};

class Director {
public:
    static Director* instance();

    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame; the old scene is released.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }

    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Stops the frame loop for good; the host exits.
    void end();
    bool hasEnded() const { return ended_; }

    void setView(View* view);
    View* view() const { return view_.get(); }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getWinSize() const { return getVisibleSize(); }

    void setFrameInterval(float seconds) { interval_ = seconds; }
    float frameInterval() const { return interval_; }
    void setStatsOverlay(bool on) { displayStats_ = on; }
    bool hasStatsOverlay() const { return displayStats_; }
    // Background and foreground: the frame loop stops and starts.
    void stopFrameLoop() { animating_ = false; }
    void startFrameLoop() { animating_ = true; }
    bool isFrameLoopRunning() const { return animating_; }

    // One frame: game-thread tasks, a pending scene switch, timers, actions
    // and timelines (unless paused), drawing, then the auto-release pool.
    void runFrame(float dt);
    // Frames run since the director was reset.
    unsigned long getTotalFrames() const { return totalFrames_; }
    // Game time in seconds advanced while not paused.
    double getGameTime() const { return gameTime_; }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    void setFrameRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
    FrameRenderer* getFrameRenderer() const { return renderer_; }

    // Drops the scenes, timers, actions and view, as at process start (tests).
    void reset();

private:
    void switchToNextScene();

    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    RefPtr<View> view_;
    Scheduler scheduler_;
    ActionManager actionManager_;
    FrameRenderer* renderer_ = nullptr;
    float interval_ = 1.0f / 60;
    bool paused_ = false;
    bool ended_ = false;
    bool animating_ = true;
    bool displayStats_ = false;
    unsigned long totalFrames_ = 0;
    double gameTime_ = 0;
};

}  // namespace engine
