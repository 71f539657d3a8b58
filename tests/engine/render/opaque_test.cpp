// Opaque pictures: copied instead of blended, and the frame's clear left out
// when one covers the whole output first. The pixels must be those of
// blending over a cleared frame in every case.
#include "render_fixture.h"

namespace engine::render_test {
namespace {

Sprite* backgroundOf(Scene* scene, const std::string& file) {
    Sprite* sprite = Sprite::create(file);
    EXPECT_NE(sprite, nullptr) << file;
    sprite->setAnchorPoint({0, 0});
    scene->addChild(sprite);
    return sprite;
}

TEST_F(RenderTest, WhetherAPictureIsOpaqueIsDecidedWhenItIsDecoded) {
    writeSolidPng("solid.png", 8, 8, kGreen);
    writePng("one-soft-pixel.png", 8, 8, [](int x, int y) { return x == 7 && y == 7 ? Rgba{0, 255, 0, 254} : kGreen; });
    writeSolidPng("clear.png", 8, 8, {0, 0, 0, 0});
    const struct {
        const char* file;
        bool opaque;
    } cases[] = {{"solid.png", true}, {"one-soft-pixel.png", false}, {"clear.png", false}};
    for (const auto& c : cases) {
        Texture* texture = TextureCache::instance().request({.pictures = {c.file}}).first();
        ASSERT_NE(texture, nullptr) << c.file;
        EXPECT_EQ(texture->isOpaque(), c.opaque) << c.file;
    }
}

struct CoverCase {
    const char* name;
    Rgba picture;
    uint8_t opacity;
    Size size;
    Rgba expectedInside;
};

// Each case draws a red frame first, then the case's background: red may
// never show through where the background does not hide it fully.
TEST_F(RenderTest, TheClearIsLeftOutOnlyWhenAnOpaquePictureCoversTheWholeOutput) {
    useOutput(1136, 640);
    writeSolidPng("red.png", 1136, 640, kRed);
    const CoverCase cases[] = {
        {"opaque, whole output", kBlue, 255, {1136, 640}, kBlue},
        {"opaque, at half opacity", kBlue, 128, {1136, 640}, {0, 0, 128, 255}},
        {"translucent picture", {0, 0, 255, 128}, 255, {1136, 640}, {0, 0, 128, 255}},
        {"opaque, a pixel short", kBlue, 255, {1135, 640}, kBlue},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeSolidPng(std::string(c.name) + ".png", int(c.size.width), int(c.size.height), c.picture);
        backgroundOf(freshScene(), "red.png");
        ASSERT_EQ(atDesign(drawFrame(), {568, 320}), kRed);

        Sprite* background = backgroundOf(freshScene(), std::string(c.name) + ".png");
        background->setOpacity(c.opacity);
        CapturedPixels frame = drawFrame();
        EXPECT_TRUE(colorNear(atDesign(frame, {568, 320}), c.expectedInside, 2));
        if (c.size.width < 1136) {
            EXPECT_EQ(pixelAt(frame, 1135, 320), kBlack);
        }
    }
}

TEST_F(RenderTest, AnOpaquePictureIsDrawnWithItsTintAndOverWhatIsBeneath) {
    useOutput(1136, 640);
    writeSolidPng("white.png", 100, 100, kWhite);
    writeSolidPng("green.png", 1136, 640, kGreen);
    Scene* scene = freshScene();
    backgroundOf(scene, "green.png");
    Sprite* tinted = Sprite::create("white.png");
    tinted->setPosition({300, 300});
    tinted->setColor({255, 128, 0});
    scene->addChild(tinted);
    CapturedPixels frame = drawFrame();
    EXPECT_TRUE(colorNear(atDesign(frame, {300, 300}), {255, 128, 0, 255}, 1));
    EXPECT_EQ(atDesign(frame, {100, 100}), kGreen);
}

}  // namespace
}  // namespace engine::render_test
