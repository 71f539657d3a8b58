// The virtual clock: whole frames of exactly the director's interval, game
// time that stands still while paused, no frames in the background.
#include <SDL.h>

#include "driver_fixture.h"

namespace engine::testing_test {
namespace {

// The probe's timer is due after 1.0 s: 59 frames leave it one interval short, and the sixtieth
// fires it.
TEST_F(DriverTest, WaitRunsWholeFramesAndATimerDueAfterOneSecondFiresOnFrameSixty) {
    testing::Driver& d = start();
    Director& director = Director::instance();
    // launch() sets the interval from the float 1.0f / 60, so sixty of them exceed one second by
    // about 5e-8. Game time is compared with 60 * interval because a plain 1.0 would miss the 1e-9
    // tolerance.
    const double interval = director.frameInterval();
    EXPECT_EQ(d.frameCount(), 0u);

    d.wait(59.0 / 60);
    EXPECT_EQ(d.frameCount(), 59u);
    EXPECT_EQ(timerFires, 0);
    d.frames(1);
    EXPECT_EQ(timerFires, 1);
    EXPECT_NEAR(director.gameTime(), 60 * interval, 1e-9);

    d.wait(1.0);
    EXPECT_EQ(d.frameCount(), 120u);
    EXPECT_EQ(director.totalFrames(), 120u);
    EXPECT_NEAR(director.gameTime(), 120 * interval, 1e-9);
}

// 0.01 s is 0.6 of a frame and rounds up to 1; 0.008 s is 0.48 and rounds down to 0. At the float
// interval 6.1 s comes to just under 366 frames, which truncation would cut to 365.
TEST_F(DriverTest, WaitRoundsSecondsToTheNearestWholeFrame) {
    const struct {
        double seconds;
        unsigned long frames;
    } cases[] = {{0.5, 30}, {6.1, 366}, {0.01, 1}, {0.008, 0}, {0, 0}, {2.0, 120}};
    for (const auto& c : cases) {
        testing::Driver& d = start();
        d.wait(c.seconds);
        EXPECT_EQ(d.frameCount(), c.frames) << "wait " << c.seconds;
    }
}

TEST_F(DriverTest, FramesWhilePausedDrawButGameTimeStandsStill) {
    testing::Driver& d = start();
    Director& director = Director::instance();
    d.frames(30);
    director.pause();
    d.frames(60);
    EXPECT_EQ(d.frameCount(), 90u);
    EXPECT_NEAR(director.gameTime(), 30 * double(director.frameInterval()), 1e-9);
    EXPECT_EQ(timerFires, 0);
    // The timer counts 30 frames before the pause and 30 after it; the 60 drawn in between bring
    // it no nearer.
    director.resume();
    d.frames(30);
    EXPECT_EQ(timerFires, 1);
}

TEST_F(DriverTest, NoFramesRunInTheBackgroundOrAfterTheEnd) {
    testing::Driver& d = start();
    Director& director = Director::instance();
    d.frames(5);
    d.background();
    EXPECT_FALSE(director.isFrameLoopRunning());
    // The 120 frames asked for here are dropped, not saved up: a second in the foreground later
    // gives 5 + 60 = 65.
    d.wait(2.0);
    EXPECT_EQ(d.frameCount(), 5u);
    EXPECT_EQ(director.totalFrames(), 5u);
    EXPECT_EQ(timerFires, 0);

    d.foreground();
    d.wait(1.0);
    EXPECT_EQ(d.frameCount(), 65u);
    EXPECT_EQ(timerFires, 1);

    director.end();
    d.frames(10);
    EXPECT_EQ(d.frameCount(), 65u);
}

TEST_F(DriverTest, EveryFrameRunIsTimedOnceWithTheInputHandledForIt) {
    std::vector<double> timed;
    // Must be set before start(), which hands it to the new driver's options.
    frameTimer = [&timed](const testing::FrameTime& t) {
        EXPECT_LE(t.cpuMs, t.wallMs + 1);
        timed.push_back(t.wallMs);
    };
    testing::Driver& d = start();
    d.frames(3);
    EXPECT_EQ(timed.size(), 3u);

    // A slow touch handler belongs to the frame that follows it.
    auto* button = static_cast<ui::Button*>(d.findVisible("tf/1"));
    ASSERT_NE(button, nullptr);
    button->setTouchCallback([](Ref*, ui::TouchPhase phase) {
        if (phase == ui::TouchPhase::Began) SDL_Delay(30);
    });
    // A tap runs two frames, press then release, so 3 + 2 = 5 timings; the delay in the Began
    // handler lands in timed[3], the press frame.
    d.tap(testing::Driver::worldCentre(button));
    ASSERT_EQ(timed.size(), 5u);
    EXPECT_GE(timed[3], 30.0);

    d.background();
    d.frames(2);
    d.foreground();
    EXPECT_EQ(timed.size(), 5u);
}

}  // namespace
}  // namespace engine::testing_test
