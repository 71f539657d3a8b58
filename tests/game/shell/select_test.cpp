/*
 * Drives the game through its menu and selection screen by taps and presses, and checks what a
 * player would see and hear. Saved progress is written to the store before the game is launched,
 * so that the screens come up already showing it. Where sounds are checked, soundsPlayed() is
 * first called with its result dropped, so that the following call reports only the step under
 * test. Tables of cases cover the unlocking of activities and the home button with and without its
 * host method.
 */
#include "case_names.h"
#include "game_fixture.h"

using engine::ui::Button;

TEST_F(GameTest, FreshInstallShowsNoBadgeAndOnlyTheFirstActivityPlays) {
    launchToMenu();
    EXPECT_EQ(driver().findVisible("look/new"), nullptr);
    // The badge node has to exist although it is hidden; a misspelt path would satisfy the check
    // above on its own.
    EXPECT_NE(node("look/new"), nullptr);
    tapNode("play");
    ASSERT_EQ(driver().screenName(), "Select");
    for (const char* locked : {"1", "2", "3"}) {
        SCOPED_TRACE(locked);
        EXPECT_NE(driver().findVisible(std::string(locked) + "/s"), nullptr);
        soundsPlayed();
        tapNode(locked);
        EXPECT_EQ(driver().screenName(), "Select");
        EXPECT_TRUE(soundsPlayed().empty());
    }
    soundsPlayed();
    tapNode("0");
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/btn.mp3"});
    driver().frames(1);
    EXPECT_NE(driver().screenName(), "Select");
}

using test_support::PrintTo;

// Entry i of both arrays belongs to activity i. In these cases unlocked[0] is true and unlocked[i]
// equals done[i - 1]: with only activity 2 done, activity 3 is open while 1 and 2 stay locked.
struct UnlockCase {
    const char* name;
    bool done[4];
    bool unlocked[4];
};

class UnlockChain : public GameTest, public ::testing::WithParamInterface<UnlockCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, UnlockChain,
    ::testing::Values(UnlockCase{"fresh install", {false, false, false, false}, {true, false, false, false}},
                      UnlockCase{"room done", {true, false, false, false}, {true, true, false, false}},
                      UnlockCase{"all done", {true, true, true, true}, {true, true, true, true}},
                      // Only possible with a store edited by hand.
                      UnlockCase{"breakfast done alone", {false, false, true, false}, {true, false, false, true}}),
    NamedCase());

// Which activities are done decides which buttons show their completion
// picture and which are unlocked.
TEST_P(UnlockChain, CompletionKeysUnlockTheNextActivity) {
    const UnlockCase& c = GetParam();
    // Only finished activities get a key. The others stay absent, as on a fresh install, so a
    // missing key has to count as not done.
    for (int i = 0; i < 4; ++i)
        if (c.done[i]) store().setBool(("isOK_" + std::to_string(i)), true);
    launchToSelect();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("activity " + std::to_string(i));
        Button* b = buttonNode(std::to_string(i));
        ASSERT_NE(b, nullptr);
        // Picture numbers start at 1, activities at 0: activity 0 has image/select/01_01.png.
        std::string picture = "image/select/0" + std::to_string(i + 1) + "_01.png";
        // Comparing two booleans checks both directions: an unfinished activity must not show the
        // completion picture either.
        EXPECT_EQ(b->normalImage() == picture, c.done[i]);
        EXPECT_EQ(b->pressedImage() == picture, c.done[i]);
        EXPECT_EQ(b->isTouchable(), c.unlocked[i]);
        // Activity 0 is unlocked in every case, so only the later ones are checked for the "/s"
        // node that shows while they are locked.
        if (i > 0) {
            EXPECT_EQ(driver().findVisible(std::to_string(i) + "/s") != nullptr, !c.unlocked[i]);
        }
    }
}

// The pictures of a finished activity, as the selection screen's scene file names them.
TEST_F(GameTest, FinishedRoomShowsItsCompletionPicture) {
    store().setBool("isOK_0", true);
    launchToSelect();
    EXPECT_EQ(buttonNode("0")->normalImage(), "image/select/01_01.png");
}

TEST_F(GameTest, PressingAndSlidingOffPlaysTheSoundButDoesNothing) {
    launchToMenu();
    engine::Node* play = driver().findVisible("play");
    ASSERT_NE(play, nullptr);
    soundsPlayed();
    driver().press(engine::testing::Driver::worldCentre(play));
    // The finger leaves the button before it lifts: the sound belongs to the press, the change of
    // screen to a release on the button.
    driver().move({5, 5});
    driver().release();
    driver().frames(2);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/btn.mp3"});
    EXPECT_EQ(driver().screenName(), "HelloWorld");
}

class HomeAdvertisement : public GameTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Cases, HomeAdvertisement, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "HostHasTheMethod" : "HostLacksTheMethod"; });

TEST_P(HomeAdvertisement, HomeReturnsToTheMenuWithOrWithoutTheAdvertisement) {
    const bool hostHasMethod = GetParam();
    // Cleared before the tap on home, so the game finds no method to call and the count stays 0;
    // going home must work all the same.
    if (!hostHasMethod) engine::JavaBridge::clearHostMethods();
    launchToSelect();
    tapNode("home");
    driver().frames(1);
    EXPECT_EQ(driver().screenName(), "HelloWorld");
    EXPECT_EQ(interstitials_, hostHasMethod ? 1 : 0);
}

TEST_F(GameTest, AlbumButtonClearsTheNewPhotoBadge) {
    store().setBool("isHaveNew", true);
    launchToMenu();
    EXPECT_NE(driver().findVisible("look/new"), nullptr);
    tapNode("look");
    EXPECT_EQ(driver().findVisible("look/new"), nullptr);
    // The default is true, so a key that was merely missing would fail here: the tap has to leave
    // a stored false.
    EXPECT_FALSE(store().getBool("isHaveNew", true));
}

TEST_F(GameTest, MenuPlacesPlayAndLookAndStartsTheMusicOnce) {
    launchToMenu();
    engine::Node* zan = node("zan");
    ASSERT_NE(zan, nullptr);
    EXPECT_FALSE(zan->isVisible());
    // The play and look buttons are all the menu shows of this row; look stands where the hidden
    // zan node is.
    EXPECT_EQ(node("look")->position(), zan->position());
    for (const char* hidden : {"more", "mail", "zan"}) EXPECT_EQ(driver().findVisible(hidden), nullptr) << hidden;
    auto musicStarts = [] {
        int n = 0;
        // Each comparison adds 0 or 1, so n counts the looping starts of this one file over the
        // whole record. A restart on the way back to the menu would make it 2.
        for (const auto& r : engine::AudioEngine::instance().record())
            n += r.kind == engine::SoundRecord::Music && r.file == "sound/bg.mp3" && r.loop;
        return n;
    };
    EXPECT_EQ(musicStarts(), 1);
    tapNode("play");
    tapNode("home");
    driver().frames(1);
    ASSERT_EQ(driver().screenName(), "HelloWorld");
    EXPECT_EQ(musicStarts(), 1);
}
