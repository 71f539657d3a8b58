/*
 * Drives a running game with the back key and taps, then compares the node "exit" with the
 * Director's state. On the selection, opening the prompt pauses the game, a second back or "no"
 * closes it and resumes, and "yes" ends the game. The single tests hold that paused state against
 * touches, running timers, a trip to the background and a scene replaced underneath.
 */
#include "case_names.h"
#include "game_fixture.h"

#include "engine/scenefile.h"
#include "shell/hello_world.h"


using test_support::PrintTo;

// Expected state once the steps have run in order. The same promptOpen value is checked against
// both the visible prompt and the pause, so the two may not drift apart.
struct PromptCase {
    const char* name;
    std::vector<std::string> steps;  // "back", "no", "yes"
    bool promptOpen;
    bool ended;
};

class PromptStates : public GameTest, public ::testing::WithParamInterface<PromptCase> {};

// Back toggles: one press leaves the prompt open, two closed, three open again. After "yes" the
// prompt is still up and the game still paused, because the game ends instead of closing it.
INSTANTIATE_TEST_SUITE_P(Cases, PromptStates,
                         ::testing::Values(PromptCase{"back", {"back"}, true, false},
                                           PromptCase{"back back", {"back", "back"}, false, false},
                                           PromptCase{"back no", {"back", "no"}, false, false},
                                           PromptCase{"back yes", {"back", "yes"}, true, true},
                                           PromptCase{"three backs", {"back", "back", "back"}, true, false}),
                         NamedCase());

TEST_P(PromptStates, BackKeyOpensAndClosesThePrompt) {
    const PromptCase& c = GetParam();
    launchToSelect();
    for (const std::string& step : c.steps) {
        if (step == "back") {
            driver().keyBack();
        } else {
            // A step other than "back" needs an open prompt, so its absence stops the test here.
            // The tap itself goes to fixed points: x 468 for "yes", 668 for "no", both at y 320.
            engine::Node* exit = node("exit");
            ASSERT_NE(exit, nullptr);
            // yes sits left of the centre, no right of it.
            float dx = step == "yes" ? -100.0f : 100.0f;
            driver().tap({568 + dx, 320});
        }
    }
    EXPECT_EQ(driver().findVisible("exit") != nullptr, c.promptOpen);
    EXPECT_EQ(engine::Director::instance().isPaused(), c.promptOpen);
    EXPECT_EQ(engine::Director::instance().hasEnded(), c.ended);
    // Reopening must not stack a second prompt on a leftover one.
    EXPECT_LE(driver().findAll("exit").size(), 1u);
}

TEST_F(GameTest, TouchesUnderTheOpenPromptReachNothing) {
    launchToSelect();
    driver().keyBack();
    soundsPlayed();
    for (const char* target : {"0", "home"}) tapNode(target);
    driver().frames(2);
    EXPECT_EQ(driver().screenName(), "Select");
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_TRUE(engine::Director::instance().isPaused());
}

TEST_F(GameTest, PauseFreezesTimersAndTimelinesUntilThePromptCloses) {
    launch();  // the real intro: its back key does nothing
    driver().wait(3.0);
    ASSERT_EQ(driver().screenName(), "LoadingLayer");
    // The intro has no prompt: the back key does nothing there.
    driver().keyBack();
    EXPECT_FALSE(engine::Director::instance().isPaused());
    driver().wait(3.1);
    ASSERT_EQ(driver().screenName(), "HelloWorld");

    engine::Node* menu = driver().runningScene()->children()[0].get();
    engine::Node* root = menu->children().back().get();
    engine::Timeline* timeline = engine::testing::timelineOf(root);
    ASSERT_NE(timeline, nullptr);
    int fired = 0;
    // At 0.5 s the probe would fire about four times in the 2 s pause below, so an unchanged count
    // shows that timers stand still.
    menu->schedule([&fired](float) { ++fired; }, 0.5f, "probe");

    driver().wait(1.0);
    int firedBefore = fired;
    EXPECT_GE(firedBefore, 1);
    driver().keyBack();
    ASSERT_TRUE(engine::Director::instance().isPaused());
    int frameBefore = timeline->currentFrame();
    driver().wait(2.0);
    EXPECT_EQ(fired, firedBefore);
    EXPECT_EQ(timeline->currentFrame(), frameBefore);
    driver().keyBack();
    driver().wait(1.0);
    EXPECT_GT(fired, firedBefore);
    EXPECT_NE(timeline->currentFrame(), frameBefore);
}

TEST_F(GameTest, BackgroundWithThePromptOpenKeepsItOpenAndPaused) {
    launchToMenu();
    driver().keyBack();
    driver().background();
    EXPECT_FALSE(engine::Director::instance().isFrameLoopRunning());
    // These frames pass with the loop stopped; neither they nor the return may lift the pause.
    driver().frames(30);
    driver().foreground();
    driver().frames(1);
    EXPECT_TRUE(engine::Director::instance().isFrameLoopRunning());
    EXPECT_TRUE(engine::Director::instance().isPaused());
    EXPECT_NE(driver().findVisible("exit"), nullptr);
}

TEST_F(GameTest, AScreenReplacedUnderAnOpenPromptTakesThePauseWithIt) {
    launchToSelect();
    driver().keyBack();
    ASSERT_TRUE(engine::Director::instance().isPaused());
    engine::Director::instance().replaceRunningScene(HelloWorld::createScene());
    // The switch takes effect at the start of the next frame, which has to come although the game
    // is paused.
    driver().frames(1);
    EXPECT_EQ(driver().screenName(), "HelloWorld");
    EXPECT_FALSE(engine::Director::instance().isPaused());
    // Its own prompt opens and closes as usual.
    driver().keyBack();
    EXPECT_TRUE(engine::Director::instance().isPaused());
    driver().keyBack();
    EXPECT_FALSE(engine::Director::instance().isPaused());
}
