/*
 * Follows the show from the touch on "showBtn" to the next screen: the girl moves onto a stage
 * layer, a photo is captured and a replay button appears. A test starts the activity, calls show()
 * and then either looks at once, while the capture is pending, or calls waitForPhoto() first; that
 * order decides which state it sees. Results are read from the stage tree, from the store keys
 * isOK_3, imageNum, theSavePath and isHaveNew, and from numbered files in the data folder. The
 * store outlives a change of screen, which the tests with two shows rely on.
 */
#include "dress_fixture.h"
#include "engine/files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

namespace {

engine::Vec2 centreOf(engine::Node* node) { return engine::testing::Driver::worldCentre(node); }

}  // namespace

class DressShowTest : public DressTest {
protected:
    // Returns void because gtest's ASSERT macros need that. It does not wait for the capture, so a
    // test about the finished photo has to call waitForPhoto() next.
    void show() {
        engine::Node* button = driver().findVisible("showBtn");
        ASSERT_NE(button, nullptr);
        driver().tap(centreOf(button));
        ASSERT_NE(showTree(), nullptr);
    }
    // Valid only while a show is up, since showTree() is null without one.
    engine::Node* onStage(const std::string& name) { return showTree()->childNamed(name); }
    engine::ui::Button* stageButton(const std::string& name) {
        return dynamic_cast<engine::ui::Button*>(onStage(name));
    }
    // Ends the show by its replay button, back to the dress-up screen for the next one.
    void replayAndDressAgain() {
        // The replay button is hidden until the capture reports back, so callers run
        // waitForPhoto() first.
        tapNode("agian");
        ASSERT_EQ(driver().screenName(), "Select");
        driver().startAt(DressGirl::createScene());
    }
};

TEST_F(DressShowTest, TheShutterSoundsAtTheTouchEvenWhenCancelledAndOnlyTheReleaseShows) {
    startDressing();
    driver().press(centreOf(driver().findVisible("showBtn")));
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/ph.mp3"});
    driver().cancel();
    EXPECT_EQ(showTree(), nullptr);
    // The defaults equal the untouched state, so a key that was never written passes here.
    EXPECT_FALSE(store().getBool("isOK_3", false));
    EXPECT_EQ(store().getInt("imageNum", 0), 0);

    show();
    EXPECT_TRUE(store().getBool("isOK_3", false)) << "stored at the release";
}

TEST_F(DressShowTest, TheGirlGoesOnStageWithEverythingSheWears) {
    startDressing();
    // "fs/1" and "fs/4" fill different parts, "fs" and "yan", so both stay worn. Hair 2 is long
    // and also fills the back layer "h1".
    for (const char* tap : {"tf/2", "yf/0", "fs/1", "fs/4", "wz/3", "xz/2"}) tapNode(tap);
    show();
    // The girl node itself moves to the stage, so part() and pictureOf(), which go through
    // girlNode, now read the girl on stage.
    ASSERT_EQ(girl()->parent(), showTree());
    EXPECT_EQ(girl()->position(), engine::Vec2(568, 250));
    EXPECT_FLOAT_EQ(girl()->scale(), 0.8f);
    EXPECT_EQ(pictureOf("h0"), "image/dress/show/h2.png");
    EXPECT_EQ(pictureOf("h1"), "image/dress/show/h2_0.png");
    EXPECT_EQ(pictureOf("yf"), "image/dress/show/y0.png");
    EXPECT_EQ(pictureOf("wz"), "image/dress/show/w3.png");
    EXPECT_EQ(pictureOf("xz"), "image/dress/show/x2.png");
    // "b0" and "b1" are hidden in the wardrobe and appear only for the show.
    for (const char* worn : {"fs", "yan", "b0", "b1", "h1"}) EXPECT_TRUE(shown(worn)) << worn;
    EXPECT_FLOAT_EQ(onStage("Sprite_2")->positionY(), 12);

    engine::Timeline* pose = engine::testing::timelineOf(girl());
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose, dress()->girlAction) << "the wardrobe's timeline came along";
    EXPECT_FALSE(pose->isLooping());
    EXPECT_EQ(pose->startFrame(), 0);
    EXPECT_EQ(pose->endFrame(), 2);
    // Ten frames run well past the end at frame 2, so the check sees the held pose and not one
    // still under way.
    driver().frames(10);
    EXPECT_EQ(pose->currentFrame(), 2) << "the pose holds";
}

