// The drawn frame as pixels and as PNG files: the capture of the next frame
// and savePng.
#include <SDL_image.h>

#include <filesystem>
#include <optional>

#include "engine/files.h"
#include "engine/testing.h"
#include "render_fixture.h"

namespace engine::render_test {
namespace {

class CaptureTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeQuadrantPng("quad.png", 40);
        writeSolidPng("white.png", 10, 10, kWhite);
    }
    // Something unmistakable: a quadrant picture off-centre over a translucent strip.
    void buildScene() {
        Scene* scene = freshScene();
        Sprite* sprite = Sprite::create("quad.png");
        sprite->setPosition(300, 400);
        // The red quarter's centre lies 10 left of and 10 above the sprite's centre. Turned 30
        // degrees clockwise, that offset becomes (-3.66, 13.66), so the point is near (296, 414),
        // where the capture test looks for red.
        sprite->setRotation(30);
        scene->addChild(sprite);
        Sprite* strip = Sprite::create("white.png");
        // Stretches the 10 x 10 picture to a strip 500 wide and 10 high.
        strip->setScaleX(50);
        strip->setOpacity(100);
        strip->setPosition(400, 100);
        scene->addChild(strip);
    }
};

TEST_F(CaptureTest, RequestedCaptureWritesTheNextFrameAsDrawn) {
    // The two sizes have different proportions, so the capture is checked with more than one fit
    // of the design to the output.
    for (auto [width, height] : {std::pair{1136, 640}, std::pair{800, 480}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        useOutput(width, height);
        buildScene();
        std::optional<std::pair<bool, std::string>> reported;
        captureScreen([&reported](bool ok, const std::string& path) { reported.emplace(ok, path); }, "shot.png");
        // The request alone reports nothing; a frame has to be drawn first.
        EXPECT_FALSE(reported);

        // The order matters: the frame supplies the pixels, waitIdle() lets the queue finish the
        // file, and runPending() runs the tasks left for this thread. After that the report must
        // have arrived.
        Director::instance().runFrame(1.0f / 60);
        CaptureQueue::instance().waitIdle();
        TaskQueue::instance().runPending();

        ASSERT_TRUE(reported);
        EXPECT_TRUE(reported->first);
        EXPECT_EQ(reported->second, Files::instance().writableFolder() + "shot.png");
        std::optional<CapturedPixels> written = loadPng(reported->second);
        ASSERT_TRUE(written) << IMG_GetError();
        // No other frame has been drawn since, so these are still the pixels that were captured.
        CapturedPixels drawn = renderer_->readPixels();
        EXPECT_EQ(written->width, width);
        EXPECT_EQ(written->height, height);
        EXPECT_TRUE(written->rgba == drawn.rgba) << "the PNG differs from the frame drawn";
        // The centre of the red quarter, turned 30 degrees about the sprite's centre.
        EXPECT_TRUE(colorNear(atDesign(*written, {296, 414}), kRed, 2)) << "the sprite is missing";
        // Otherwise the file of the first size could hide a missing one in the second round.
        std::filesystem::remove(reported->second);
    }
}

TEST_F(CaptureTest, FrameWithoutRequestWritesNothing) {
    useOutput(568, 320);
    buildScene();
    Director::instance().runFrame(1.0f / 60);
    CaptureQueue::instance().waitIdle();
    // With no request the queue must have taken no work from the frame.
    EXPECT_FALSE(CaptureQueue::instance().busy());
    EXPECT_FALSE(std::filesystem::exists(Files::instance().writableFolder() + "shot.png"));
}

TEST_F(CaptureTest, SavePngWritesWhatReadPixelsReturns) {
    useOutput(568, 320);
    buildScene();
    // Draws the scene directly, without the director's frame, since savePng() needs just the
    // finished picture.
    renderer_->renderFrame(Director::instance().runningScene());
    std::string path = assetRoot_ + "/saved.png";
    ASSERT_TRUE(renderer_->savePng(path));
    std::optional<CapturedPixels> written = loadPng(path);
    ASSERT_TRUE(written);
    CapturedPixels drawn = renderer_->readPixels();
    EXPECT_EQ(written->width, drawn.width);
    EXPECT_EQ(written->height, drawn.height);
    EXPECT_TRUE(written->rgba == drawn.rgba);
}

TEST_F(CaptureTest, SavePngIntoAMissingFolderFailsAndSaysWhere) {
    useOutput(568, 320);
    buildScene();
    renderer_->renderFrame(Director::instance().runningScene());
    // Starts after the drawing, so the lines counted are from savePng().
    engine::testing::LogCapture log;
    std::string path = assetRoot_ + "/no/such/folder/saved.png";
    EXPECT_FALSE(renderer_->savePng(path));
    // No file may appear, which also means that the missing folders are not created along the way.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_GE(log.count(path), 1);
}

}  // namespace
}  // namespace engine::render_test
