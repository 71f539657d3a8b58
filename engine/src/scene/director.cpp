#include "engine/scene.h"

namespace engine {
namespace {

const Size kDefaultVisibleSize{1136, 640};

// Leaves the running scene for good: out of the scene, stripped of its
// actions, timers and listeners. The caller drops the last reference.
void dismantle(Scene* scene) {
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
}

}  // namespace

Director* Director::instance() {
    // Never destroyed: nodes alive at exit still reach it from their destructors.
    static auto* director = new Director();
    return director;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logError("Director::runWithScene: no scene given");
        return;
    }
    if (runningScene_) {
        logError("Director::runWithScene: a scene is already running; replacing it instead");
        replaceScene(scene);
        return;
    }
    runningScene_ = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logError("Director::replaceScene: no scene given");
        return;
    }
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    nextScene_ = scene;
}

void Director::switchToNextScene() {
    RefPtr<Scene> next = std::move(nextScene_);
    nextScene_.reset();
    if (!next || next == runningScene_.get()) return;
    RefPtr<Scene> old = std::move(runningScene_);
    runningScene_.reset();
    if (old) dismantle(old.get());
    runningScene_ = next;
    next->onEnter();
}

void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

void Director::end() { ended_ = true; }

void Director::setView(View* view) { view_ = view; }

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : kDefaultVisibleSize; }

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(); }

void Director::runFrame(float dt) {
    TaskQueue::instance().runPending();
    if (nextScene_) switchToNextScene();
    if (!paused_) {
        scheduler_.update(dt);
        actionManager_.update(dt);
        gameTime_ += dt;
    }
    if (renderer_ && runningScene_) renderer_->renderFrame(runningScene_.get());
    AutoreleasePool::instance().drain();
    ++totalFrames_;
}

void Director::reset() {
    nextScene_.reset();
    RefPtr<Scene> old = std::move(runningScene_);
    runningScene_.reset();
    if (old) dismantle(old.get());
    old.reset();
    scheduler_.clear();
    actionManager_.clear();
    view_.reset();
    interval_ = 1.0f / 60;
    paused_ = false;
    ended_ = false;
    animating_ = true;
    displayStats_ = false;
    totalFrames_ = 0;
    gameTime_ = 0;
    AutoreleasePool::instance().drain();
}

}  // namespace engine