TEST_F(DressShowTest, EachShineLoopsItsOwnLength) {
    startDressing();
    show();
    for (int j = 0; j <= 9; ++j) {
        SCOPED_TRACE("s_" + std::to_string(j));
        engine::Timeline* shine = engine::testing::timelineOf(onStage("s_" + std::to_string(j)));
        ASSERT_NE(shine, nullptr);
        EXPECT_TRUE(shine->isLooping());
        EXPECT_EQ(shine->startFrame(), 0);
        // The lengths differ by 5 frames: "s_0" ends at 40, "s_3" at 55 and "s_9" at 85.
        EXPECT_EQ(shine->endFrame(), 40 + 5 * j);
    }
}

// The photo is of the stage without the replay button, which appears at the
// place of "more" once the capture has reported back.
TEST_F(DressShowTest, ReplayAppearsAtTheMorePlaceOnlyAfterThePhoto) {
    startDressing();
    // A second copy of the scene file gives the place of "more" as designed, so the test needs no
    // fixed coordinates.
    engine::Node* tree = engine::SceneLoader::loadTree("ShowLayer.csb");
    ASSERT_NE(tree, nullptr);
    engine::Vec2 morePlace = tree->childNamed("more")->position();

    show();
    EXPECT_FALSE(stageButton("agian")->isVisible());
    EXPECT_FALSE(stageButton("more")->isVisible());
    EXPECT_EQ(stageButton("agian")->position(), morePlace);
    // The layer's own button pointers must refer to the nodes in the stage tree, not to other
    // copies.
    EXPECT_EQ(dress()->againBtn, stageButton("agian"));
    EXPECT_EQ(dress()->moreBtn, stageButton("more"));

    waitForPhoto();
    EXPECT_TRUE(stageButton("agian")->isVisible());
    EXPECT_FALSE(stageButton("more")->isVisible());
}

TEST_F(DressShowTest, ThePhotoIsAnOpaquePngOfTheWholeFrame) {
    drawAtFullSize();
    startDressing();
    show();
    waitForPhoto();
    ASSERT_TRUE(photoExists(0));
    SDL_Surface* loaded = IMG_Load((dataDir_ / "screen0.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 fixes the byte order in memory as red, green, blue, alpha, whatever format the file
    // was loaded in, so alpha is byte 3 of each pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the assertion below, which would leave the test early if the conversion failed.
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 1136);
    EXPECT_EQ(rgba->h, 640);
    int seeThrough = 0;
    auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    // Rows are stepped by pitch, which counts bytes and may include padding. With a pitch of 4544,
    // the alpha of pixel x 2, y 1 is at 4544 + 8 + 3 = 4555.
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) seeThrough += pixels[y * rgba->pitch + x * 4 + 3] != 255;
    SDL_FreeSurface(rgba);
    EXPECT_EQ(seeThrough, 0);
    // The dot at the end of the search text matters: "screen0.png" itself does not match, but a
    // name with a further suffix does.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_))
        EXPECT_EQ(entry.path().filename().string().find("screen0.png."), std::string::npos)
            << "no temporary file left: " << entry.path();
}

TEST_F(DressShowTest, TheStageTakesEveryTouchSoNoSecondShowOrWayHome) {
    startDressing();
    // These places are read while the wardrobe is still uncovered; the taps after the show reuse
    // them.
    engine::Rect showBox = driver().findVisible("showBtn")->boundingBox();
    engine::Vec2 home = centreOf(driver().findVisible("home"));
    engine::Vec2 reset = centreOf(driver().findVisible("restBtn"));
    show();
    waitForPhoto();
    // Reading the sounds also empties the list, so the shutter sound does not count against the
    // taps below.
    soundsPlayed();
    engine::Rect replayBox = stageButton("agian")->boundingBox();
    // A point 3 below the top edge of the show button, since y grows upward. It must miss the
    // replay button, or the tap would leave the screen instead of testing the cover.
    engine::Vec2 showPlace(showBox.midX(), showBox.maxY() - 3);
    ASSERT_FALSE(replayBox.containsPoint(showPlace));

    for (engine::Vec2 where : {showPlace, home, reset}) driver().tap(where);
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_EQ(driver().screenName(), "DressGirl");
    EXPECT_EQ(showTrees(), 1);
    EXPECT_EQ(store().getInt("imageNum", 0), 1);
    EXPECT_EQ(interstitials_, 0);
}

