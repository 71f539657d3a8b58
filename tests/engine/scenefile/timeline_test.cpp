// Timelines played through the headless director.
#include "scenefile_fixture.h"

namespace scenefile_test {
namespace {

using engine::Timeline;
using engine::SceneLoader;
using engine::Node;

// "hand" moves x = frame over 0..100; events at 0, 20 and 40.
const char* kFingerTimeline = R"({"fps": 60, "duration": 40,
    "tracks": [{"node": "hand", "property": "position",
                "keys": [{"frame": 0, "value": [0, 5]}, {"frame": 100, "value": [100, 5]}]}],
    "events": [{"frame": 20, "name": "mid"}, {"frame": 0, "name": "start"}, {"frame": 40, "name": "end"}]})";

// Prepares FingerNode.csb, whose only child, "hand", has an x equal to the current frame, so the
// pose on screen shows where the timeline stands. runFinger() loads a tree and a timeline from
// that file, joins them and records the events; a test then calls play(), moves time on with
// tick() and compares frame, pose and events. At 60 fps one default tick is one frame. The two
// images differ in size, so a change of image can be seen in the sprite's content size.
class TimelineTest : public SceneFileTest {
protected:
    void SetUp() override {
        SceneFileTest::SetUp();
        writePng("image/a.png", 4, 4);
        writePng("image/b.png", 8, 2);
        writeFile("FingerNode.csb",
                  document(R"({"type": "node", "children": [{"type": "sprite", "name": "hand"}]})", kFingerTimeline));
    }

    // A new tree of FingerNode.csb in the scene, running a new timeline of it
    // whose events are recorded as "name@frame".
    Timeline* runFinger(Node** nodeOut = nullptr, std::vector<std::string>* events = nullptr) {
        Node* node = SceneLoader::loadTree("FingerNode.csb");
        EXPECT_NE(node, nullptr);
        scene_->addChild(node);
        Timeline* timeline = SceneLoader::loadTimeline("FingerNode.csb");
        EXPECT_NE(timeline, nullptr);
        // Running the timeline does not start it. It plays only after play(), so setting the event
        // callback afterwards loses no event.
        node->run(timeline);
        if (!events) events = &events_;
        // The pointer is captured by value, as the parameter itself ends with this call. The
        // vector it points to must live for as long as the timeline can fire events.
        timeline->onFrameEvent([events, node](engine::FrameEvent* event) {
            ASSERT_NE(event, nullptr);
            EXPECT_EQ(event->node(), node);
            events->push_back(event->name() + "@" + std::to_string(event->frame()));
        });
        if (nodeOut) *nodeOut = node;
        return timeline;
    }

    // The node must have a direct child named "hand", since the look-up gives null otherwise.
    static float handX(Node* node) { return node->childNamed("hand")->positionX(); }

    std::vector<std::string> events_;
};

