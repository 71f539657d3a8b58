/*
 * Runs the engine on SDL's dummy video and audio drivers, so that a test can launch an
 * application, send it touches and keys, advance it frame by frame and look at its nodes or at
 * screenshots. Input methods dispatch their event and then call step(), which waits for texture
 * loads and captures before it runs one frame of the director's interval. The engine's singletons
 * serve the whole process: constructor and destructor both reset them, so two drivers must not be
 * alive together. Drawing needs a renderer, lent by the options or made offscreen.
 */
#include <SDL.h>

#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

#include "engine/audio.h"
#include "engine/event.h"
#include "engine/files.h"
#include "engine/capture.h"
#include "engine/textures.h"
#include "engine/store.h"
#include "engine/testing.h"
#include "engine/ui.h"
#include "base/worker_thread.h"

namespace engine::testing {

// The order matters: the workers are waited for and their tasks run before the caches are emptied,
// so that a load finishing late cannot put a texture into a cache already cleared.
void resetEngineState() {
    Director::instance().reset();
    EventDispatcher::instance().reset();
    TextureCache::instance().waitForAsyncLoads();
    CaptureQueue::instance().waitIdle();
    // Repeated until a pass runs nothing, because a task may queue another.
    while (TaskQueue::instance().runPending() > 0) {
    }
    CaptureQueue::instance().reset();
    AutoreleasePool::instance().drain();
    TextureCache::instance().removeAll();
    SpriteFrameCache::instance().removeAll();
    Store::shutDown();
    AudioEngine::shutDown();
}

void delayBackgroundJobs(std::chrono::milliseconds delay) { WorkerThread::setJobDelay(delay); }

namespace {

// True when the chain of names from the scene down to `node` ends with `parts`.
bool chainEndsWith(const Node* node, const std::vector<std::string>& parts) {
    // Both are walked from the end: for "menu/play" the node must be named "play" and its parent
    // "menu", and ancestors further up are not compared. Running out of ancestors is a mismatch.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (!node || node->name() != *part) return false;
        node = node->parent();
    }
    return true;
}

// Empty parts count, except after a final slash: "/play" gives "" and "play", so it asks for a
// parent without a name, while "play/" is the same as "play".
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    std::string part;
    while (std::getline(in, part, '/')) parts.push_back(part);
    return parts;
}

std::string pictureOf(const Node* node) {
    if (auto* sprite = dynamic_cast<const Sprite*>(node)) return sprite->imageName();
    if (auto* button = dynamic_cast<const ui::Button*>(node)) return button->currentImage();
    if (auto* bar = dynamic_cast<const ui::LoadingBar*>(node)) return bar->imageName();
    if (auto* atlas = dynamic_cast<const ui::NumberLabel*>(node)) return atlas->imageName() + " \"" + atlas->text() + "\"";
    return "";
}

}  // namespace

// Compares the reported name exactly, so a game's class derived from one of these is told apart
// only if it reports a name of its own.
bool isEngineType(const std::string& typeName) {
    static const std::set<std::string> engineTypes = {"Node",   "Layer",      "Scene",     "Sprite",
                                                      "Widget", "Button",     "LoadingBar", "NumberLabel"};
    return engineTypes.count(typeName) > 0;
}

Driver::Driver(const DriverOptions& options) {
    resetEngineState();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // The last argument is 0, so a value already in the environment stays.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    Files& files = Files::instance();
    // Without an asset root the file lookup stays as the process had it.
    if (!options.assetRoot.empty()) {
        files.reset();
        files.setAssetRoot(options.assetRoot);
    }
    if (!options.dataDir.empty()) files.setWritableFolder(options.dataDir);
    if (options.recordSounds) AudioEngine::instance().setRecordLimit(kSoundRecordLimit);

    frameTimer_ = options.frameTimer;
    stopRequested_ = options.stopRequested;
    renderer_ = options.renderer;
    // With a width or height of 0 no renderer is made here; ensureRenderer() makes one later from
    // the design size.
    if (!renderer_ && options.width > 0 && options.height > 0) {
        ownRenderer_ = SdlRenderer::offscreen(options.width, options.height);
        renderer_ = ownRenderer_.get();
    }
    auto* view = View::create("Zevrali", Rect(0, 0, float(options.width), float(options.height)));
    Director::instance().setView(view);
    Director::instance().setFrameRenderer(renderer_);
}

