// The action manager: stepping, finishing, ownership and changes made from
// inside a step.
#include "scene_fixture.h"

using namespace engine;
using scenetest::flag;
using scenetest::TimedAction;

namespace {

class SceneActionManagerTest : public scenetest::DirectorTest {
protected:
};

// A 0.05 s action is still running after two frames of 0.02 s (0.04) and ends on the third (0.06).
// The action may be gone after that, so the final checks read the shared flag and the node, not
// the action.
TEST_F(SceneActionManagerTest, RunActionStartsItAndFinishedActionsAreStoppedAndReleased) {
    Node* node = runningNode();
    auto destroyed = flag();
    TimedAction* action = TimedAction::create(0.05f, destroyed);
    node->run(action);
    // Started by run itself, before any frame has passed.
    EXPECT_EQ(action->starts, 1);
    EXPECT_EQ(action->target(), node);
    EXPECT_EQ(node->runningActionCount(), 1u);

    frames(2, 0.02f);
    ASSERT_FALSE(*destroyed) << "the manager keeps the action alive while it runs";
    EXPECT_EQ(action->steps, 2);
    EXPECT_EQ(action->stops, 0);
    frames(1, 0.02f);
    EXPECT_EQ(node->runningActionCount(), 0u);
    EXPECT_TRUE(*destroyed);
}

TEST_F(SceneActionManagerTest, ActionsOfATargetOutsideTheRunningSceneWait) {
    runScene();
    // Held by RefPtr because frames drain the autorelease pool and no parent owns the node yet.
    RefPtr<Node> offstage(Node::create());
    RefPtr<TimedAction> action(TimedAction::create(1));
    offstage->run(action.get());
    frames(3);
    EXPECT_EQ(action->steps, 0);
    // Entering the running scene is enough to set the waiting action going; it is not run a second
    // time.
    director().runningScene()->addChild(offstage.get());
    frames(1);
    EXPECT_EQ(action->steps, 1);
}

TEST_F(SceneActionManagerTest, StopByTagAndByPointer) {
    Node* node = runningNode();
    RefPtr<TimedAction> tagged(TimedAction::create(10));
    tagged->setTag(5);
    RefPtr<TimedAction> plain(TimedAction::create(10));
    node->run(tagged.get());
    node->run(plain.get());
    EXPECT_EQ(node->actionTagged(5), tagged.get());
    EXPECT_EQ(node->actionTagged(6), nullptr);

    // Taken while the manager holds the action. No frame runs before the count is read again, so
    // the pool does not drain in between and the difference of one is the manager's own reference.
    int heldWhileRunning = tagged->referenceCount();
    node->stopActionTagged(5);
    EXPECT_EQ(tagged->stops, 1);
    EXPECT_EQ(node->actionTagged(5), nullptr);
    node->stopAction(plain.get());
    EXPECT_EQ(plain->stops, 1);
    EXPECT_EQ(node->runningActionCount(), 0u);
    EXPECT_EQ(tagged->referenceCount(), heldWhileRunning - 1) << "the manager let go of it";
}

TEST_F(SceneActionManagerTest, SameActionIsNotRunTwice) {
    Node* node = runningNode();
    TimedAction* action = TimedAction::create(1);
    node->run(action);
    node->run(action);
    // The second run adds no entry, and one frame gives one step instead of two.
    EXPECT_EQ(node->runningActionCount(), 1u);
    frames(1);
    EXPECT_EQ(action->steps, 1);
}

TEST_F(SceneActionManagerTest, StepMayAddAndRemoveActions) {
    Node* node = runningNode();
    // These references keep all three actions alive after the manager drops them, so their
    // counters can still be read at the end.
    RefPtr<TimedAction> victim(TimedAction::create(10));
    RefPtr<TimedAction> added(TimedAction::create(10));
    RefPtr<TimedAction> actor(TimedAction::create(10));
    actor->onStep = [&] {
        if (actor->steps == 1) {
            node->stopAction(victim.get());
            node->run(added.get());
            node->stopAction(actor.get());
        }
    };
    // The actor is run before the victim, so it steps first and the victim is removed before its
    // own first step. In frame 1 the actor also stops itself; the added action then steps in
    // frames 2 and 3, which makes two.
    node->run(actor.get());
    node->run(victim.get());
    frames(3);
    EXPECT_EQ(actor->steps, 1);
    EXPECT_EQ(victim->steps, 0);
    EXPECT_EQ(added->steps, 2) << "an action added in a step starts on the next frame";
}

TEST_F(SceneActionManagerTest, StepMayRemoveItsOwnTarget) {
    Node* node = runningNode();
    auto actionDestroyed = flag();
    TimedAction* action = TimedAction::create(10, actionDestroyed);
    // Removing the node stops the very action whose step is being executed, so the manager must
    // cope with losing both in mid-step.
    action->onStep = [node] { node->removeFromParent(); };
    node->run(action);
    frames(1);
    EXPECT_TRUE(*actionDestroyed) << "removal with clean-up stops and releases the action";
    // Two more frames would trip over an entry left behind for the removed node.
    frames(2);
}

TEST_F(SceneActionManagerTest, PausedDirectorFreezesActionsAndTimers) {
    Node* node = runningNode();
    RefPtr<TimedAction> action(TimedAction::create(10));
    node->run(action.get());
    int fires = 0;
    node->schedule([&](float) { ++fires; }, 0.1f, "t");
    // Six frames of 0.05 s make 0.3 s: three fires of the 0.1 s timer and six action steps.
    frames(6, 0.05f);
    EXPECT_EQ(fires, 3);
    EXPECT_EQ(action->steps, 6);
    double timeBefore = director().gameTime();

    director().pause();
    frames(20, 0.05f);
    EXPECT_EQ(fires, 3);
    EXPECT_EQ(action->steps, 6);
    EXPECT_EQ(director().gameTime(), timeBefore);
    // 6 frames before the pause plus 20 during it. Only the frame count moves on; game time,
    // timers and actions stand still.
    EXPECT_EQ(director().totalFrames(), 26u) << "frames still run and draw while paused";

    director().resume();
    // Another 0.1 s brings just the fourth fire. The second spent paused is not made up for with
    // extra fires.
    frames(2, 0.05f);
    EXPECT_EQ(fires, 4) << "timers continue where they froze";
    EXPECT_EQ(action->steps, 8);
}

}  // namespace