TEST_F(TimelineTest, PlayingOnceLandsOnTheEndFrameAndStops) {
    Node* node = nullptr;
    Timeline* timeline = runFinger(&node);
    int lastFrameCalls = 0;
    timeline->onLastFrame([&] { ++lastFrameCalls; });

    timeline->play(0, 40, false);
    // play() applies the start frame and fires its event at once, before any tick.
    EXPECT_FLOAT_EQ(handX(node), 0);
    EXPECT_EQ(events_, std::vector<std::string>{"start@0"});
    tick(39);
    EXPECT_EQ(timeline->currentFrame(), 39);
    EXPECT_FLOAT_EQ(handX(node), 39);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(lastFrameCalls, 0);

    // The 40th tick reaches the end of the range: the pose stays at frame 40, playing stops and
    // the last-frame callback runs once. Further ticks must not call it again.
    tick();
    EXPECT_EQ(timeline->currentFrame(), 40);
    EXPECT_FLOAT_EQ(handX(node), 40);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(lastFrameCalls, 1);
    EXPECT_EQ(events_, (std::vector<std::string>{"start@0", "mid@20", "end@40"}));

    tick(30);
    EXPECT_EQ(timeline->currentFrame(), 40);
    EXPECT_EQ(lastFrameCalls, 1);
    timeline->resume();  // a finished range stays finished
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(TimelineTest, LoopWrapsToStartAndFiresEventsEveryPass) {
    Node* node = nullptr;
    Timeline* timeline = runFinger(&node);
    timeline->play(0, 40, true);
    // The end frame is shown for a tick of its own: 40 ticks lead to frame 40, and the 41st wraps
    // to 0.
    tick(41);  // 41 frames per pass: 0..40
    EXPECT_EQ(timeline->currentFrame(), 0);
    EXPECT_FLOAT_EQ(handX(node), 0);
    // After 82 ticks the timeline is at frame 0 for the third time, so the event list ends with a
    // third "start@0".
    tick(41);
    EXPECT_EQ(events_, (std::vector<std::string>{"start@0", "mid@20", "end@40", "start@0", "mid@20", "end@40", "start@0"}));
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(TimelineTest, BigStepsFireEveryCrossedEventOnceInOrder) {
    struct Case {
        const char* label;
        bool loop;
        float dt;
        int expectedFrame;
        std::vector<std::string> expectedEvents;
    };
    // In the first case 100 frames are two passes of 41 and 18 more. The third pass stops at 18,
    // short of the event at 20, so it adds only "start@0". In the second case 5 seconds are 300
    // frames, which are cut off at the end frame 40.
    const Case cases[] = {
        {"loop, 100 frames in one step", true, 100.0f / 60, 18,
         {"start@0", "mid@20", "end@40", "start@0", "mid@20", "end@40", "start@0"}},
        {"once, far past the end", false, 5.0f, 40, {"start@0", "mid@20", "end@40"}},
        {"once, exactly onto an event", false, 20.0f / 60, 20, {"start@0", "mid@20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> events;
        Node* node = nullptr;
        Timeline* timeline = runFinger(&node, &events);
        timeline->play(0, 40, c.loop);
        tick(1, c.dt);
        EXPECT_EQ(timeline->currentFrame(), c.expectedFrame);
        EXPECT_FLOAT_EQ(handX(node), static_cast<float>(c.expectedFrame));
        EXPECT_EQ(events, c.expectedEvents);
        // Takes the node out of the scene before the next case. Its recorder points to the events
        // vector of this pass, which is about to be destroyed.
        node->removeFromParent();
    }
}

TEST_F(TimelineTest, FramesFollowTheFrameRateAndTimeSpeedInGameTime) {
    writeFile("Slow.csb", document(R"({"type": "node"})", R"({"fps": 30, "duration": 100})"));
    Node* node = SceneLoader::loadTree("Slow.csb");
    scene_->addChild(node);
    Timeline* slow = SceneLoader::loadTimeline("Slow.csb");
    node->run(slow);
    slow->play(0, 100, false);
    Timeline* fast = runFinger();
    // The range runs to 100 although the file's duration is 40. The range given to play() is what
    // limits playing, as frame 80 below shows.
    fast->play(0, 100, false);

    tick(60);
    EXPECT_EQ(fast->currentFrame(), 60);  // 60 float ticks of 1/60 s give 60 frames, not 59
    EXPECT_EQ(slow->currentFrame(), 30);

    // At speed 2 the ten ticks count as 20 frames, from 60 to 80.
    fast->setSpeed(2);
    tick(10);
    EXPECT_EQ(fast->currentFrame(), 80);
}

TEST_F(TimelineTest, PlayJumpsAtOnceAndFiresTheStartFrame) {
    Node* node = nullptr;
    Timeline* timeline = runFinger(&node);
    timeline->play(0, 40, true);
    tick(5);
    events_.clear();

    // Calling play() while playing drops the old range at once and starts at frame 20, firing the
    // event there without waiting for a tick.
    timeline->play(20, 30, false);
    EXPECT_EQ(timeline->currentFrame(), 20);
    EXPECT_FLOAT_EQ(handX(node), 20);
    EXPECT_EQ(events_, std::vector<std::string>{"mid@20"});
    tick(10);
    EXPECT_EQ(timeline->currentFrame(), 30);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(events_, std::vector<std::string>{"mid@20"});

    // showFrame() sets the pose without starting to play, and frame 35 may lie outside the last
    // range of 20 to 30. The ticks that follow leave it in place.
    timeline->showFrame(35);
    EXPECT_FLOAT_EQ(handX(node), 35);
    tick(5);
    EXPECT_EQ(timeline->currentFrame(), 35);
    EXPECT_EQ(events_, std::vector<std::string>{"mid@20"});
}

TEST_F(TimelineTest, PlayChosenBeforeRunningStartsWhenRun) {
    Node* node = SceneLoader::loadTree("FingerNode.csb");
    scene_->addChild(node);
    Timeline* timeline = SceneLoader::loadTimeline("FingerNode.csb");
    // There is no node to pose yet, so the chosen range waits. The run() below then applies frame
    // 10 straight away.
    timeline->play(10, 40, false);
    node->run(timeline);
    EXPECT_FLOAT_EQ(handX(node), 10);
    tick(3);
    EXPECT_EQ(timeline->currentFrame(), 13);
}

TEST_F(TimelineTest, TimelinesFromOneFileRunIndependentlyOnTheirNodes) {
    Node* a = nullptr;
    Node* b = nullptr;
    std::vector<std::string> eventsA, eventsB;
    Timeline* first = runFinger(&a, &eventsA);
    Timeline* second = runFinger(&b, &eventsB);
    first->play(0, 40, true);
    // The range of 10 to 25 crosses only the event at 20, so neither "start" nor "end" may show up
    // in eventsB.
    second->play(10, 25, false);
    tick(15);
    EXPECT_FLOAT_EQ(handX(a), 15);
    EXPECT_FLOAT_EQ(handX(b), 25);
    EXPECT_FALSE(second->isPlaying());
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(eventsA, std::vector<std::string>{"start@0"});
    EXPECT_EQ(eventsB, std::vector<std::string>{"mid@20"});

    first->pause();
    tick(5);
    EXPECT_FLOAT_EQ(handX(a), 15);
    // Unlike a finished range, a paused one goes on from where it stood: 15 plus 5 ticks gives 20.
    first->resume();
    tick(5);
    EXPECT_FLOAT_EQ(handX(a), 20);
}

TEST_F(TimelineTest, PausedDirectorFreezesTimelines) {
    Node* node = nullptr;
    Timeline* timeline = runFinger(&node);
    timeline->play(0, 40, true);
    tick(10);
    engine::Director::instance().pause();
    // Frames are still run while the director is paused, but they must not count. After resume()
    // the timeline goes on from frame 10 and does not catch up on these 30.
    tick(30);
    EXPECT_EQ(timeline->currentFrame(), 10);
    engine::Director::instance().resume();
    tick(10);
    EXPECT_EQ(timeline->currentFrame(), 20);
    EXPECT_EQ(events_, (std::vector<std::string>{"start@0", "mid@20"}));
}

TEST_F(TimelineTest, MissingTrackNodesAreLoggedOnceAndSkipped) {
    // Two tracks name the same missing node, yet one line is expected, so the message comes once
    // per node path and not once per track. The file gives no fps, and five ticks still make five
    // frames, so the default is 60.
    writeFile("Ghost.csb", document(R"({"type": "node", "children": [{"type": "sprite", "name": "hand"}]})", R"({
        "tracks": [
          {"node": "arm/ghost", "property": "position", "keys": [{"frame": 0, "value": [1, 1]}]},
          {"node": "arm/ghost", "property": "rotation", "keys": [{"frame": 0, "value": 30}]},
          {"node": "hand", "property": "rotation", "keys": [{"frame": 0, "value": 0}, {"frame": 10, "value": 100}]}]})"));
    Node* node = SceneLoader::loadTree("Ghost.csb");
    scene_->addChild(node);
    Timeline* timeline = SceneLoader::loadTimeline("Ghost.csb");
    // Drops lines from loading, so the count covers run(), where track paths are matched to nodes.
    logs_.clear();
    node->run(timeline);
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_EQ(logs_[0].rfind("Ghost.csb: timeline: ", 0), 0u) << logs_[0];
    EXPECT_NE(logs_[0].find("\"arm/ghost\""), std::string::npos) << logs_[0];
    timeline->play(0, 10, false);
    tick(5);
    // Halfway between 0 at frame 0 and 100 at frame 10. A track whose node exists works on beside
    // the skipped ones.
    EXPECT_FLOAT_EQ(node->childNamed("hand")->rotation(), 50);
    EXPECT_EQ(logs_.size(), 1u);
}

TEST_F(TimelineTest, EasesAndSteppedPropertiesOfEveryKind) {
    writeFile("Kinds.csb", document(R"({"type": "node", "children": [{"type": "sprite", "name": "s", "image": "image/a.png"}]})",
                                    R"({"duration": 20, "tracks": [
        {"node": "s", "property": "scale", "keys": [{"frame": 0, "value": 1, "ease": "step"}, {"frame": 10, "value": [2, 3]}]},
        {"node": "s", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 10, "value": 255}]},
        {"node": "s", "property": "color", "keys": [{"frame": 0, "value": [0, 0, 0]}, {"frame": 10, "value": [100, 200, 250]}]},
        {"node": "s", "property": "visible", "keys": [{"frame": 0, "value": true}, {"frame": 10, "value": false}]},
        {"node": "s", "property": "image", "keys": [{"frame": 0, "value": "image/a.png"}, {"frame": 10, "value": "image/b.png"}]},
        {"node": ".", "property": "rotation", "keys": [{"frame": 0, "value": 0, "ease": "sineInOut"}, {"frame": 10, "value": 90}]}
    ]})"));
    Node* node = SceneLoader::loadTree("Kinds.csb");
    scene_->addChild(node);
    Timeline* timeline = SceneLoader::loadTimeline("Kinds.csb");
    node->run(timeline);
    auto* sprite = dynamic_cast<engine::Sprite*>(node->childNamed("s"));
    timeline->play(0, 20, false);
    // Frame 5 lies midway between the keys. An ease belongs to the key that begins the stretch, so
    // "step" on the first scale key holds 1 until frame 10. Visibility and image cannot be blended
    // and also keep the earlier key's value.
    tick(5);
    EXPECT_FLOAT_EQ(sprite->scaleX(), 1);  // stepped
    // Halfway to 255 is 127.5, which is rounded to 128.
    EXPECT_EQ(sprite->opacity(), 128);
    EXPECT_EQ(sprite->color(), (engine::Color{50, 100, 125}));
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_EQ(sprite->imageName(), "image/a.png");
    // sineInOut is symmetric, so at half the time it is at half the way: 45 of 90 degrees.
    EXPECT_NEAR(node->rotation(), 45, 1e-3);
    // On frame 10 the stepped values change over. The single number in the first scale key stood
    // for both axes, while the pair here sets x and y apart.
    tick(5);
    EXPECT_FLOAT_EQ(sprite->scaleX(), 2);
    EXPECT_FLOAT_EQ(sprite->scaleY(), 3);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_EQ(sprite->imageName(), "image/b.png");
    EXPECT_EQ(sprite->contentSize(), engine::Size(8, 2));
    EXPECT_FLOAT_EQ(node->rotation(), 90);
}

TEST_F(TimelineTest, CallbacksMayRestartStopOrReplaceTheirTimeline) {
    Node* node = nullptr;
    Timeline* timeline = runFinger(&node);
    // Restarting from inside the callback neither recurses nor loses the start frame's events.
    timeline->onFrameEvent([&](engine::FrameEvent* event) {
        // This callback takes the place of the one set by runFinger(). If both ran, each event
        // would be listed twice.
        const std::string name = event->name();
        events_.push_back(name + "@" + std::to_string(event->frame()));
        if (name == "mid") timeline->play(0, 40, false);
    });
    timeline->play(0, 40, false);
    // The 20th tick fires "mid", whose callback restarts the range. The same tick must therefore
    // end with the pose of frame 0 and not of frame 20.
    tick(20);
    EXPECT_EQ(timeline->currentFrame(), 0);
    EXPECT_FLOAT_EQ(handX(node), 0);
    tick();
    EXPECT_EQ(timeline->currentFrame(), 1);
    EXPECT_EQ(events_, (std::vector<std::string>{"start@0", "mid@20", "start@0"}));

    // A callback that replaces itself and removes its node ends the pass safely.
    int calls = 0;
    timeline->onFrameEvent([&](engine::FrameEvent*) {
        ++calls;
        timeline->clearFrameEvent();
        node->removeFromParent();
    });
    // From frame 1 this single step would cross both "mid" and "end". One call shows that the pass
    // stops after the callback has cleared itself and removed the node.
    tick(1, 100.0f / 60);
    EXPECT_EQ(calls, 1);
    tick(10);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace scenefile_test