TEST_F(DressShowTest, ReplayShowsTheAdvertisementAndTheSelectionWithTheActivityDone) {
    // Keys 0 to 2 are set by hand, so isOK_3 at the end can come only from the show.
    for (int i = 0; i <= 2; ++i) store().setBool(("isOK_" + std::to_string(i)), true);
    startDressing();
    show();
    waitForPhoto();
    soundsPlayed();
    tapNode("agian");
    EXPECT_EQ(soundsPlayed().front(), "sound/btn.mp3");
    EXPECT_EQ(interstitials_, 1);
    EXPECT_EQ(driver().screenName(), "Select");
    EXPECT_TRUE(store().getBool("isOK_3", false));
}

TEST_F(DressShowTest, HomeAfterTheShowLeavesTheActivityDone) {
    startDressing();
    show();
    waitForPhoto();
    // The stage covers the home button, so the test replaces the screen directly.
    driver().startAt(HelloWorld::createScene());
    EXPECT_TRUE(store().getBool("isOK_3", false));
}

// Numbers count up across shows; the folder key is set by the first
// completed capture only; every completion sets the new-photo flag.
TEST_F(DressShowTest, ShowsAreNumberedAndKeyedAsThePhotoStoreSays) {
    startDressing();
    show();
    // imageNum holds the next free number: the first show takes 0, stores 1 and writes
    // screen0.png.
    EXPECT_EQ(store().getInt("imageNum", 0), 1) << "reserved before the capture";
    EXPECT_EQ(store().getString("theSavePath", ""), "");
    waitForPhoto();
    EXPECT_TRUE(photoExists(0));
    const std::string folder = engine::Files::instance().writableFolder();
    EXPECT_EQ(store().getString("theSavePath", ""), folder);
    EXPECT_TRUE(store().getBool("isHaveNew", false));

    // Cleared so that the second completion has to set the flag again.
    store().setBool("isHaveNew", false);
    store().setString("theSavePath", folder);
    replayAndDressAgain();
    show();
    waitForPhoto();
    EXPECT_TRUE(photoExists(1));
    EXPECT_EQ(store().getInt("imageNum", 0), 2);
    EXPECT_EQ(store().getString("theSavePath", ""), folder);
    EXPECT_TRUE(store().getBool("isHaveNew", false));
}

TEST_F(DressShowTest, TheFolderKeyIsNeverReplaced) {
    // Set before the activity starts and different from the writable folder, the value a first
    // capture would store.
    store().setString("theSavePath", "/kept/");
    startDressing();
    show();
    waitForPhoto();
    EXPECT_EQ(store().getString("theSavePath", ""), "/kept/");
}

// A capture that comes due while another is waiting is refused: no file,
// the number stays used, and the show completes as after a photo.
TEST_F(DressShowTest, ARefusedCaptureUsesItsNumberAndTheNextShowTakesTheNext) {
    startDressing();
    bool blockerDone = false;
    driver().press(centreOf(driver().findVisible("showBtn")));
    // Requested between press and release because the release starts the show: the show's own
    // capture then finds this one waiting. The callback writes to a local variable, so
    // waitForPhoto() must run before the test ends.
    engine::captureScreen([&blockerDone](bool, const std::string&) { blockerDone = true; }, "blocker.png");
    driver().release();
    EXPECT_TRUE(stageButton("agian")->isVisible()) << "the refusal reported back at once";
    EXPECT_TRUE(store().getBool("isHaveNew", false));
    EXPECT_EQ(store().getInt("imageNum", 0), 1);
    waitForPhoto();
    EXPECT_TRUE(blockerDone);
    EXPECT_FALSE(photoExists(0));

    replayAndDressAgain();
    show();
    waitForPhoto();
    // Number 0 is not handed out again after the refusal; the second show writes screen1.png.
    EXPECT_FALSE(photoExists(0));
    EXPECT_TRUE(photoExists(1));
    EXPECT_EQ(store().getInt("imageNum", 0), 2);
}

// The screen replaced while the photo is written: the late completion
// leaves the gone layer alone and still completes the photo store.
TEST_F(DressShowTest, ACompletionAfterTheLayerIsGoneStillCompletesTheStore) {
    startDressing();
    show();
    driver().startAt(HelloWorld::createScene());
    // The new screen takes over before waitForPhoto() runs. Waiting first would let the capture
    // report to a layer that still exists.
    driver().frames(2);
    ASSERT_EQ(driver().screenName(), "HelloWorld");
    waitForPhoto();
    EXPECT_TRUE(photoExists(0));
    EXPECT_EQ(store().getString("theSavePath", ""), engine::Files::instance().writableFolder());
    EXPECT_TRUE(store().getBool("isHaveNew", false));
    EXPECT_EQ(driver().screenName(), "HelloWorld");
}