// Returns at once when there is a renderer. A design size not yet set is logged once but checked
// again on later calls, since the game may still set it; a surface that could not be made is not
// tried again.
bool Driver::ensureRenderer() {
    if (renderer_) return true;
    if (surfaceFailed_) return false;
    Director& director = Director::instance();
    View* view = director.view();
    Size design = view ? view->designSize() : Size();
    // Written as a negation so that a NaN size is refused too.
    if (!(design.width >= 1 && design.height >= 1)) {
        if (!noSurfaceLogged_)
            logError("driver: no surface size was given and the game set no design size; frames are not drawn");
        noSurfaceLogged_ = true;
        return false;
    }
    ownRenderer_ = SdlRenderer::offscreen(int(std::lround(design.width)), int(std::lround(design.height)));
    renderer_ = ownRenderer_.get();
    if (!renderer_) {
        surfaceFailed_ = true;  // logged by the renderer; trying each frame would log each frame
        return false;
    }
    view->setFrameSize(design);
    director.setFrameRenderer(renderer_);
    return true;
}

// The director lets go of the renderer first, and the driver's own renderer goes last, because the
// reset destroys textures whose copies belong to it.
Driver::~Driver() {
    Director::instance().setFrameRenderer(nullptr);
    resetEngineState();
    ownRenderer_.reset();
}

bool Driver::launch() {
    Application* app = Application::instance();
    if (!app) {
        logError("driver: no application object to launch");
        return false;
    }
    app->contextAttributes();
    openStoreBeforeTheFirstScreen();
    bool launched = app->launch();
    // The launch may be what sets the design size, so the renderer is asked for only now. Getting
    // none does not fail the launch: frames still run, undrawn.
    if (launched) ensureRenderer();
    return launched;
}

void Driver::startAt(Scene* scene) {
    Director::instance().replaceRunningScene(scene);
    step();
}

// The sink holds this object's address, so the object must stay in place until its destructor
// clears the sink.
LogCapture::LogCapture() {
    setLogSink([this](LogLevel level, const std::string& tag, const std::string& text) {
        lines_.push_back({level, tag, text});
    });
}

// Sets no sink rather than an earlier one, so captures cannot be nested.
LogCapture::~LogCapture() { setLogSink(nullptr); }

std::vector<std::string> LogCapture::errors() const {
    std::vector<std::string> texts;
    for (const Line& line : lines_)
        if (line.level == LogLevel::Error) texts.push_back(line.text);
    return texts;
}

// Counts lines of every level, not occurrences: a line that holds the text twice counts once, and
// an empty text matches each line.
int LogCapture::count(const std::string& part) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const Line& line) { return line.text.find(part) != std::string::npos; }));
}

Timeline* timelineOf(Node* node) {
    // Timelines keep the default tag; the node's first such action is its timeline.
    return dynamic_cast<Timeline*>(Director::instance().actionManager().actionTagged(-1, node));
}

namespace {

// The calling thread's time in the run queue so far: the second field of
// its schedstat line, in nanoseconds. The file stays open for the thread
// (it is read four times a frame) and is read again from its start.
double queuedMsSoFar() {
#if defined(__linux__)
    struct StatFile {
        int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        ~StatFile() {
            if (fd >= 0) ::close(fd);
        }
    };
    // One per thread, since the path leads to the thread that opens it; it is closed when that
    // thread ends.
    thread_local StatFile stat;
    char line[96];
    // Reading at offset 0 needs no seek, and one byte is kept back for the terminating zero.
    ssize_t length = stat.fd >= 0 ? ::pread(stat.fd, line, sizeof line - 1, 0) : -1;
    if (length <= 0) return 0;
    line[length] = '\0';
    unsigned long long running = 0, queued = 0;
    // A line "5000000 2000000 12" gives 2 ms; the first field is read only to reach the second.
    if (std::sscanf(line, "%llu %llu", &running, &queued) == 2) return double(queued) / 1e6;
#endif
    return 0;
}

// Only differences between two results mean anything. The processor time is the calling thread's
// alone, so work done on workers does not show in it.
FrameTime now() {
    using Clock = std::chrono::steady_clock;
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return {std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count(),
            cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6, queuedMsSoFar()};
}

FrameTime operator-(const FrameTime& a, const FrameTime& b) {
    return {a.wallMs - b.wallMs, a.cpuMs - b.cpuMs, a.queuedMs - b.queuedMs};
}

}  // namespace

