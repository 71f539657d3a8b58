// Touches and keys: each step reaches the scene's listeners and runs one frame.
#include <functional>

#include "driver_fixture.h"
#include "engine/event.h"

namespace engine::testing_test {
namespace {

using Phase = ui::TouchPhase;

// Each case starts a fresh scene and aims at the centre of probe/tf/0, (300, 140). The button
// covers x 200..400 and y 100..180, which decides whether a release ends or cancels the touch.
TEST_F(DriverTest, TouchStepsReachTheButtonWithTheirPhasesAndOneFrameEach) {
    const Vec2 outside(100, 600);
    const struct {
        const char* name;
        std::function<void(testing::Driver&, Vec2)> steps;
        std::vector<Phase> phases;
        // Press, each move and release cost one frame apiece. A drag over 0.1 s makes 6 moves, so
        // 1 + 6 + 1 = 8 frames; a drag over 0 s still makes one move, so 3.
        unsigned long frames;
    } cases[] = {
        {"tap", [](testing::Driver& d, Vec2 at) { d.tap(at); }, {Phase::Began, Phase::Ended}, 2},
        {"press, move, release",
         [](testing::Driver& d, Vec2 at) {
             d.press(at);
             // (320, 150) is still on the button, so the release gives Ended; the next case moves
             // to (100, 600), off it, and gets Cancelled.
             d.move(at + Vec2(20, 10));
             d.release();
         },
         {Phase::Began, Phase::Moved, Phase::Ended}, 3},
        {"press, move out, release",
         [&](testing::Driver& d, Vec2 at) {
             d.press(at);
             d.move(outside);
             d.release();
         },
         {Phase::Began, Phase::Moved, Phase::Cancelled}, 3},
        {"press, cancel",
         [](testing::Driver& d, Vec2 at) {
             d.press(at);
             d.cancel();
         },
         {Phase::Began, Phase::Cancelled}, 2},
        {"drag over 0.1 s",
         [](testing::Driver& d, Vec2 at) { d.drag(at, at + Vec2(60, 0), 0.1); },
         {Phase::Began, Phase::Moved, Phase::Moved, Phase::Moved, Phase::Moved, Phase::Moved, Phase::Moved,
          Phase::Ended},
         8},
        {"drag out", [&](testing::Driver& d, Vec2 at) { d.drag(at, outside, 0); },
         {Phase::Began, Phase::Moved, Phase::Cancelled}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::Driver& d = start();
        Node* target = d.findVisible("tf/0");
        ASSERT_NE(target, nullptr);
        c.steps(d, testing::Driver::worldCentre(target));
        EXPECT_EQ(phases["probe/tf/0"], c.phases);
        // The lookup above inserts its key if it is missing, so the size is at least 1 here and a
        // larger one means that some other button recorded a phase.
        EXPECT_EQ(phases.size(), 1u) << "another button was touched";
        EXPECT_EQ(d.frameCount(), c.frames);
        EXPECT_FALSE(d.touching());
    }
}

TEST_F(DriverTest, ADragMovesFrameByFrameAndEndsExactlyAtItsTarget) {
    testing::Driver& d = start();
    std::vector<Vec2> seen;
    auto* listener = TouchListener::create();
    // Returning true takes the touch, so that its moves and its end are reported here as well.
    listener->onTouchBegan = [&](Touch* t, Event*) { seen.push_back(t->location); return true; };
    listener->onTouchMoved = [&](Touch* t, Event*) { seen.push_back(t->location); };
    listener->onTouchEnded = [&](Touch* t, Event*) { seen.push_back(t->location); };
    EventDispatcher::instance().addFixedPriorityListener(listener, -1);

    // 0.05 s is 3 frames of movement, each a third of the way: (10, 20) a step. The press comes
    // before them and the release repeats the target, which makes five locations and five frames.
    d.drag({100, 100}, {130, 160}, 0.05);
    const std::vector<Vec2> expected = {{100, 100}, {110, 120}, {120, 140}, {130, 160}, {130, 160}};
    // Stops the test on a mismatch, as the loop below indexes both vectors by the size of one.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i].x, expected[i].x, 1e-3) << "step " << i;
        EXPECT_NEAR(seen[i].y, expected[i].y, 1e-3) << "step " << i;
    }
    EXPECT_EQ(d.frameCount(), 5u);
}

TEST_F(DriverTest, MoveReleaseAndCancelWithoutATouchDoNothing) {
    testing::Driver& d = start();
    // The point is the centre of probe/tf/0, so a move that got through could show up in phases.
    d.move({300, 140});
    d.release();
    d.cancel();
    EXPECT_EQ(d.frameCount(), 0u);
    EXPECT_TRUE(phases.empty());
}

TEST_F(DriverTest, TheBackKeyIsPressedAndReleasedThenAFrameRuns) {
    testing::Driver& d = start();
    std::vector<std::string> seen;
    auto* listener = KeyListener::create();
    listener->onKeyPressed = [&](KeyCode key, Event*) { seen.push_back("pressed " + std::to_string(int(key))); };
    listener->onKeyReleased = [&](KeyCode key, Event*) { seen.push_back("released " + std::to_string(int(key))); };
    EventDispatcher::instance().addFixedPriorityListener(listener, 1);
    // Press and release are both delivered ahead of a single frame, unlike a tap, which runs a
    // frame for each.
    d.keyBack();
    const std::string back = std::to_string(int(KeyCode::Back));
    EXPECT_EQ(seen, (std::vector<std::string>{"pressed " + back, "released " + back}));
    EXPECT_EQ(d.frameCount(), 1u);
}

}  // namespace
}  // namespace engine::testing_test
