// Actions under the director's frame loop: callbacks that change the tree,
// pausing, and the flights the game builds from several actions.
#include <vector>

#include "action_fixture.h"

namespace engine::testing {
namespace {

// Runs actions on nodes one frame at a time, 60 to the second, and checks on which frame their
// effects appear. A test starts actions with run, steps the loop with frames and then compares the
// node's state or what callbacks noted. Times are chosen as whole numbers of frames: 0.1 s is 6,
// so the callback behind that delay is silent after 5 frames and has run after 6. Some callbacks
// remove or stop the very node whose action is being stepped.
TEST_F(ActionTest, CallFuncNReceivesTheNodeItRunsOn) {
    Node* other = addNode();
    Node* seen = nullptr;
    other->run(Sequence::create(Delay::create(0.1f), NodeCallback::create([&](Node* n) { seen = n; })));
    frames(5);
    EXPECT_EQ(seen, nullptr);
    frames(1);
    EXPECT_EQ(seen, other);
}

TEST_F(ActionTest, AHalfSecondGlideEndsOnTheThirtiethFrame) {
    bool returning = true;
    node->setPosition(300, 200);
    // 0.5 s is 30 frames, and the callback takes no time of its own, so it must run on the frame
    // that ends the move, not on frame 31.
    node->run(Sequence::create(MoveTo::create(0.5f, {40, 60}), Callback::create([&] { returning = false; })));
    frames(29);
    EXPECT_TRUE(returning);
    EXPECT_NE(node->position(), Vec2(40, 60));
    frames(1);
    EXPECT_FALSE(returning);
    EXPECT_EQ(node->position(), Vec2(40, 60));
}

TEST_F(ActionTest, EveryPartEndsOnTheFrameItsTimeIsUp) {
    // Frame time adds up with rounding noise; it must not push a part's end,
    // or what follows it, to a later frame. Two rounds of the intro's sway.
    std::vector<unsigned long> endFrames;
    // The frame being run is not yet in totalFrames, hence the + 1: a callback in the 72nd frame
    // reads 71.
    auto mark = [&] { return Callback::create([&] { endFrames.push_back(director().totalFrames() + 1); }); };
    node->run(RepeatForever::create(Sequence::create(
        ScaleTo::create(1.2f, 1), mark(), RotateBy::create(0.3f, 10), mark(), RotateBy::create(0.3f, -10), mark(),
        RotateBy::create(0.3f, -10), mark(), RotateBy::create(0.3f, 10), mark(), Delay::create(0.5f), mark())));
    frames(2 * 174);
    // 1.2 s is 72 frames, 0.3 s is 18 and 0.5 s is 30, which gives 72, 90, 108, 126, 144, 174; the
    // second round is the same plus 174.
    const std::vector<unsigned long> expected = {72, 90, 108, 126, 144, 174, 246, 264, 282, 300, 318, 348};
    EXPECT_EQ(endFrames, expected);
}

TEST_F(ActionTest, ACallbackMayRemoveItsNodeMidSequence) {
    bool destroyed = false;
    bool ranAfter = false;
    auto* piece = makeAutoreleased<WatchedNode>(&destroyed);
    scene->addChild(piece);
    piece->run(Sequence::create(MoveTo::create(0.1f, {10, 10}),
                                      NodeCallback::create([](Node* n) { n->removeFromParent(); }),
                                      Callback::create([&] { ranAfter = true; }), MoveTo::create(0.1f, {20, 20})));
    // A second action on the same node, still running at frame 6, so the removal has to end more
    // than the sequence it was called from.
    piece->run(RotateBy::create(1, 90));
    frames(6);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(ranAfter) << "removal stops the node's actions";
    EXPECT_EQ(scene->childCount(), 1u);
    // An action left behind for the deleted node would be stepped in these frames.
    frames(60);
}

TEST_F(ActionTest, ACallbackMayStopTheActionsOfItsNode) {
    int ranAfter = 0;
    // The delay lasts 3 frames: both actions are still there after 2 frames and gone after 12, and
    // the repeat must not start another round.
    node->run(RepeatForever::create(Sequence::create(Delay::create(0.05f),
                                                           NodeCallback::create([](Node* n) { n->stopAllActions(); }),
                                                           Callback::create([&] { ++ranAfter; }))));
    node->run(MoveTo::create(1, {100, 0}));
    Node* other = addNode();
    other->run(Sequence::create(NodeCallback::create([](Node* n) { n->stopAllActions(); }),
                                      Callback::create([&] { ++ranAfter; })));
    frames(2);
    EXPECT_EQ(other->runningActionCount(), 0u);
    EXPECT_EQ(node->runningActionCount(), 2u);
    frames(10);
    EXPECT_EQ(ranAfter, 0);
    EXPECT_EQ(node->runningActionCount(), 0u);
    const float stoppedAt = node->positionX();
    EXPECT_GT(stoppedAt, 0);
    frames(10);
    EXPECT_EQ(node->positionX(), stoppedAt);
}

TEST_F(ActionTest, ActionsFreezeWhileTheDirectorIsPaused) {
    node->run(MoveTo::create(1, {100, 0}));
    node->run(RepeatForever::create(RotateBy::create(1, 360)));
    frames(30);
    EXPECT_NEAR(node->positionX(), 50, 1e-3);
    director().pause();
    frames(90);
    EXPECT_NEAR(node->positionX(), 50, 1e-3);
    EXPECT_NEAR(node->rotation(), 180, 1e-2);
    director().resume();
    frames(30);
    EXPECT_EQ(node->position(), Vec2(100, 0));
    EXPECT_NEAR(node->rotation(), 360, 1e-2);
}

TEST_F(ActionTest, AnEasedJumpThenRemovalFliesThePieceAndFreesIt) {
    // The intro's paper piece: three actions at once plus a delayed raise.
    bool destroyed = false;
    auto* piece = makeAutoreleased<WatchedNode>(&destroyed);
    scene->addChild(piece);
    piece->setPosition(568, 340);
    piece->run(RotateTo::create(1.5f, 1500));
    piece->run(OrbitFlip::create(0.5f, 10, 0, 45, 180, 90, 0));
    // The easing wraps the whole sequence, so the removal still falls at 1.5 s, where eased and
    // plain time meet again.
    piece->run(SineInOut::create(Sequence::create(JumpTo::create(1.5f, {300, 100}, 250, 1),
                                                            NodeCallback::create([](Node* n) { n->removeFromParent(); }))));
    piece->run(Sequence::create(Delay::create(0.7f),
                                      NodeCallback::create([](Node* n) { n->setGlobalZOrder(10000); })));
    frames(30);  // 0.5 s: eased time 0.25 of the jump
    // The flip ends on this frame at 45 + 180 = 225 and drops out, leaving three of the four
    // actions.
    EXPECT_FLOAT_EQ(piece->orbit().zAngle, 225);
    EXPECT_EQ(piece->runningActionCount(), 3u);
    // At a third of the time sine easing gives (1 - cos 60°) / 2 = 0.25, so the height is 340 - 60
    // + 187.5 = 467.5.
    EXPECT_NEAR(piece->positionY(), 340 + (100 - 340) * 0.25f + 250 * 4 * 0.25f * 0.75f, 1e-2);
    EXPECT_NEAR(piece->rotation(), 500, 0.1f);
    // 30 + 12 = 42 frames, which is the 0.7 s of the delayed raise.
    frames(12);
    EXPECT_EQ(piece->globalZOrder(), 10000);
    frames(47);
    EXPECT_FALSE(destroyed) << "89 frames";
    EXPECT_NEAR(piece->rotation(), 1500 * 89 / 90.0f, 0.5f);
    frames(1);
    EXPECT_TRUE(destroyed) << "removed after exactly 1.5 s";
    EXPECT_EQ(scene->childCount(), 1u);
}

}  // namespace
}  // namespace engine::testing