// Input methods call this before they dispatch, so the handling of a touch counts towards the
// frame that follows. The call in step() then keeps the earlier start.
void Driver::startFrameWork() {
    if (frameTimer_ && !frameWorkStart_) frameWorkStart_ = now();
}

void Driver::step() {
    Director& director = Director::instance();
    if (director.hasEnded() || !director.isFrameLoopRunning() || stopRequested()) {
        // Drops a start left by an input, which would otherwise stretch the next measured frame.
        frameWorkStart_.reset();
        return;
    }
    startFrameWork();
    // A real run does this work meanwhile on the workers, so the wait is not
    // the frame's.
    FrameTime waitStart = frameTimer_ ? now() : FrameTime{};
    finishBackgroundWork();
    FrameTime waited = frameTimer_ ? now() - waitStart : FrameTime{};
    director.runFrame(director.frameInterval());
    ++frameCount_;
    // With 2 ms of input handling, a wait of 30 ms and a frame of 5 ms, the timer gets 37 - 30 = 7
    // ms.
    if (frameTimer_) frameTimer_(now() - *frameWorkStart_ - waited);
    frameWorkStart_.reset();
}

// Blocks until the workers are done, so that what a frame sees does not depend on their speed.
void Driver::finishBackgroundWork() {
    TextureCache::instance().waitForAsyncLoads();
    CaptureQueue::instance().waitIdle();
}

void Driver::frames(int count) {
    for (int i = 0; i < count; ++i) step();
}

// Rounds to whole frames: at an interval of 1/60 s, 0.5 s is 30 frames and 0.005 s is none.
void Driver::wait(double seconds) {
    double interval = Director::instance().frameInterval();
    frames(static_cast<int>(std::lround(seconds / interval)));
}

// There is one finger: pressing while it is down releases it first, which takes a frame of its
// own.
void Driver::press(Vec2 point) {
    if (touching_) release();
    touching_ = true;
    touchPoint_ = point;
    startFrameWork();
    EventDispatcher::instance().dispatchTouchBegan(nextTouchId_, point);
    step();
}

void Driver::move(Vec2 point) {
    if (!touching_) return;
    // Kept because release() and cancel() take no point and end the touch where it last was.
    touchPoint_ = point;
    startFrameWork();
    EventDispatcher::instance().dispatchTouchMoved(nextTouchId_, point);
    step();
}

void Driver::release() {
    if (!touching_) return;
    touching_ = false;
    startFrameWork();
    // The id is raised only after it is sent, so one touch keeps its id from press to end and the
    // next press gets a new one.
    EventDispatcher::instance().dispatchTouchEnded(nextTouchId_++, touchPoint_);
    step();
}

void Driver::cancel() {
    if (!touching_) return;
    touching_ = false;
    startFrameWork();
    EventDispatcher::instance().dispatchTouchCancelled(nextTouchId_++, touchPoint_);
    step();
}

void Driver::tap(Vec2 point) {
    press(point);
    release();
}

void Driver::drag(Vec2 from, Vec2 to, double seconds) {
    press(from);
    double interval = Director::instance().frameInterval();
    // At 1/60 s a drag of 0.1 s makes 6 moves, 8 frames with press and release. At least one move
    // is made, so even a drag of no duration reaches its end point.
    int steps = std::max(1, static_cast<int>(std::lround(seconds / interval)));
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        move(from + (to - from) * t);
    }
    release();
}

// Both events go out before the one frame, so no frame runs with the key held.
void Driver::keyBack() {
    startFrameWork();
    EventDispatcher::instance().dispatchKeyPressed(KeyCode::Back);
    EventDispatcher::instance().dispatchKeyReleased(KeyCode::Back);
    step();
}

// Runs no frame itself. If the application stops the frame loop here, step() does nothing until
// the loop runs again.
void Driver::background() {
    if (Application* app = Application::instance()) app->enterBackground();
}

