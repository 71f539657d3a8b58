// The director: runs and replaces scenes, pauses and resumes them, and drives
// the frame loop.
//
//     Director& director = Director::instance();
//     director.runFirstScene(HelloWorld::createScene());
//     director.replaceRunningScene(next);    // at the start of the next frame
//     Size visible = director.visibleSize();
//     director.runFrame(director.frameInterval());
#pragma once

#include <memory>

#include "engine/action_manager.h"
#include "engine/base.h"
#include "engine/node.h"
#include "engine/scheduler.h"
#include "engine/view.h"

namespace engine {

// Draws a frame of the running scene; installed by the render module.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void renderFrame(Scene* scene) = 0;
};

class Director {
public:
    static Director& instance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void runFirstScene(Scene* scene);
    // Takes effect at the start of the next frame; the old scene is released.
    void replaceRunningScene(Scene* scene);
    Scene* runningScene() const;

    void pause();
    void resume();
    bool isPaused() const;
    // Stops the frame loop for good; the host exits.
    void end();
    bool hasEnded() const;

    void setView(View* view);
    View* view() const;
    // The view's visible area in design points; empty while there is no view.
    Size visibleSize() const;

    void setFrameInterval(float seconds);
    float frameInterval() const;
    void setStatsOverlay(bool on);
    bool hasStatsOverlay() const;
    // Background and foreground: the frame loop stops and starts.
    void stopFrameLoop();
    void startFrameLoop();
    bool isFrameLoopRunning() const;

    // One frame: game-thread tasks, a pending scene switch, timers, actions
    // and timelines (unless paused), drawing, then the auto-release pool.
    void runFrame(float dt);
    // Frames run since the director was reset.
    unsigned long totalFrames() const;
    // Game time in seconds advanced while not paused.
    double gameTime() const;

    Scheduler& scheduler();
    ActionManager& actionManager();
    void setFrameRenderer(FrameRenderer* renderer);
    FrameRenderer* frameRenderer() const;

    // Drops the scenes, timers, actions and view, as at process start (tests).
    void reset();

private:
    Director();
    ~Director();
    // True when another scene took over.
    bool enterNextScene();

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
