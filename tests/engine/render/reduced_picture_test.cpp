// A picture decoded with fewer pixels than its own size (for a thumbnail):
// it keeps its own size for layout and scale, is drawn over the same area
// as the whole picture, and a load that needs every pixel gets them.
#include <SDL.h>

#include "case_names.h"
#include "engine/capture.h"
#include "engine/textures.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "render_fixture.h"

namespace engine::render_test {
namespace {

using test_support::PrintTo;

struct Reduction {
    const char* name;
    int width, height;   // the picture's own size
    PixelSize largest;   // asked for
    PixelSize held;      // pixels it holds
};

class ReducedSizes : public RenderTest, public ::testing::WithParamInterface<Reduction> {};

INSTANTIATE_TEST_SUITE_P(Cases, ReducedSizes,
                         ::testing::Values(Reduction{"BothAxes", 1136, 640, {192, 108}, {192, 108}},
                                           Reduction{"OneAxisLimited", 300, 100, {0, 50}, {300, 50}},
                                           Reduction{"NeverEnlarged", 100, 60, {192, 108}, {100, 60}},
                                           Reduction{"OnlyTheLargerAxis", 400, 50, {192, 108}, {192, 50}},
                                           Reduction{"NoLimit", 64, 32, {0, 0}, {64, 32}},
                                           Reduction{"DownToOnePixel", 37, 23, {1, 1}, {1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ReducedSizes, KeepTheirOwnSizeWithFewerPixels) {
    const Reduction& c = GetParam();
    writeSolidPng("pic.png", c.width, c.height, {40, 120, 200, 255});
    TextureCache::instance().request({.pictures = {"pic.png"}, .largest = c.largest, .logFailures = false});
    Texture* texture = TextureCache::instance().cached("pic.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), c.width);
    EXPECT_EQ(texture->height(), c.height);
    EXPECT_EQ((PixelSize{texture->pixelWidth(), texture->pixelHeight()}), c.held);
    EXPECT_EQ(texture->isReduced(), !(c.held == PixelSize{c.width, c.height}));
    EXPECT_TRUE(texture->isOpaque());

    Sprite* sprite = Sprite::create("pic.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), texture) << "a sprite takes the cached copy";
    EXPECT_EQ(sprite->contentSize(), Size(float(c.width), float(c.height)));
}

// Each pixel of the reduced copy is the mean of the block it covers, the
// colours weighted by alpha: a see-through pixel does not darken its block.
TEST_F(RenderTest, AReducedPixelIsTheMeanOfItsBlock) {
    writePng("blocks.png", 4, 2, [](int x, int y) {
        if (x < 2) return Rgba{200, 100, 0, 255};                     // a flat block
        if (y == 0) return Rgba{0, 0, 0, 0};                          // see-through black over
        return x == 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};  // red beside blue
    });
    TextureCache::instance().request({.pictures = {"blocks.png"}, .largest = {2, 1}, .logFailures = false});
    Texture* texture = TextureCache::instance().cached("blocks.png");
    ASSERT_NE(texture, nullptr);
    SDL_Surface* pixels = texture->copyPixels();
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(pixels->w, 2);
    ASSERT_EQ(pixels->h, 1);
    const auto* p = static_cast<const uint8_t*>(pixels->pixels);  // B, G, R, A
    EXPECT_EQ((Rgba{p[2], p[1], p[0], p[3]}), (Rgba{200, 100, 0, 255}));
    EXPECT_EQ((Rgba{p[6], p[5], p[4], p[7]}), (Rgba{128, 0, 128, 128}));
    SDL_FreeSurface(pixels);
    EXPECT_FALSE(texture->isOpaque());
}

// Drawn at the size a thumbnail is shown, the reduced copy covers exactly
// the area of the whole picture, with the same colours in each quarter.
TEST_F(RenderTest, AReducedPictureIsDrawnOverTheSameAreaAsTheWholeOne) {
    useOutput(1136, 640);
    writeQuadrantPng("whole.png", 400);
    writeQuadrantPng("reduced.png", 400);
    TextureCache::instance().request({.pictures = {"reduced.png"}, .largest = {100, 100}, .logFailures = false});
    ASSERT_TRUE(TextureCache::instance().cached("reduced.png")->isReduced());
    Scene* scene = runScene();
    Sprite* whole = Sprite::create("whole.png");
    Sprite* reduced = Sprite::create("reduced.png");
    for (auto [sprite, x] : {std::pair{whole, 300.0f}, std::pair{reduced, 800.0f}}) {
        sprite->setScale(0.25f);
        sprite->setPosition({x, 320});
        scene->addChild(sprite);
    }
    EXPECT_EQ(reduced->boundingBox().size, whole->boundingBox().size);
    CapturedPixels frame = drawFrame();
    // The frame is 800x480 for 1136x640 points: compare well inside each
    // quarter and just outside the picture.
    for (float dx : {-45.0f, -10.0f, 10.0f, 45.0f})
        for (float dy : {-45.0f, -10.0f, 10.0f, 45.0f}) {
            SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
            EXPECT_TRUE(colorNear(atDesign(frame, {800 + dx, 320 + dy}), atDesign(frame, {300 + dx, 320 + dy}), 0));
        }
    for (Vec2 outside : {Vec2(800 - 53, 320), Vec2(800 + 53, 320), Vec2(800, 320 - 53), Vec2(800, 320 + 53)})
        EXPECT_EQ(atDesign(frame, outside), kBlack);
}

// A load that needs every pixel replaces the reduced copy in the cache; the
// sprite that shows the reduced one keeps it.
TEST_F(RenderTest, AFullLoadReplacesTheReducedCopyInTheCache) {
    writeQuadrantPng("photo.png", 200);
    TextureCache& cache = TextureCache::instance();
    cache.request({.pictures = {"photo.png"}, .largest = {20, 20}, .logFailures = false});
    Sprite* thumbnail = Sprite::create("photo.png");
    ASSERT_NE(thumbnail, nullptr);
    RefPtr<Sprite> keep(thumbnail);
    Texture* reduced = thumbnail->texture();
    ASSERT_TRUE(reduced && reduced->isReduced());

    Sprite* enlarged = Sprite::create();
    ASSERT_TRUE(enlarged->setImage("photo.png", Detail::Full));
    Texture* full = enlarged->texture();
    ASSERT_NE(full, reduced);
    EXPECT_FALSE(full->isReduced());
    EXPECT_EQ(full->pixelWidth(), 200);
    EXPECT_EQ(cache.cached("photo.png"), full);
    EXPECT_EQ(thumbnail->texture(), reduced);
    EXPECT_EQ(enlarged->contentSize(), thumbnail->contentSize());

    // Preloading again with a limit leaves the whole picture as it is.
    cache.request({.pictures = {"photo.png"}, .largest = {20, 20}, .logFailures = false});
    EXPECT_EQ(cache.cached("photo.png"), full);
    EXPECT_EQ(cache.request({.pictures = {"photo.png"}, .detail = Detail::Full}).first(), full);
}

// The same for a load in the background (a photo read ahead for its
// enlargement): it arrives in place of a copy reduced to another limit, and
// a copy reduced to its own limit already is its answer.
TEST_F(RenderTest, AFullLoadInTheBackgroundReplacesACopyReducedToAnotherLimit) {
    writeQuadrantPng("photo.png", 200);
    TextureCache& cache = TextureCache::instance();
    cache.request({.pictures = {"photo.png"}, .largest = {20, 20}, .logFailures = false});
    RefPtr<Texture> reduced(cache.cached("photo.png"));
    ASSERT_TRUE(reduced && reduced->isReduced());
    auto loadFull = [&cache](PixelSize largest) {
        Texture* arrived = nullptr;
        cache.request({.pictures = {"photo.png"},
                       .largest = largest,
                       .detail = Detail::Full,
                       .when = PictureRequest::When::Background,
                       .done = [&arrived](Texture* texture) { arrived = texture; }});
        cache.waitForAsyncLoads();
        TaskQueue::instance().runPending();
        return arrived;
    };
    Texture* larger = loadFull({100, 100});
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(larger->pixelWidth(), 100);
    EXPECT_EQ(cache.cached("photo.png"), larger);
    EXPECT_EQ(reduced->pixelWidth(), 20) << "whoever holds the reduced copy keeps it";
    EXPECT_EQ(loadFull({100, 100}), larger) << "reduced to this very limit, the cached copy does";
}

}  // namespace
}  // namespace engine::render_test
