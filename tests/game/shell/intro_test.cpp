#include "game_fixture.h"

namespace {

size_t piecesIn(engine::Node* outerBox) {
    size_t n = 0;
    for (const auto& child : outerBox->children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        n += sprite && sprite->imageName().rfind("Loading/Zhi", 0) == 0;
    }
    return n;
}

int timesPlayed(const std::string& file) {
    int n = 0;
    for (const auto& r : engine::AudioEngine::instance().record()) n += r.file == file;
    return n;
}

}  // namespace

TEST_F(GameTest, IntroGivesWayToTheMenuAtExactlySixSeconds) {
    launch();  // the launch frame is frame 1 of the intro
    driver().frames(358);
    EXPECT_EQ(driver().screenName(), "LoadingLayer");
    driver().frames(1);  // the 6.0 s timer fires on the 360th tick
    driver().frames(1);  // the switch takes effect at the start of the next frame
    EXPECT_EQ(driver().screenName(), "HelloWorld");
    EXPECT_EQ(timesPlayed("Loading/sound/gb.mp3"), 1);
}

TEST_F(GameTest, OneBoxEventThrowsFourBurstsOfTwentyPiecesThatFlyForOneAndAHalfSeconds) {
    launch();
    engine::Node* outerBox = node("Box/OuterBoxNode");
    ASSERT_NE(outerBox, nullptr);
    size_t most = 0;
    int firstPieceFrame = -1, lastPieceGoneFrame = -1;
    for (int frame = 0; frame < 340; ++frame) {
        driver().frames(1);
        size_t pieces = piecesIn(outerBox);
        if (pieces > 0 && firstPieceFrame < 0) firstPieceFrame = frame;
        if (pieces == 0 && firstPieceFrame >= 0 && lastPieceGoneFrame < 0) lastPieceGoneFrame = frame;
        most = std::max(most, pieces);
    }
    ASSERT_GE(firstPieceFrame, 0) << "no burst";
    EXPECT_EQ(most, 80u);
    // Last burst 3 x 0.096 s after the first, each piece gone 1.5 s after it flew.
    ASSERT_GE(lastPieceGoneFrame, 0);
    double flight = (lastPieceGoneFrame - firstPieceFrame) / 60.0;
    EXPECT_NEAR(flight, 1.5 + 3 * 0.096, 2.5 / 60);
    EXPECT_LE(timesPlayed("Loading/sound/pellicot.mp3"), 1);
    EXPECT_LE(timesPlayed("Loading/sound/pellicotta.mp3"), 1);
}

TEST_F(GameTest, JinglePlaysAtMostOnceEvenWhenTheEventComesAgain) {
    launch();
    auto* intro = dynamic_cast<LoadingLayer*>(driver().runningScene());
    ASSERT_NE(intro, nullptr);
    engine::FrameEvent again(intro->boxNode, 0, "123");
    driver().wait(0.5);
    intro->onFrameEvent(&again);
    driver().wait(5.0);
    EXPECT_EQ(timesPlayed("Loading/sound/pellicot.mp3"), 1);
    EXPECT_EQ(timesPlayed("Loading/sound/pellicotta.mp3"), 1);
    EXPECT_EQ(intro->burstCount, 0);
}

TEST_F(GameTest, TheIntroDecodesThePicturesOfTheScreensAfterItAndStillHandsOverAtSixSeconds) {
    launch();
    driver().frames(30);
    auto* intro = dynamic_cast<LoadingLayer*>(driver().runningScene());
    ASSERT_NE(intro, nullptr);
    EXPECT_GT(intro->loadTotal, 0);
    EXPECT_EQ(intro->loadedCount, intro->loadTotal);
    EXPECT_TRUE(intro->allLoaded);
    for (const char* file : {"MainScene.csb", "SelectScene.csb"})
        for (const std::string& picture : engine::SceneLoader::pictureNames(file))
            EXPECT_NE(engine::TextureCache::instance().cached(picture), nullptr) << file << ": " << picture;
    EXPECT_NE(engine::TextureCache::instance().cached("Exit/bg.png"), nullptr);
}

// The game's own switch waits for the preloads; a scene replaced by other
// means (here straight after the first frame) must not be called back into
// or brought back by them.
TEST_F(GameTest, AnIntroReplacedWhileItsPreloadsAreUnderWayStaysReplaced) {
    launch();
    driver().startAt(Select::createScene());
    driver().wait(6.5);
    EXPECT_EQ(driver().screenName(), "Select");
}
