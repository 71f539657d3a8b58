// Timers and per-frame updates: when they fire, and changes made from
// inside their own callbacks.
#include <utility>

#include "scene_fixture.h"

using namespace engine;

namespace {

// The game's frame interval as the launch stores it.
constexpr float kFrame = 0.016666668f;

// Ties timer callbacks to frame numbers. Frames run through tick are counted in frame, and
// recordFrame notes that count when a timer fires. Calling runFrame directly leaves the count
// alone.
class SceneSchedulerTest : public scenetest::DirectorTest {
protected:
    // Frame numbers (1-based) on which the callback ran.
    std::vector<int> fired;
    int frame = 0;
    void tick(int count) {
        for (int i = 0; i < count; ++i) {
            // Counted before the frame runs, so a callback in the very first frame records 1.
            ++frame;
            director().runFrame(kFrame);
        }
    }
    TimerCallback recordFrame() {
        return [this](float) { fired.push_back(frame); };
    }

};

// One row of the timing table, with interval and delay in seconds. Repeat counts the fires after
// the first, so 0 means one fire and 2 means three. A delay above zero sets the first fire by
// itself, without the interval added: 0.25 then 0.5 gives frames 15 and 45.
struct TimingCase {
    const char* what;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<int> expectedFrames;
};

// Both ends are included: (1, 4) gives 1, 2, 3, 4.
std::vector<int> everyFrameFrom(int first, int last) {
    std::vector<int> out;
    for (int f = first; f <= last; ++f) out.push_back(f);
    return out;
}

TEST_F(SceneSchedulerTest, TimersFireOnTheFramesTheirTimesFallOn) {
    // Rounding in the summed time must not push the 6.0 s fire to frame 361. In the last row the
    // due times 0.096, 0.192, 0.288, 0.384 and 0.48 fall at 5.76, 11.52, 17.28, 23.04 and 28.8
    // frames, which round up to the frames listed. Counting afresh from each fire would give 30 at
    // the end, not 29.
    const TimingCase cases[] = {
        {"one-shot after 0 s fires on the first frame", 0, 0, 0, 5, {1}},
        {"one-shot after 6.0 s fires on frame 360, not 361", 0, 0, 6.0f, 400, {360}},
        {"one-shot after 1.0 s", 0, 0, 1.0f, 100, {60}},
        {"every frame", 0, Scheduler::kRepeatForever, 0, 4, everyFrameFrom(1, 4)},
        {"interval 0.5 s, repeat 2: three fires", 0.5f, 2, 0, 200, {30, 60, 90}},
        {"delay 0.25 s then every 0.5 s", 0.5f, 1, 0.25f, 200, {15, 45}},
        {"0.096 s keeps its phase instead of drifting to whole frames", 0.096f, Scheduler::kRepeatForever, 0, 30,
         {6, 12, 18, 24, 29}},
    };
    for (const TimingCase& c : cases) {
        director().reset();
        // runningNode reuses scene_ when it is set, so after a reset the pointer to the old scene
        // has to be cleared, or the new node would join a scene the director no longer runs.
        scene_ = nullptr;
        fired.clear();
        frame = 0;
        Node* node = runningNode();
        node->schedule(recordFrame(), c.interval, c.repeat, c.delay, "t");
        tick(c.frames);
        EXPECT_EQ(fired, c.expectedFrames) << c.what;
    }
}

TEST_F(SceneSchedulerTest, RepeatingTimerFiresOncePerIntervalOverManyFrames) {
    // One second holds 10.4 intervals and six seconds 62.5, so 10 and 62 fires. Sixty seconds hold
    // exactly 625, the last falling due on the final frame, so even a small drift would lose it.
    // Waiting six whole frames each time would give only 600.
    const std::pair<int, int> framesAndFires[] = {{60, 10}, {360, 62}, {3600, 625}};
    for (auto [frames, expectedFires] : framesAndFires) {
        director().reset();
        scene_ = nullptr;
        int fires = 0;
        runningNode()->schedule([&](float) { ++fires; }, 0.096f, "burst");
        tick(frames);
        EXPECT_EQ(fires, expectedFires) << frames << " frames";
    }
}

TEST_F(SceneSchedulerTest, CallbackGetsTheTimeSinceItsPreviousFire) {
    std::vector<float> elapsed;
    // Due at 0.1 and 0.15 s. With frames of 0.06 s the fires come at 0.12 and 0.18, so the
    // callback gets the time that really passed, 0.12 and 0.06, not the delay and the interval.
    runningNode()->schedule([&](float e) { elapsed.push_back(e); }, 0.05f, 1, 0.1f, "t");
    director().runFrame(0.06f);
    director().runFrame(0.06f);
    director().runFrame(0.06f);
    ASSERT_EQ(elapsed.size(), 2u);
    EXPECT_NEAR(elapsed[0], 0.12f, 1e-5f);
    EXPECT_NEAR(elapsed[1], 0.06f, 1e-5f);
}

TEST_F(SceneSchedulerTest, LongFrameCatchesUpOnMissedFires) {
    int fires = 0;
    // The 0.35 s frame covers the due times 0.1, 0.2 and 0.3. The next frame covers ten more, but
    // repeat 4 leaves only two fires.
    runningNode()->schedule([&](float) { ++fires; }, 0.1f, 4, 0, "t");
    director().runFrame(0.35f);
    EXPECT_EQ(fires, 3);
    director().runFrame(1.0f);
    EXPECT_EQ(fires, 5) << "repeat 4 ends after five fires";
}

TEST_F(SceneSchedulerTest, SchedulingAKeyAgainReplacesTheTimer) {
    Node* node = runningNode();
    int oldFires = 0, newFires = 0;
    node->schedule([&](float) { ++oldFires; }, 0.1f, "t");
    // The key is the same, so this drops the 0.1 s timer. Over 60 frames the new one fires on
    // frames 30 and 60.
    node->schedule([&](float) { ++newFires; }, 0.5f, "t");
    tick(60);
    EXPECT_EQ(oldFires, 0);
    EXPECT_EQ(newFires, 2);
    node->unschedule("t");
    EXPECT_FALSE(node->isScheduled("t"));
}

TEST_F(SceneSchedulerTest, KeysArePerNode) {
    Node* a = runningNode();
    Node* b = runningNode();
    int fa = 0, fb = 0;
    a->schedule([&](float) { ++fa; }, 0, "same");
    b->schedule([&](float) { ++fb; }, 0, "same");
    a->unschedule("same");
    tick(2);
    EXPECT_EQ(fa, 0);
    EXPECT_EQ(fb, 2);
}

TEST_F(SceneSchedulerTest, TimersAndUpdatesOfANodeOutsideTheRunningSceneWait) {
    runScene();
    // Without a parent the node needs this reference, or the pool would destroy it after the first
    // frame.
    RefPtr<Node> offstage(Node::create());
    int fires = 0;
    offstage->runOnceAfter([&](float) { ++fires; }, 0.5f, "later");
    tick(60);
    EXPECT_EQ(fires, 0);
    director().runningScene()->addChild(offstage.get());
    // The 60 frames above were twice the wait, yet none of them count. The half second starts on
    // entry: 29 frames fall short and the 30th fires.
    tick(29);
    EXPECT_EQ(fires, 0) << "waiting time does not count";
    tick(1);
    EXPECT_EQ(fires, 1);
}

class CountingNode : public Node {
public:
    static CountingNode* create() { return makeAutoreleased<CountingNode>(); }
    void update(float dt) override {
        ++updates;
        total += dt;
    }
    int updates = 0;
    double total = 0;
};

TEST_F(SceneSchedulerTest, UpdateRunsOncePerFrameWhileRunningAndNotPaused) {
    Scene* scene = runScene();
    RefPtr<CountingNode> node(CountingNode::create());
    node->startUpdates();
    // A second start must not register the node twice, which would give 6 updates in three frames.
    node->startUpdates();
    tick(3);
    EXPECT_EQ(node->updates, 0) << "not in the running scene yet";
    scene->addChild(node.get());
    tick(3);
    EXPECT_EQ(node->updates, 3);
    director().pause();
    tick(3);
    EXPECT_EQ(node->updates, 3);
    director().resume();
    tick(1);
    EXPECT_EQ(node->updates, 4);
    // Four frames' worth of time also shows that the first update after resume doesn't receive the
    // paused time.
    EXPECT_NEAR(node->total, 4 * kFrame, 1e-6);
    node->stopUpdates();
    tick(1);
    EXPECT_EQ(node->updates, 4);
}

// Something started during a frame counts its time from the next frame, so a
// 1.0 s wait takes 60 frames and a 1.5 s flight 90, wherever they begin.
class StartingNode : public Node {
public:
    static StartingNode* create() { return makeAutoreleased<StartingNode>(); }
    void update(float) override {
        // The callback is taken out before it is called, so it runs once and may store a new one
        // in onUpdate while it runs.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    std::function<void()> onUpdate;
};

TEST_F(SceneSchedulerTest, TimerScheduledFromAnUpdateStartsCountingOnTheNextFrame) {
    Scene* scene = runScene();
    StartingNode* node = StartingNode::create();
    scene->addChild(node);
    node->startUpdates();
    tick(2);
    // Runs inside frame 3. That frame's time is not counted, so the timer fires on 63; counting it
    // would give 62.
    node->onUpdate = [&] { node->runOnceAfter(recordFrame(), 1.0f, "done"); };
    tick(100);
    EXPECT_EQ(fired, (std::vector<int>{3 + 60}));
}

TEST_F(SceneSchedulerTest, ActionStartedFromATimerTakesItsFirstStepOnTheNextFrame) {
    Node* node = runningNode();
    // Held here because the action isn't run until frame 30, long after the pool has drained, and
    // its step count is read after it has ended.
    RefPtr<scenetest::TimedAction> flight(scenetest::TimedAction::create(1.5f));
    int startFrame = 0, endFrame = 0;
    // TimedAction adds the time before calling onStep, so isDone already includes the current
    // step.
    flight->onStep = [&] {
        if (flight->isDone()) endFrame = frame;
    };
    node->runOnceAfter([&](float) {
        startFrame = frame;
        node->run(flight.get());
    }, 0.5f, "throw");
    // The timer fires on frame 30 and the first step comes on 31. kFrame is slightly above 1/60,
    // so 90 steps reach 1.5 s, on frame 120.
    tick(200);
    EXPECT_EQ(startFrame, 30);
    EXPECT_EQ(flight->steps, 90);
    EXPECT_EQ(endFrame, 30 + 90);
}

TEST_F(SceneSchedulerTest, TimerMayUnscheduleItselfAndOthersFromItsCallback) {
    Node* a = runningNode();
    Node* b = runningNode();
    int fa = 0, fb = 0, fc = 0;
    // Scheduled before b's timer, so it runs first. In frame 1 it drops b's timer before its turn
    // and adds a new one, which fires in frames 2 to 5. In frame 2 it drops itself.
    a->schedule(
        [&](float) {
            if (++fa == 2) a->unschedule("t");
            b->unschedule("t");
            if (fa == 1) a->schedule([&](float) { ++fc; }, 0, "added");
        },
        0, "t");
    b->schedule([&](float) { ++fb; }, 0, "t");
    tick(5);
    EXPECT_EQ(fa, 2);
    EXPECT_EQ(fb, 0) << "unscheduled by an earlier timer in the same frame";
    EXPECT_EQ(fc, 4) << "a timer added in a callback starts on the next frame";
}

TEST_F(SceneSchedulerTest, TimerRescheduledFromItsOwnCallbackStartsAfresh) {
    Node* node = runningNode();
    std::vector<int> frames;
    // Kept in a named function so that the callback can schedule itself again by reference.
    std::function<void(float)> again = [&](float) {
        frames.push_back(frame);
        // Reuses the key of the timer that is just firing: the new timer must survive the old
        // one's removal. Three fires end the chain, and 200 frames would leave room for a wrong
        // fourth on 120.
        if (frames.size() < 3) node->runOnceAfter(again, 0.5f, "again");
    };
    node->runOnceAfter(again, 0.5f, "again");
    tick(200);
    EXPECT_EQ(frames, (std::vector<int>{30, 60, 90}));
}

TEST_F(SceneSchedulerTest, NodeMayRemoveItselfFromItsOwnTimer) {
    Scene* scene = runScene();
    auto destroyed = scenetest::flag();
    scenetest::WatchedNode* node = scenetest::WatchedNode::create(destroyed);
    scene->addChild(node);
    int fires = 0;
    // Starts at -1 so that a callback that never ran can't pass for an empty scene.
    int childCountInCallback = -1;
    node->schedule(
        [&, node](float) {
            ++fires;
            // The lambda holds a plain pointer and no reference, so the lines after this depend on
            // removal putting off the release until the frame ends.
            node->removeFromParent();
            // Still alive until the frame ends: the callback may go on using it.
            node->setName("gone");
            childCountInCallback = static_cast<int>(scene->childCount());
        },
        0, "bye");
    tick(1);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(childCountInCallback, 0);
    EXPECT_TRUE(*destroyed);
    tick(3);
    EXPECT_EQ(fires, 1);
}

TEST_F(SceneSchedulerTest, TimerMayRemoveTheNodeOfALaterTimer) {
    Scene* scene = runScene();
    Node* first = Node::create();
    RefPtr<Node> second(Node::create());
    scene->addChild(first);
    scene->addChild(second.get());
    int secondFires = 0;
    // The first node's timer runs earlier in the frame, so the second's must be skipped although
    // it is already due. In the frames after that, the call meets a node without a parent and must
    // do nothing.
    first->schedule([&](float) { second->removeFromParent(); }, 0, "remover");
    second->schedule([&](float) { ++secondFires; }, 0, "victim");
    tick(3);
    EXPECT_EQ(secondFires, 0);
}

TEST_F(SceneSchedulerTest, GlobalTimerWithoutANodeAlwaysRuns) {
    int fires = 0;
    // With no node there is no running state to wait for, so it fires although this test starts no
    // scene. Repeat 2 limits it to three fires in five frames.
    director().scheduler().schedule([&](float) { ++fires; }, nullptr, 0, 2, 0, "global");
    tick(5);
    EXPECT_EQ(fires, 3);
}

}  // namespace
