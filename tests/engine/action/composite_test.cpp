// Sequences, spawns and endless repeats: how they share time among their parts.
#include <cmath>
#include <string>
#include <vector>

#include "action_fixture.h"

namespace engine::testing {
namespace {

// Checks how composite actions divide elapsed time among their parts, using the fixture's running
// scene and its node. The tests start an action, advance the director by chosen steps and compare
// the node's state, the callbacks made and the number of running actions with values worked out by
// hand. Steps often end in the middle of a part, or jump past several, because that is where
// leftover time could get lost. The running count shows whether a finished action was removed.
TEST_F(ActionTest, SequenceHandsOverflowingTimeToTheNextPart) {
    node->run(Sequence::create(MoveTo::create(0.5f, {100, 0}), MoveTo::create(0.5f, {100, 100})));
    frames(1, 0.3f);
    EXPECT_NEAR(node->positionX(), 60, 1e-3);
    frames(1, 0.3f);  // 0.6 s: the first move done, 0.1 s into the second
    EXPECT_NEAR(node->positionX(), 100, 1e-4);
    // 0.1 s of the second move's 0.5 s covers a fifth of the 100 units.
    EXPECT_NEAR(node->positionY(), 20, 1e-3);
    frames(1, 0.3f);
    // At 0.9 s the second move is 0.4 s in, four fifths of the way. The next step reaches 1.2 s,
    // past the total of 1 s, so the node stops at the target and the action is gone.
    EXPECT_NEAR(node->positionY(), 80, 1e-3);
    EXPECT_EQ(node->runningActionCount(), 1u);
    frames(1, 0.3f);
    EXPECT_EQ(node->position(), Vec2(100, 100));
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionTest, InstantPartsRunInOrderWithinTheStepThatPassesThem) {
    std::vector<std::string> calls;
    Vec2 seenBetween;
    node->run(Sequence::create(
        Callback::create([&] { calls.push_back("a"); }), Callback::create([&] { calls.push_back("b"); }),
        MoveTo::create(0.5f, {100, 0}), NodeCallback::create([&](Node* n) {
            calls.push_back("c");
            seenBetween = n->position();
        }),
        Delay::create(0.2f), Callback::create([&] { calls.push_back("d"); }), MoveTo::create(0.5f, {100, 100})));
    // A step of 0.01 s is enough for both leading callbacks, since they take no time; the move
    // behind them has barely begun.
    frames(1, 0.01f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    frames(1, 0.8f);  // 0.81 s: past the move, the callback, the delay and the next callback
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(seenBetween, Vec2(100, 0)) << "the move had finished when the callback ran";
    // 0.81 s less 0.5 s for the first move and 0.2 s for the delay leaves 0.11 s of the last move,
    // which gives 22.
    EXPECT_NEAR(node->positionY(), 100 * 0.11f / 0.5f, 1e-3);
}

TEST_F(ActionTest, OneLongStepRunsTheWholeSequence) {
    int called = 0;
    node->run(Sequence::create(MoveTo::create(0.5f, {100, 0}), JumpTo::create(1, {0, 0}, 50, 3),
                                     Callback::create([&] { ++called; })));
    // The parts last 1.5 s together, so a single 10 s step must finish both movements, make the
    // callback once and remove the action.
    frames(1, 10);
    EXPECT_EQ(node->position(), Vec2(0, 0));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionTest, LaterPartsStartFromWhereEarlierOnesLeftTheNode) {
    node->setScale(0.2f);
    node->run(Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {10, 0}),
                                     ScaleTo::create(0.5f, 1), ScaleTo::create(0.5f, 2)));
    // The first move is complete and the second half done: 10 + 5 = 15. If both had taken their
    // start when they were created, the second would begin at 0 again.
    frames(1, 0.75f);
    EXPECT_NEAR(node->positionX(), 15, 1e-3);
    frames(1, 0.5f);  // 1.25 s: half way through the first scaling
    // Half way from 0.2 to 1 is 0.6. At 1.75 s the second scaling is half way from 1 to 2, hence
    // 1.5 below.
    EXPECT_NEAR(node->scale(), 0.6f, 1e-3);
    frames(1, 0.5f);
    EXPECT_NEAR(node->scale(), 1.5f, 1e-3);
}

TEST_F(ActionTest, SpawnRunsItsPartsTogetherForTheLongestDuration) {
    int called = 0;
    Spawn* spawn = Spawn::create(MoveTo::create(0.5f, {100, 0}), RotateBy::create(2, 360),
                                 Callback::create([&] { ++called; }), ScaleTo::create(1, 3));
    EXPECT_FLOAT_EQ(spawn->duration(), 2);
    node->run(spawn);
    // After 60 frames, 1 s, the move and the scaling have ended but the rotation is half done at
    // 180 degrees, so the spawn is still running. The callback must not be made again in the
    // second half.
    frames(60);
    EXPECT_EQ(node->position(), Vec2(100, 0));
    EXPECT_NEAR(node->rotation(), 180, 1e-2);
    EXPECT_FLOAT_EQ(node->scale(), 3);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(node->runningActionCount(), 1u);
    frames(60);
    EXPECT_FLOAT_EQ(node->rotation(), 360);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionTest, RepeatForeverCarriesTheOvershootIntoTheNextRound) {
    int rounds = 0;
    auto* repeat = RepeatForever::create(Sequence::create(
        MoveTo::create(0.5f, {100, 0}), MoveTo::create(0.5f, {0, 0}), Callback::create([&] { ++rounds; })));
    node->run(repeat);
    // A round lasts 1 s, so the leftover 0.2 s puts the node two fifths of the way to 100.
    // Dropping the overshoot would leave it at 0.
    frames(3, 0.4f);  // 1.2 s: the second round is 0.2 s in
    EXPECT_EQ(rounds, 1);
    EXPECT_NEAR(node->positionX(), 40, 1e-3);
    // The step closes rounds two and three and leaves 0.25 s, half of the first move.
    frames(1, 2.05f);  // 3.25 s: two more rounds ended within this step
    EXPECT_EQ(rounds, 3);
    EXPECT_NEAR(node->positionX(), 50, 1e-3);
    EXPECT_FALSE(repeat->isDone());
    EXPECT_EQ(node->runningActionCount(), 1u);
}

TEST_F(ActionTest, EveryRoundStartsFromTheStateTheLastOneLeft) {
    // The intro's sway: after the first round the scaling only holds 1.0.
    node->setScale(0.3f);
    node->run(RepeatForever::create(
        Sequence::create(ScaleTo::create(1.2f, 1), RotateBy::create(0.3f, 10), RotateBy::create(0.3f, -10),
                         RotateBy::create(0.3f, -10), RotateBy::create(0.3f, 10), Delay::create(0.5f))));
    frames(60);
    // One second covers 1 / 1.2 of the scaling from 0.3 to 1, about 0.883.
    EXPECT_NEAR(node->scale(), 0.3f + 0.7f * (1.0f / 1.2f), 1e-3);
    // 114 frames make 1.9 s. The scaling and two turns take 1.8 s and bring the rotation back to
    // 0, so the third has turned about -3.3 degrees.
    frames(54);  // 1.9 s: 0.1 s into the third rotation
    EXPECT_NEAR(node->rotation(), -10 * (0.1f / 0.3f), 1e-2);
    // A round lasts 2.9 s. At 3.5 s the second round is still in its 1.2 s scaling, which now goes
    // from 1 to 1, and the rotation rests at 0.
    frames(96);  // 3.5 s: 0.6 s into the second round
    EXPECT_FLOAT_EQ(node->scale(), 1);
    EXPECT_NEAR(node->rotation(), 0, 1e-3);
    frames(45);  // 4.25 s: half way through the second round's first rotation
    EXPECT_NEAR(node->rotation(), 5, 1e-2);
}

TEST_F(ActionTest, ARepeatedRoundWithoutDurationRunsOncePerFrame) {
    int called = 0;
    // A round of no duration uses up no time, so carrying leftover time on would never end; one
    // round per frame is the limit checked here.
    node->run(RepeatForever::create(Sequence::create(Callback::create([&] { ++called; }))));
    frames(3);
    EXPECT_EQ(called, 3);
}

TEST_F(ActionTest, MissingPartsAreLeftOutAndEmptyCompositesEndAtOnce) {
    int called = 0;
    // The null part is dropped from the size and adds nothing to the duration.
    Sequence* sequence = Sequence::create(Callback::create([&] { ++called; }), nullptr, Delay::create(0.5f));
    EXPECT_EQ(sequence->size(), 2u);
    EXPECT_FLOAT_EQ(sequence->duration(), 0.5f);
    Spawn* spawn = Spawn::create(std::vector<TimedAction*>{nullptr, Delay::create(0.25f)});
    EXPECT_EQ(spawn->size(), 1u);
    EXPECT_FLOAT_EQ(spawn->duration(), 0.25f);

    // Empty composites, an ease without an inner action, a negative duration and one that is not a
    // number: each must be finished and removed within the first frame.
    Action* endAtOnce[] = {Sequence::create(std::vector<TimedAction*>{}), Spawn::create(std::vector<TimedAction*>{}),
                           SineInOut::create(nullptr), MoveTo::create(-1, {5, 5}), Delay::create(NAN)};
    for (Action* action : endAtOnce) node->run(action);
    Node* idle = addNode();
    // Repeating nothing is different: it stays in the node's list without doing anything.
    idle->run(RepeatForever::create(nullptr));
    node->run(sequence);
    frames(1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(node->position(), Vec2(5, 5)) << "a negative duration moves at once";
    EXPECT_EQ(node->runningActionCount(), 1u) << "only the sequence's delay is left";
    EXPECT_EQ(idle->runningActionCount(), 1u);
}

}  // namespace
}  // namespace engine::testing
