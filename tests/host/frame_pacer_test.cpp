// The window's frame pacing on a clock of the test's own: no drift, game
// time that follows real time, no rush after a late frame.
#include <gtest/gtest.h>

#include <vector>

#include "frame_pacer.h"

namespace {

using host::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// A clock that moves only when a test or a sleep moves it. The pacer's two callbacks hold a
// pointer to this object, so it must outlive the pacer and stay where it is.
class FakeTime {
public:
    Clock::time_point now = Clock::time_point(std::chrono::seconds(100));
    std::vector<Clock::time_point> sleeps;

    FramePacer pacer(double interval) {
        return FramePacer(interval, [this] { return now; },
                          [this](Clock::time_point until) {
                              sleeps.push_back(until);
                              now = until + microseconds(50);  // sleeping overshoots a little
                          });
    }
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

TEST(FramePacer, SixtyFramesOfWorkTakeOneSecondAndAdvanceOneSecondOfGameTime) {
    FakeTime time;
    FramePacer pacer = time.pacer(1.0 / 60);
    Clock::time_point begin = time.now;
    double gameTime = 0;
    for (int frame = 0; frame < 60; ++frame) {
        gameTime += pacer.startFrame();
        time.now += milliseconds(5);
        pacer.waitForNextFrame();
    }
    // Each sleep ends 50 microseconds late. A pacer that counted from its wake-up would be 60 * 50
    // us = 3 ms late by now, beyond the 1 ms allowed.
    EXPECT_NEAR(seconds(time.now - begin), 1.0, 1e-3) << "no drift from sleeping in whole milliseconds";
    // The first startFrame() already returns a whole interval with no time passed, so game time
    // runs one interval ahead of the clock.
    EXPECT_NEAR(gameTime + pacer.startFrame(), seconds(time.now - begin) + 1.0 / 60, 1e-3);
}

TEST(FramePacer, ALateFrameAdvancesTheRealTimeItTookAndTheNextFramesAreNotRushed) {
    FakeTime time;
    FramePacer pacer = time.pacer(1.0 / 60);
    EXPECT_NEAR(pacer.startFrame(), 1.0 / 60, 1e-9);
    time.now += milliseconds(50);  // a slow frame
    pacer.waitForNextFrame();
    // 50 ms is past the 16.7 ms interval, so there is nothing left to wait for.
    EXPECT_TRUE(time.sleeps.empty());
    EXPECT_NEAR(pacer.startFrame(), 0.050, 1e-6);
    time.now += milliseconds(2);
    pacer.waitForNextFrame();
    ASSERT_EQ(time.sleeps.size(), 1u) << "the schedule moved on: the next frame waits a whole interval";
    // The tolerance is wider than above to leave room for the 50 microsecond overshoot of the
    // sleep.
    EXPECT_NEAR(pacer.startFrame(), 1.0 / 60, 1e-4);
}

TEST(FramePacer, AStallLongerThanAQuarterSecondAdvancesAQuarterSecond) {
    FakeTime time;
    FramePacer pacer = time.pacer(1.0 / 60);
    pacer.startFrame();
    time.now += std::chrono::seconds(5);
    pacer.waitForNextFrame();
    // The 5 second stall is cut to the limit itself, not measured, so the comparison can be exact.
    EXPECT_DOUBLE_EQ(pacer.startFrame(), FramePacer::kLongestStepSeconds);
}

}  // namespace
