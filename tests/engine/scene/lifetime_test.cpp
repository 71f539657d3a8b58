// Reference counting, the auto-release pool and the running state of the tree.
#include <algorithm>

#include "scene_fixture.h"

using namespace engine;
using scenetest::flag;
using scenetest::WatchedNode;

namespace {

class SceneLifetimeTest : public scenetest::DirectorTest {};

TEST_F(SceneLifetimeTest, UnusedNodeDiesWhenThePoolDrainsAfterTheFrame) {
    auto destroyed = flag();
    // The returned pointer is dropped on purpose: the pool holds the only reference, and the
    // shared flag outlives the node to tell of its end.
    WatchedNode::create(destroyed);
    EXPECT_FALSE(*destroyed);
    frames(1);
    EXPECT_TRUE(*destroyed);
}

TEST_F(SceneLifetimeTest, ChildLivesWithItsParentAndDiesAfterTheFrameItWasRemovedIn) {
    Scene* scene = runScene();
    auto destroyed = flag();
    WatchedNode* child = WatchedNode::create(destroyed);
    scene->addChild(child);
    // The pool drains after the first of these frames, so the count of 1 below is the scene's own
    // reference.
    frames(3);
    ASSERT_FALSE(*destroyed);
    EXPECT_EQ(child->referenceCount(), 1);

    // The scene gives up its reference here, but the node has to last until the frame ends. The
    // reads of child below rely on that; after the next frame only the flag may be read.
    scene->removeChild(child);
    EXPECT_FALSE(*destroyed) << "a removed child must stay usable until the frame ends";
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_FALSE(child->isRunning());
    frames(1);
    EXPECT_TRUE(*destroyed);
}

TEST_F(SceneLifetimeTest, ChildRemovedWithoutCleanupKeepsItsTimerAndCanBeAddedAgain) {
    Scene* scene = runScene();
    Node* child = Node::create();
    scene->addChild(child);
    int fires = 0;
    child->schedule([&](float) { ++fires; }, 0, "tick");
    frames(1);
    ASSERT_EQ(fires, 1);

    // Off the scene, nothing else would hold the child through the two frames below.
    RefPtr<Node> keep(child);
    // Passing false skips the clean-up, so the timer stays registered and merely waits. It fires
    // once before, not at all during the two frames away, and twice after the return, which makes
    // 3.
    child->removeFromParent(false);
    frames(2);
    EXPECT_EQ(fires, 1) << "a node out of the running scene waits";
    EXPECT_TRUE(child->isScheduled("tick"));
    scene->addChild(child);
    frames(2);
    EXPECT_EQ(fires, 3);
}

TEST_F(SceneLifetimeTest, CleanupStopsTimersUpdatesAndActionsOfTheWholeSubtree) {
    Scene* scene = runScene();
    Node* parent = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(grandchild);
    scene->addChild(parent);
    // Timer, update and action all sit on the grandchild while the parent is the one removed, so
    // the clean-up has to walk down the tree.
    grandchild->schedule([](float) {}, 0.5f, "blink");
    grandchild->startUpdates();
    grandchild->run(scenetest::TimedAction::create(10));
    RefPtr<Node> keep(grandchild);

    // No frame runs before the checks: everything must have stopped by the time removeChild
    // returns.
    scene->removeChild(parent);
    EXPECT_FALSE(grandchild->isScheduled("blink"));
    EXPECT_FALSE(director().scheduler().isUpdating(grandchild));
    EXPECT_EQ(grandchild->runningActionCount(), 0u);
}

TEST_F(SceneLifetimeTest, ReplacedSceneIsTakenDownWithItsChildrenAndTheirTimers) {
    Scene* first = runScene();
    auto sceneDestroyed = flag();
    auto childDestroyed = flag();
    // This flag watches a direct child of the scene, not the scene object. Once the pool has
    // drained, the scene alone holds it, so it dies when the scene lets go.
    auto* holder = WatchedNode::create(sceneDestroyed);
    first->addChild(holder);
    WatchedNode* child = WatchedNode::create(childDestroyed);
    holder->addChild(child);
    int fires = 0;
    child->schedule([&](float) { ++fires; }, 0, "tick");
    frames(2);
    ASSERT_EQ(fires, 2);

    Scene* second = Scene::create();
    director().replaceRunningScene(second);
    EXPECT_EQ(director().runningScene(), first) << "the switch waits for the next frame";
    // This one frame makes the switch and destroys the old tree, so first must not be used
    // afterwards. The timer stays at its 2 fires, with none added in the switching frame.
    frames(1);
    EXPECT_EQ(director().runningScene(), second);
    EXPECT_TRUE(second->isRunning());
    EXPECT_TRUE(*sceneDestroyed);
    EXPECT_TRUE(*childDestroyed);
    frames(3);
    EXPECT_EQ(fires, 2);
}

TEST_F(SceneLifetimeTest, EnterAndExitReachEveryNodeOfTheRunningTree) {
    Node* parent = Node::create();
    Node* child = Node::create();
    // Joined before either is in a scene, so adding the parent later has to start the whole
    // subtree.
    parent->addChild(child);
    Scene* scene = runScene();
    EXPECT_TRUE(scene->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning()) << "adding to a running parent enters at once";
    EXPECT_TRUE(child->isRunning());

    Node* late = Node::create();
    child->addChild(late);
    EXPECT_TRUE(late->isRunning());

    // Holding the parent is enough: it owns child, which owns late.
    RefPtr<Node> keep(parent);
    parent->removeFromParent();
    EXPECT_FALSE(parent->isRunning());
    EXPECT_FALSE(child->isRunning());
    EXPECT_FALSE(late->isRunning());
}

TEST_F(SceneLifetimeTest, AChildCannotHaveTwoParents) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    // The second add is refused and the first parent keeps the child. Adding a node to itself is
    // ignored in the same way, so the count stays at 1.
    b->addChild(child);
    EXPECT_EQ(child->parent(), a);
    EXPECT_EQ(b->childCount(), 0u);
    a->addChild(a);
    EXPECT_EQ(a->childCount(), 1u);
}

