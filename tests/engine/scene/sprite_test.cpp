// Sprites with real pictures: size, replacement by file, sheet frames and
// what they hand the canvas.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "scene_fixture.h"
#include "engine/capture.h"
#include "engine/files.h"

using namespace engine;

namespace {

// What one drawTexture call received. The source is in picture pixels, and the corners go
// bottom-left, bottom-right, top-left, top-right.
struct DrawCall {
    Texture* texture;
    Rect source;
    Vec2 corners[4];
    Color tint;
    float alpha;
};

// Stands in for a real canvas and keeps every texture call in order, so a test can check what a
// sprite hands over without drawing anything.
class RecordingCanvas : public Canvas {
public:
    void drawTexture(Texture* texture, const Rect& sourcePixels, const Vec2 corners[4], Color tint,
                     float alpha) override {
        // The corners arrive as a pointer to the caller's array, so they are copied one by one to
        // stay readable after the call.
        DrawCall call{texture, sourcePixels, {corners[0], corners[1], corners[2], corners[3]}, tint, alpha};
        calls.push_back(call);
    }
    void fillQuad(const Vec2*, Color, float) override { ++fills; }
    std::vector<DrawCall> calls;
    int fills = 0;
};

class SceneSpriteTest : public scenetest::DirectorTest {
protected:
    // Runs once before the first test of the suite. The pictures all differ in size, so a test can
    // tell by the size alone which one a sprite took.
    static void SetUpTestSuite() {
        dir() = std::filesystem::path(ZEVRALI_BINARY_DIR) / "scene_sprite_test";
        std::filesystem::create_directories(dir());
        writePicture("wide.png", 30, 20);
        writePicture("tall.png", 8, 40);
        writePicture("sheet.png", 64, 32);
        // Each test runs in a process of its own, side by side with the
        // others: the sheet is written under a name of this process's and
        // renamed into place, so that no test reads it half written.
        const std::filesystem::path partial = dir() / ("sheet.plist." + std::to_string(::getpid()));
        // The stream is a temporary, so the file is closed at the end of this statement, before
        // the rename. The frame starts at (16, 4) and measures 10 by 12; a start away from zero
        // shows whether the offset reaches the canvas.
        std::ofstream(partial) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key>
  <dict>
    <key>star.png</key>
    <dict><key>frame</key><string>{{16,4},{10,12}}</string></dict>
  </dict>
</dict></plist>
)";
        std::filesystem::rename(partial, dir() / "sheet.plist");
    }
    void SetUp() override {
        DirectorTest::SetUp();
        Files::instance().reset();
        Files::instance().setAssetRoot(dir().string());
        // Collects errors only. The sink captures this fixture, so it must be removed before the
        // fixture is destroyed.
        setLogSink([this](LogLevel level, const std::string&, const std::string& text) {
            if (level == LogLevel::Error) errors.push_back(text);
        });
    }
    void TearDown() override {
        // Detached first, so nothing logged by the clearing below reaches this fixture. The caches
        // and Files are shared by the whole process and would otherwise carry pictures and the
        // asset root into a later test.
        setLogSink(nullptr);
        SpriteFrameCache::instance().removeAll();
        TextureCache::instance().removeAll();
        Files::instance().reset();
        DirectorTest::TearDown();
    }

    // A static inside a function, so the static helpers can share the folder. It is empty until
    // SetUpTestSuite fills it.
    static std::filesystem::path& dir() {
        static std::filesystem::path d;
        return d;
    }
    static std::string path(const std::string& name) { return (dir() / name).string(); }
    static void writePicture(const std::string& name, int w, int h) {
        CapturedPixels pixels;
        pixels.width = w;
        pixels.height = h;
        // Four bytes per pixel, so the 30 by 20 picture needs 2400.
        pixels.rgba.assign(static_cast<size_t>(w * h * 4), 200);
        // A failed ASSERT returns from this helper only, which is why it returns void; the caller
        // goes on to the next picture.
        ASSERT_TRUE(writePngAtomically(pixels, path(name))) << name;
    }
    // Looks for a part of a line, so tests depend on the file or frame name and not on the wording
    // of the message.
    bool loggedAbout(const std::string& what) const {
        for (const std::string& line : errors)
            if (line.find(what) != std::string::npos) return true;
        return false;
    }

    std::string loggedErrors() const {
        std::string all;
        for (const std::string& line : errors) all += line + "\n";
        return all;
    }

    std::vector<std::string> errors;
};

