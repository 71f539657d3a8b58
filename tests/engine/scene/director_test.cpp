// The director: running and replacing scenes, the frame loop, and reset.
#include "scene_fixture.h"

using namespace engine;
using scenetest::flag;

namespace {

class SceneDirectorLoopTest : public scenetest::DirectorTest {};

// Stands in for a real renderer and notes, at the moment of drawing, which scene was passed and
// how full the autorelease pool was. The scene pointers are for comparing identity; they do not
// keep scenes alive.
class RecordingRenderer : public FrameRenderer {
public:
    void renderFrame(Scene* scene) override {
        scenes.push_back(scene);
        poolSizes.push_back(AutoreleasePool::instance().size());
    }
    std::vector<Scene*> scenes;
    std::vector<size_t> poolSizes;
};

TEST_F(SceneDirectorLoopTest, RunWithSceneEntersAtOnce) {
    Scene* scene = Scene::create();
    // No frame is run in this test: the first scene enters within the call, unlike a replacement,
    // which waits for a frame.
    director().runFirstScene(scene);
    EXPECT_EQ(director().runningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
}

TEST_F(SceneDirectorLoopTest, ReplaceSceneFromATimerTakesEffectOnTheNextFrame) {
    Scene* first = runScene();
    Node* node = Node::create();
    first->addChild(node);
    Scene* second = Scene::create();
    // Keeps the second scene alive for the checks, whatever the director and the pool do with it.
    RefPtr<Scene> keepSecond(second);
    int fires = 0;
    node->runOnceAfter(
        [&](float) {
            ++fires;
            director().replaceRunningScene(second);
            // Still inside the callback: asking for a replacement must not take down the scene
            // whose timer is running.
            EXPECT_EQ(director().runningScene(), first);
            EXPECT_TRUE(first->isRunning());
        },
        0.1f, "leave");
    // At 1/60 s a frame, five frames make 0.083 s and six make 0.1 s, so the timer fires in the
    // sixth. That frame's switching step has already passed, so the first scene stays until the
    // seventh.
    frames(6);
    ASSERT_EQ(fires, 1);
    EXPECT_EQ(director().runningScene(), first);
    EXPECT_FALSE(second->isRunning());
    frames(1);
    EXPECT_EQ(director().runningScene(), second);
    EXPECT_TRUE(second->isRunning());
    EXPECT_EQ(fires, 1);
}

TEST_F(SceneDirectorLoopTest, LastReplaceInAFrameWinsAndTheOtherNeverEnters) {
    runScene();
    auto skippedDestroyed = flag();
    Scene* skipped = Scene::create();
    // The watched child reports the skipped scene's end. Nothing in the test holds that scene, so
    // the flag also shows that the director let go of it.
    skipped->addChild(scenetest::WatchedNode::create(skippedDestroyed));
    Scene* chosen = Scene::create();
    director().replaceRunningScene(skipped);
    director().replaceRunningScene(chosen);
    frames(1);
    EXPECT_EQ(director().runningScene(), chosen);
    EXPECT_TRUE(*skippedDestroyed);
}

TEST_F(SceneDirectorLoopTest, FrameRunsTasksThenSwitchesThenTicksThenDrawsThenDrains) {
    RecordingRenderer renderer;
    director().setFrameRenderer(&renderer);
    Scene* first = runScene();
    Scene* second = Scene::create();
    // Only requested here; the switch is left to the frame below, so the task posted next can see
    // which scene is running when it is called.
    director().replaceRunningScene(second);

    std::vector<std::string> order;
    TaskQueue::instance().post([&] {
        order.push_back(director().runningScene() == first ? "task before switch" : "task after switch");
    });
    second->runOnceAfter(
        [&](float) { order.push_back(director().runningScene() == second ? "timer in new scene" : "timer early"); },
        0, "t");
    Node::create();  // something for the pool
    frames(1);
    // The renderer lives on this test's stack, so the director must forget it before the test
    // ends.
    director().setFrameRenderer(nullptr);

    EXPECT_EQ(order, (std::vector<std::string>{"task before switch", "timer in new scene"}));
    ASSERT_EQ(renderer.scenes.size(), 1u);
    EXPECT_EQ(renderer.scenes[0], second);
    EXPECT_GT(renderer.poolSizes[0], 0u) << "drawing comes before the pool drains";
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
    EXPECT_EQ(director().totalFrames(), 1u);
    EXPECT_NEAR(director().gameTime(), 1.0 / 60, 1e-9);
}

TEST_F(SceneDirectorLoopTest, FlagsOfTheFrameLoop) {
    EXPECT_FALSE(director().hasEnded());
    EXPECT_TRUE(director().isFrameLoopRunning());
    director().stopFrameLoop();
    EXPECT_FALSE(director().isFrameLoopRunning());
    director().startFrameLoop();
    EXPECT_TRUE(director().isFrameLoopRunning());
    // The value is expected back unchanged, so exact float comparison is right here.
    director().setFrameInterval(0.016666668f);
    EXPECT_EQ(director().frameInterval(), 0.016666668f);
    director().end();
    EXPECT_TRUE(director().hasEnded());
}

TEST_F(SceneDirectorLoopTest, VisibleSizeComesFromTheViewsDesignSize) {
    EXPECT_EQ(director().visibleSize(), Size()) << "no view";
    View* view = View::create("Zevrali", Rect(0, 0, 800, 480), 1.0f);
    view->setDesignSize(1024, 768, ResolutionPolicy::ExactFit);
    director().setView(view);
    // The frame drains the pool, after which the view survives only if the director holds its own
    // reference.
    frames(1);
    ASSERT_EQ(director().view(), view) << "the director keeps the view alive";
    // The design size is reported, not the 800x480 of the view's rectangle.
    EXPECT_EQ(director().visibleSize(), Size(1024, 768));
}

TEST_F(SceneDirectorLoopTest, ResetTakesDownTheRunningSceneAndEveryFlag) {
    Scene* scene = runScene();
    auto destroyed = flag();
    Node* child = scenetest::WatchedNode::create(destroyed);
    scene->addChild(child);
    int fires = 0;
    child->schedule([&](float) { ++fires; }, 0, "t");
    director().setView(View::create("x", Rect(0, 0, 10, 10)));
    // Paused before any frame runs, so the timer has not fired when reset is called, although its
    // interval of 0 makes it due on every tick.
    director().pause();
    director().end();
    director().stopFrameLoop();
    frames(2);

    director().reset();
    EXPECT_TRUE(*destroyed);
    EXPECT_EQ(director().runningScene(), nullptr);
    EXPECT_EQ(director().view(), nullptr);
    EXPECT_FALSE(director().isPaused());
    EXPECT_FALSE(director().hasEnded());
    EXPECT_TRUE(director().isFrameLoopRunning());
    EXPECT_EQ(director().totalFrames(), 0u);
    EXPECT_EQ(director().gameTime(), 0.0);
    // The director is no longer paused, so a timer that survived the reset would fire now; a count
    // of 0 shows it went with the scene.
    frames(2);
    EXPECT_EQ(fires, 0);
}

}  // namespace