TEST_F(SceneLifetimeTest, CleanupHooksSeeEveryNodeOfARemovedSubtree) {
    // The hook stays installed after this case, so its list is static and never freed. Clean-ups
    // from elsewhere may add to it, which is why it is cleared right before each step under test.
    static std::vector<Node*>* seen = new std::vector<Node*>();
    static bool installed = false;
    if (!installed) {
        Node::addCleanupHook([](Node* n) { seen->push_back(n); });
        installed = true;
    }
    Scene* scene = runScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    seen->clear();
    scene->removeChild(parent);
    // The exact comparison also fixes the order, parent before child, with one report for each.
    EXPECT_EQ(*seen, (std::vector<Node*>{parent, child}));

    // A node let go of without a clean-up is reported as it dies, so no
    // listener is left bound to a dead node.
    Node* dropped = Node::create();
    scene->addChild(dropped);
    dropped->removeFromParent(false);
    seen->clear();
    frames(1);
    // A search, not an exact match, since parent and child from the first half may die in the same
    // frame. The pointer is only compared, as its node is gone.
    EXPECT_NE(std::find(seen->begin(), seen->end(), dropped), seen->end());
}

TEST_F(SceneLifetimeTest, RemoveAllChildrenTakesEveryChildOutOfTheRunningScene) {
    Scene* scene = runScene();
    auto firstDestroyed = flag();
    auto secondDestroyed = flag();
    WatchedNode* first = WatchedNode::create(firstDestroyed);
    WatchedNode* second = WatchedNode::create(secondDestroyed);
    scene->addChild(first);
    scene->addChild(second);
    // Drains the pool, leaving the scene as the only owner of both nodes.
    frames(1);
    scene->removeAllChildren();
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_FALSE(first->isRunning());
    EXPECT_FALSE(second->isRunning());
    frames(1);
    EXPECT_TRUE(*firstDestroyed);
    EXPECT_TRUE(*secondDestroyed);
}

TEST_F(SceneLifetimeTest, DestroyedNodeLeavesNoTimerOrActionBehind) {
    Scene* scene = runScene();
    auto actionDestroyed = flag();
    {
        RefPtr<Node> node(Node::create());
        scene->addChild(node.get());
        node->schedule([](float) { FAIL() << "timer of a destroyed node fired"; }, 0.1f, "late");
        // At 10 seconds the action can't finish by itself within this test, so its flag turns true
        // only if the node's death released it.
        node->run(scenetest::TimedAction::create(10, actionDestroyed));
        frames(1);
        // Taken out without clean-up, then let go: only the destructor can tidy up.
        node->removeFromParent(false);
    }
    frames(1);
    EXPECT_TRUE(*actionDestroyed);
    // Ten frames are about 0.17 s, past the 0.1 s the timer was set for, so a timer left behind
    // would fire and fail the test.
    frames(10);
}

}  // namespace
