// The test driver: the whole game headless with a virtual clock. Tests and
// the desktop host's script runner go through it: frames of exactly the
// frame interval, touches at points or at named nodes, keys, background and
// foreground, and reads of the tree, the store and the sound record.
//
//     testing::Driver driver;
//     driver.launch();
//     driver.startAt(HelloWorld::createScene());
//     driver.tap(testing::Driver::worldCentre(testing::Driver::findVisible("look")));
//     driver.wait(0.5);
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/scenefile.h"

namespace engine::testing {

// Enough sounds for any test or script between two looks at the record.
inline constexpr size_t kSoundRecordLimit = 1000;

// How long one frame took: on the wall clock, and on the game thread's own
// CPU clock (which a busy machine does not stretch). Of the wall time the
// thread did not run, `queuedMs` it was ready but had no core (other threads
// held them); the rest it slept (a lock, the disk). Linux only; 0 elsewhere.
struct FrameTime {
    double wallMs = 0;
    double cpuMs = 0;
    double queuedMs = 0;
};

struct DriverOptions {
    // The folder that holds res/; "" keeps the file utilities as they are.
    std::string assetRoot;
    // The writable folder (store, photos); "" keeps the default.
    std::string dataDir;
    // The offscreen surface in pixels. 0 x 0 sizes it to the design area of
    // the view the game sets up, once its launch (or the first frame) has
    // set one.
    int width = 0;
    int height = 0;
    // Keep the record of started sounds (the last kSoundRecordLimit of them).
    bool recordSounds = false;
    // Draw into this renderer instead of an offscreen one of width x height
    // (the host's window). Not owned.
    SdlRenderer* renderer = nullptr;
    // Called after every frame the driver runs with the milliseconds it
    // took, the input handled for that frame included (benchmarks).
    std::function<void(const FrameTime&)> frameTimer;
    // Asked before every frame; once it answers true the driver runs no more
    // frames (the host's stop signals).
    std::function<bool()> stopRequested;
};

// Puts every engine singleton back as at process start: scenes, timers,
// actions, listeners, pending loads and captures, caches, the store and the
// audio device.
void resetEngineState();

// Every background job (picture decodes, photo writes) starts `delay` late,
// as on a slow or loaded machine; zero puts the workers back to full speed.
void delayBackgroundJobs(std::chrono::milliseconds delay);

// Owns the process-wide engine state for its lifetime: the constructor sets
// up the file utilities, the store file, a view and a renderer; the
// destructor puts every engine singleton back as at process start.
class Driver {
public:
    explicit Driver(const DriverOptions& options = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Asks the application object for its context attributes and its launch.
    bool launch();
    // Puts `scene` in place of the running one and runs a frame, so a test
    // starts at the screen it tests instead of walking there (after launch()).
    void startAt(Scene* scene);

    // Advances whole frames of the director's interval. Frames do not run
    // while the app is in the background or after the director ended.
    // Every frame the driver runs (also those of the touches and keys below)
    // first finishes the background work, so what it posts arrives on the
    // same frame on every machine.
    void frames(int count);
    // Blocks until the workers are idle: the background picture loads are
    // decoded and the photos being written are on disk, as a quick device
    // has them by the next frame. Their results still arrive through the
    // task queue of the next frame.
    static void finishBackgroundWork();
    // Advances `seconds` of game time: seconds x frame rate frames, rounded.
    void wait(double seconds);
    unsigned long frameCount() const { return frameCount_; }
    // The options' stopRequested answered true: no more frames run.
    bool stopRequested() const { return stopRequested_ && stopRequested_(); }

    // One touch, driven step by step; each call runs one frame afterwards.
    void press(Vec2 point);
    void move(Vec2 point);
    void release();
    void cancel();
    bool touching() const { return touching_; }
    // Down, a frame, up, a frame.
    void tap(Vec2 point);
    // Presses at `from`, moves frame by frame to `to` over `seconds`, releases there.
    void drag(Vec2 from, Vec2 to, double seconds = 0.5);

    void keyBack();
    void background();
    void foreground();

    // These reads need no driver: the host's browser test asks them too.
    static Scene* runningScene();
    // The class of the running screen: the scene's own when it is a screen
    // class, otherwise that of the first child that is one.
    static std::string screenName();

    // Nodes whose chain of ancestors' names ends with `path` ("tf/0" is a
    // node named 0 whose parent is named tf), topmost drawn first.
    static std::vector<Node*> findAll(const std::string& path);
    // The topmost drawn visible match, or nullptr.
    static Node* findVisible(const std::string& path);
    // Centre of the node's bounding box in world coordinates.
    static Vec2 worldCentre(const Node* node);
    // The path of names from the scene down to `node`.
    static std::string pathOf(const Node* node);

    // The next drawn frame written to `path` as a PNG; runs frames until the
    // file is written. False when the capture failed.
    bool shot(const std::string& path);
    // One line a node: path, type, visible, position, size, picture.
    std::string dump() const;

    // nullptr until the surface exists (see DriverOptions::width).
    SdlRenderer* renderer() const { return renderer_; }

private:
    // Input handled before a frame counts towards that frame's time.
    void startFrameWork();
    void step();
    // Makes the offscreen surface of a design-sized driver once the view has
    // a design area; false while there is none.
    bool ensureRenderer();

    std::unique_ptr<SdlRenderer> ownRenderer_;
    SdlRenderer* renderer_ = nullptr;
    bool noSurfaceLogged_ = false;
    bool surfaceFailed_ = false;
    unsigned long frameCount_ = 0;
    std::function<void(const FrameTime&)> frameTimer_;
    std::function<bool()> stopRequested_;
    std::optional<FrameTime> frameWorkStart_;
    bool touching_ = false;
    Vec2 touchPoint_;
    int nextTouchId_ = 0;
};

// Collects every log line while it lives (and prints none).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string tag;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<Line>& lines() const { return lines_; }
    // The text of every line at error level, one per entry.
    std::vector<std::string> errors() const;
    // How many lines contain `part`.
    int count(const std::string& part) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
};

// The scene-file timeline running on `node`, or nullptr.
Timeline* timelineOf(Node* node);

// Screen classes are the types whose typeName() is not one of the engine's
// own ("Node", "Layer", "Scene", "Sprite", widgets...).
bool isEngineType(const std::string& typeName);

}  // namespace engine::testing
