/*
 * Holds the running scene, the scheduler, the action manager and the view, and drives them once
 * per runFrame. A frame runs pending tasks, switches scenes if asked, advances timers and then
 * actions unless paused, draws, and finally releases autoreleased objects and informs the texture
 * cache. replaceRunningScene only records the new scene; the switch itself happens in
 * enterNextScene, at the start of a frame.
 */
#include "engine/director.h"
#include "engine/textures.h"

namespace engine {
namespace {

// Leaves the running scene for good: out of the scene, stripped of its
// actions, timers and listeners. The caller drops the last reference.
void dismantle(Scene* scene) {
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
}

}  // namespace

struct Director::State {
    RefPtr<Scene> runningScene;
    RefPtr<Scene> nextScene;
    RefPtr<View> view;
    Scheduler scheduler;
    ActionManager actionManager;
    // Not owned, and left in place by reset.
    FrameRenderer* renderer = nullptr;
    float interval = 1.0f / 60;
    bool paused = false;
    bool ended = false;
    bool animating = true;
    bool statsOverlay = false;
    unsigned long totalFrames = 0;
    double gameTime = 0;
};

Director& Director::instance() {
    // Never destroyed: nodes alive at exit still reach it from their destructors.
    static auto* director = new Director();
    return *director;
}

Director::Director() : state_(std::make_unique<State>()) {}

Director::~Director() = default;

// Enters the scene at once, without waiting for a frame. If another scene is running, the call
// becomes a replacement and is deferred.
void Director::runFirstScene(Scene* scene) {
    if (!scene) {
        logError("Director::runFirstScene: no scene given");
        return;
    }
    if (state_->runningScene) {
        logError("Director::runFirstScene: a scene is already running; replacing it instead");
        replaceRunningScene(scene);
        return;
    }
    state_->runningScene = scene;
    scene->onEnter();
}

void Director::replaceRunningScene(Scene* scene) {
    if (!scene) {
        logError("Director::replaceRunningScene: no scene given");
        return;
    }
    if (!state_->runningScene) {
        runFirstScene(scene);
        return;
    }
    // The running scene stays untouched for now, so its own callbacks can ask for a replacement
    // without being torn down while they run. A second request before the switch overwrites the
    // first.
    state_->nextScene = scene;
}

// Returns true only if the scene really changed; a request for the scene already running is
// dropped. The old scene exits and is cleaned up before the new one enters, and runningScene() is
// null in between.
bool Director::enterNextScene() {
    RefPtr<Scene> next = std::move(state_->nextScene);
    state_->nextScene.reset();
    if (!next || next == state_->runningScene.get()) return false;
    RefPtr<Scene> old = std::move(state_->runningScene);
    state_->runningScene.reset();
    if (old) dismantle(old.get());
    state_->runningScene = next;
    next->onEnter();
    return true;
}

Scene* Director::runningScene() const { return state_->runningScene.get(); }

void Director::pause() { state_->paused = true; }

void Director::resume() { state_->paused = false; }

bool Director::isPaused() const { return state_->paused; }

void Director::end() {
    finishPendingWrites();
    state_->ended = true;
}

bool Director::hasEnded() const { return state_->ended; }

void Director::setView(View* view) { state_->view = view; }

View* Director::view() const { return state_->view.get(); }

Size Director::visibleSize() const { return state_->view ? state_->view->visibleSize() : Size(); }


void Director::setFrameInterval(float seconds) { state_->interval = seconds; }

float Director::frameInterval() const { return state_->interval; }

void Director::setStatsOverlay(bool on) { state_->statsOverlay = on; }

bool Director::hasStatsOverlay() const { return state_->statsOverlay; }

void Director::stopFrameLoop() {
    finishPendingWrites();
    state_->animating = false;
}

void Director::startFrameLoop() { state_->animating = true; }

bool Director::isFrameLoopRunning() const { return state_->animating; }

unsigned long Director::totalFrames() const { return state_->totalFrames; }

double Director::gameTime() const { return state_->gameTime; }

Scheduler& Director::scheduler() { return state_->scheduler; }

ActionManager& Director::actionManager() { return state_->actionManager; }

void Director::setFrameRenderer(FrameRenderer* renderer) { state_->renderer = renderer; }

FrameRenderer* Director::frameRenderer() const { return state_->renderer; }

void Director::runFrame(float dt) {
    State& s = *state_;
    TaskQueue::instance().runPending();
    // Comes before the hold below, so actions started in the new scene's onEnter already get their
    // first step in this frame.
    bool switched = s.nextScene && enterNextScene();
    if (!s.paused) {
        // Actions started by timers or node updates in the scheduler pass are held back from the
        // action pass that follows; otherwise they would be charged a dt that elapsed before they
        // began.
        s.actionManager.holdNewActions();
        s.scheduler.update(dt);
        s.actionManager.update(dt);
        s.gameTime += dt;
    }
    // Drawing goes on while paused; only timers, actions and gameTime stand still.
    if (s.renderer && s.runningScene) s.renderer->renderFrame(s.runningScene.get());
    // Children removed during the frame stay alive up to this point, because removeChild hands a
    // reference to the pool.
    AutoreleasePool::instance().drain();
    // Pictures kept only while shown go once a frame was drawn without them;
    // the screen that was left is gone now: so are the pictures only it used.
    TextureCache::instance().frameDrawn();
    if (switched) TextureCache::instance().screenChanged();
    ++s.totalFrames;
}

void Director::reset() {
    State& s = *state_;
    s.nextScene.reset();
    RefPtr<Scene> old = std::move(s.runningScene);
    s.runningScene.reset();
    if (old) dismantle(old.get());
    // Drops this reference before the scheduler and action manager are emptied, as node
    // destructors still call both. Objects waiting in the pool go with the drain at the end.
    old.reset();
    s.scheduler.clear();
    s.actionManager.clear();
    s.view.reset();
    s.interval = 1.0f / 60;
    s.paused = false;
    s.ended = false;
    s.animating = true;
    s.statsOverlay = false;
    s.totalFrames = 0;
    s.gameTime = 0;
    AutoreleasePool::instance().drain();
}

}  // namespace engine