void Driver::foreground() {
    if (Application* app = Application::instance()) app->enterForeground();
}

Scene* Driver::runningScene() { return Director::instance().runningScene(); }

// A game's own scene class gives the name; otherwise its first direct child of a game type does,
// so a plain Scene holding a Layer and a MenuLayer gives "MenuLayer".
std::string Driver::screenName() {
    Scene* scene = runningScene();
    if (!scene) return "";
    if (!isEngineType(scene->typeName())) return scene->typeName();
    for (const auto& child : scene->children())
        if (!isEngineType(child->typeName())) return child->typeName();
    return scene->typeName();
}

std::vector<Node*> Driver::findAll(const std::string& path) {
    std::vector<Node*> found;
    Scene* scene = runningScene();
    if (!scene || path.empty()) return found;
    std::vector<std::string> parts = splitPath(path);
    std::vector<Node*> order = drawOrder(scene, false);
    // Walked backwards, so that the node drawn last, on top of the others, comes first;
    // findVisible() relies on this.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (chainEndsWith(*it, parts)) found.push_back(*it);
    return found;
}

Node* Driver::findVisible(const std::string& path) {
    for (Node* node : findAll(path))
        if (node->isVisibleInTree()) return node;
    return nullptr;
}

Vec2 Driver::worldCentre(const Node* node) {
    Rect box = node->boundingBox();
    Vec2 centre(box.midX(), box.midY());
    // The bounding box is in the parent's coordinates, so it is the parent that converts the
    // point.
    Node* parent = node->parent();
    return parent ? parent->toWorld(centre) : centre;
}

std::string Driver::pathOf(const Node* node) {
    std::vector<std::string> names;
    // Stops before the node without a parent, so the scene's name is left out: scene, "menu",
    // "play" gives "menu/play".
    for (; node && node->parent(); node = node->parent()) names.push_back(node->name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
    return path;
}

bool Driver::shot(const std::string& path) {
    if (!ensureRenderer()) return false;
    // Stays empty until the callback answers, which tells a failed capture from one still pending.
    std::optional<bool> result;
    // A script names its file relative to where it runs, not to the writable folder.
    std::string target = std::filesystem::absolute(path).string();
    // A photo the game's last frame took is written by now on a quick device.
    finishBackgroundWork();
    captureScreen([&result](bool ok, const std::string&) { result = ok; }, target);
    // The capture is taken by the next drawn frame and written on a worker;
    // its callback arrives through the task queue of a later frame.
    for (int i = 0; i < 600 && !result; ++i) {
        // step() would do nothing now, so the scene is drawn directly, without advancing the game,
        // and the callback is run here.
        if (Director::instance().hasEnded() || !Director::instance().isFrameLoopRunning()) {
            renderer_->renderFrame(runningScene());
            CaptureQueue::instance().waitIdle();
            TaskQueue::instance().runPending();
            continue;
        }
        step();
        if (!result) CaptureQueue::instance().waitIdle();
    }
    if (!result) {
        // Nothing was drawn: the request must not outlive `result` and fire
        // into a later frame (or refuse the next shot).
        CaptureQueue::instance().reset();
        // Runs callbacks already queued while `result` still exists.
        TaskQueue::instance().runPending();
    }
    return result.value_or(false);
}

// Writes one line for each node in draw order, such as "menu/play Button visible 10,20 100x40
// play.png"; the picture is left out when there is none.
std::string Driver::dump() const {
    std::ostringstream out;
    Scene* scene = runningScene();
    if (!scene) return "";
    for (Node* node : drawOrder(scene, false)) {
        Vec2 p = node->position();
        Size s = node->contentSize();
        std::string path = node == scene ? "/" : pathOf(node);
        // An unnamed node under the scene still gets a first field.
        out << (path.empty() ? "\"\"" : path) << ' ' << node->typeName() << ' '
            << (node->isVisibleInTree() ? "visible" : "hidden") << ' ' << p.x << ',' << p.y << ' ' << s.width
            << 'x' << s.height;
        std::string picture = pictureOf(node);
        if (!picture.empty()) out << ' ' << picture;
        out << '\n';
    }
    return out.str();
}

}  // namespace engine::testing