TEST_F(SceneSpriteTest, SpriteTakesThePictureSizeAndDrawsItsQuadThroughTheTransform) {
    Sprite* sprite = Sprite::create("wide.png");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->texture(), nullptr) << loggedErrors();
    EXPECT_EQ(sprite->contentSize(), Size(30, 20));
    EXPECT_EQ(sprite->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->imageName(), "wide.png");
    EXPECT_EQ(sprite->typeName(), "Sprite");

    sprite->setPosition(100, 50);
    // Three different channel values, so a swapped pair would show in the tint.
    sprite->setColor({120, 130, 140});
    RecordingCanvas canvas;
    // The centre anchor puts half of 30 by 20 on each side of (100, 50): x from 85 to 115 and y
    // from 40 to 60. Nothing is turned, so exact comparison works. The alpha comes from the caller
    // and must pass through unchanged.
    sprite->draw(canvas, sprite->transformToParent(), 0.5f);
    ASSERT_EQ(canvas.calls.size(), 1u);
    const DrawCall& call = canvas.calls[0];
    EXPECT_EQ(call.texture, sprite->texture());
    EXPECT_EQ(call.source, Rect(0, 0, 30, 20));
    EXPECT_EQ(call.corners[0], Vec2(85, 40));
    EXPECT_EQ(call.corners[1], Vec2(115, 40));
    EXPECT_EQ(call.corners[2], Vec2(85, 60));
    EXPECT_EQ(call.corners[3], Vec2(115, 60));
    EXPECT_EQ(call.tint, (Color{120, 130, 140}));
    EXPECT_EQ(call.alpha, 0.5f);
}

TEST_F(SceneSpriteTest, MissingPictureGivesASpriteThatDrawsNothing) {
    Sprite* sprite = Sprite::create("absent.png");
    // A missing picture still gives a sprite, so callers get no null. It has no texture and zero
    // size, and draw must leave the canvas alone.
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), nullptr);
    EXPECT_EQ(sprite->contentSize(), Size(0, 0));
    EXPECT_TRUE(loggedAbout("absent.png")) << "the cache names the missing file";
    RecordingCanvas canvas;
    sprite->draw(canvas, Affine{}, 1);
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(SceneSpriteTest, ReplacingThePictureResizesAndAFailedReplacementKeepsTheOld) {
    Sprite* sprite = Sprite::create("wide.png");
    ASSERT_TRUE(sprite->setImage("tall.png"));
    EXPECT_EQ(sprite->contentSize(), Size(8, 40));
    EXPECT_EQ(sprite->imageName(), "tall.png");
    Texture* tall = sprite->texture();

    // The failed load reports false and must leave texture, size and name together as they were,
    // not half changed.
    EXPECT_FALSE(sprite->setImage("absent.png"));
    EXPECT_EQ(sprite->texture(), tall);
    EXPECT_EQ(sprite->contentSize(), Size(8, 40));
    EXPECT_EQ(sprite->imageName(), "tall.png");
}

TEST_F(SceneSpriteTest, SheetFrameDrawsItsPartOfThePicture) {
    // The sheet has to be known to the cache before a sprite can be made from a frame name.
    SpriteFrameCache::instance().addSheet("sheet.plist", "sheet.png");
    Sprite* sprite = Sprite::createWithFrame("star.png");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->texture(), nullptr);
    EXPECT_EQ(sprite->contentSize(), Size(10, 12));
    EXPECT_EQ(sprite->imageName(), "star.png");
    RecordingCanvas canvas;
    sprite->draw(canvas, Affine{}, 1);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].source, Rect(16, 4, 10, 12));
    // With an identity transform the quad is the frame itself, from (0, 0) to its size. The place
    // in the sheet shows only in the source rectangle.
    EXPECT_EQ(canvas.calls[0].corners[3], Vec2(10, 12));

    EXPECT_FALSE(sprite->setFrame("moon.png"));
    EXPECT_TRUE(loggedAbout("moon.png"));
    EXPECT_EQ(sprite->imageName(), "star.png");
}

TEST_F(SceneSpriteTest, SpriteKeepsItsPictureAliveAfterTheCacheLetsGo) {
    Sprite* sprite = Sprite::create("wide.png");
    // Keeps the sprite through the frame below, when the pool would otherwise destroy it.
    RefPtr<Sprite> keep(sprite);
    TextureCache::instance().removeAll();
    // Lets the pool drain as well, so that the sprite's own reference is what has to keep the
    // picture alive.
    frames(1);
    ASSERT_NE(sprite->texture(), nullptr);
    EXPECT_EQ(sprite->texture()->width(), 30);
}

}  // namespace
