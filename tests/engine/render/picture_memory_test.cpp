// One copy of each picture: uploaded to the drawing renderer when it is
// loaded, its own pixels then let go; still drawable after its renderer is
// replaced; released once a screen that drew it is left.
#include <SDL.h>

#include <algorithm>
#include <fstream>

#include "engine/scenefile.h"
#include "render_fixture.h"

namespace engine::render_test {
namespace {

// Compares addresses only and does not look inside the texture, so it may be asked about a pointer
// whose texture has already been destroyed.
bool isLive(const Texture* texture) {
    std::vector<const Texture*> live = Texture::live();
    return std::find(live.begin(), live.end(), texture) != live.end();
}

TEST_F(RenderTest, APictureLoadedWhileARendererDrawsIsUploadedAtOnceAndHeldOnce) {
    writeQuadrantPng("quads.png", 64);
    useOutput(1136, 640);
    Texture* texture = TextureCache::instance().request({.pictures = {"quads.png"}}).first();
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->holdsSurface());
    // The texture holds no surface at this point, so the copy has to be made without one. The
    // caller owns the copy and frees it below.
    SDL_Surface* pixels = texture->copyPixels();
    ASSERT_NE(pixels, nullptr);
    const auto* topLeft = static_cast<const uint8_t*>(pixels->pixels);
    EXPECT_EQ((Rgba{topLeft[2], topLeft[1], topLeft[0], topLeft[3]}), kRed);  // stored B, G, R, A
    SDL_FreeSurface(pixels);

    // Replaced renderers: each draws the same picture.
    for (int renderer = 0; renderer < 2; ++renderer) {
        // The first pass draws with the renderer the picture was loaded under. The useOutput at
        // the end of a pass puts another in its place, so the second pass shows that the picture
        // can still be drawn after the change.
        SCOPED_TRACE("renderer " + std::to_string(renderer));
        Scene* scene = freshScene();
        Sprite* sprite = Sprite::create("quads.png");
        sprite->setPosition({568, 320});
        scene->addChild(sprite);
        CapturedPixels frame = drawFrame();
        // The picture is 64 points wide and centred on (568, 320), so it reaches 32 points each
        // way and an offset of 16 falls in the middle of a quarter. Design y grows upwards, so +16
        // is in the top half.
        EXPECT_EQ(atDesign(frame, {568 - 16, 320 + 16}), kRed);
        EXPECT_EQ(atDesign(frame, {568 + 16, 320 - 16}), kWhite);
        useOutput(1136, 640);
    }
}

// This texture has no file behind it that could be decoded again, so its pixels have to be carried
// over when the renderer is replaced. The same scene and sprite are drawn before and after.
TEST_F(RenderTest, APictureMadeInMemoryOutlivesTheRendererThatDrewIt) {
    useOutput(200, 200);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
    RefPtr<Texture> texture(makeAutoreleased<Texture>(surface, "made in memory"));
    Scene* scene = freshScene();
    Sprite* sprite = Sprite::create();
    sprite->setTexture(texture.get(), Rect(0, 0, 8, 8));
    sprite->setScale(40);
    sprite->setPosition({568, 320});
    scene->addChild(sprite);
    EXPECT_EQ(atDesign(drawFrame(), {568, 320}), kBlue);
    useOutput(200, 200);
    // The scene is kept instead of being built anew, so the director is handed the fixture's
    // current renderer here, before the second drawing.
    Director::instance().setFrameRenderer(renderer_.get());
    EXPECT_EQ(atDesign(drawFrame(), {568, 320}), kBlue);
}

TEST_F(RenderTest, LeavingAScreenReleasesThePicturesOnlyItDrewAndKeepsThoseLoadedAhead) {
    for (const char* name : {"old.png", "kept.png", "new.png", "ahead.png"}) writeSolidPng(name, 16, 16, kGreen);
    useOutput(1136, 640);
    Scene* oldScreen = freshScene();
    for (const char* name : {"old.png", "kept.png"}) oldScreen->addChild(Sprite::create(name));
    Director::instance().runFrame(1.0f / 60);
    TextureCache& cache = TextureCache::instance();
    // This stays a plain pointer, since a RefPtr would keep the picture alive and its release
    // could not be seen. After the change of screen it serves only as an address for isLive.
    Texture* old = cache.cached("old.png");
    ASSERT_TRUE(old && old->wasDrawn());
    RefPtr<Texture> heldElsewhere(cache.cached("kept.png"));
    TextureCache::instance().request(
        {.pictures = {"ahead.png"}, .when = PictureRequest::When::Background, .keep = PictureRequest::Keep::Ahead});
    // The load has to be finished before the screen changes, so that ahead.png is already in the
    // cache, still undrawn, when the old screen's pictures are released.
    TextureCache::instance().waitForAsyncLoads();

    Scene* newScreen = Scene::create();
    newScreen->addChild(Sprite::create("new.png"));
    Director::instance().replaceRunningScene(newScreen);
    Director::instance().runFrame(1.0f / 60);

    EXPECT_FALSE(isLive(old));
    EXPECT_EQ(cache.cached("old.png"), nullptr);
    EXPECT_NE(cache.cached("kept.png"), nullptr) << "still held by something";
    EXPECT_NE(cache.cached("new.png"), nullptr) << "shown by the new screen";
    EXPECT_NE(cache.cached("ahead.png"), nullptr) << "loaded ahead, not drawn yet";
}

// Everything the loading worker and the game thread hand each other, done.
void finishBackgroundLoads() {
    // Running a task may start another load, and a finished load may queue another task, so the
    // two steps repeat until a pass finds no task to run.
    do TextureCache::instance().waitForAsyncLoads();
    while (TaskQueue::instance().runPending() > 0);
}

TEST_F(RenderTest, PicturesKeptAheadSurviveAScreenChangeUntilTheListNamesOthers) {
    for (const char* name : {"next.png", "named.png", "shown.png", "later.png"}) writeSolidPng(name, 16, 16, kGreen);
    std::ofstream(assetRoot_ + "/Next.csb") << R"({"format": "zevrali-scene", "version": 1,
        "root": {"type": "node", "children": [{"type": "sprite", "image": "next.png"}]}})";
    useOutput(1136, 640);
    TextureCache& cache = TextureCache::instance();
    // next.png is named only inside Next.csb, so the scene file has to be read to find it.
    // missing.png has no file and must not keep the others from loading.
    SceneLoader::keepAhead({"Next.csb"}, {"named.png", "shown.png", "missing.png"});
    finishBackgroundLoads();
    for (const char* name : {"next.png", "named.png", "shown.png"}) EXPECT_NE(cache.cached(name), nullptr) << name;

    // Drawn on one screen, then left: kept, since the list still names it.
    freshScene()->addChild(Sprite::create("shown.png"));
    Director::instance().runFrame(1.0f / 60);
    Director::instance().replaceRunningScene(Scene::create());
    Director::instance().runFrame(1.0f / 60);
    EXPECT_NE(cache.cached("shown.png"), nullptr);

    RefPtr<Texture> held(cache.cached("named.png"));
    // The new list takes the place of the old one. next.png and shown.png must go without a change
    // of screen or a drawn frame in between, while named.png stays because of the reference taken
    // above.
    SceneLoader::keepAhead({}, {"later.png"});
    finishBackgroundLoads();
    for (const char* name : {"next.png", "shown.png"}) EXPECT_EQ(cache.cached(name), nullptr) << name;
    EXPECT_NE(cache.cached("named.png"), nullptr) << "still held by something";
    EXPECT_NE(cache.cached("later.png"), nullptr);
}

TEST_F(RenderTest, APictureStillDecodingWhenTheListMovesOnIsNotKept) {
    for (const char* name : {"first.png", "second.png"}) writeSolidPng(name, 16, 16, kGreen);
    TextureCache& cache = TextureCache::instance();
    // Both requests are made before either is waited for. The second takes over the list, so
    // first.png must not be kept, even if its decoding ends afterwards.
    for (const char* name : {"first.png", "second.png"})
        cache.request({.pictures = {name},
                       .when = PictureRequest::When::Background,
                       .keep = PictureRequest::Keep::AheadInstead});
    finishBackgroundLoads();
    EXPECT_EQ(cache.cached("first.png"), nullptr);
    EXPECT_NE(cache.cached("second.png"), nullptr);
}

// The same screen all along: a picture kept only while shown goes with the
// first frame drawn after the last node let it go, unless it is kept ahead
// afterwards (the latest request decides); one kept for the screen stays
// until the screen changes.
TEST_F(RenderTest, PicturesKeptWhileShownGoOnceNoNodeShowsThem) {
    for (const char* name : {"shown.png", "was-ahead.png", "also-ahead.png", "for-screen.png"})
        writeSolidPng(name, 16, 16, kGreen);
    useOutput(1136, 640);
    using Keep = PictureRequest::Keep;
    TextureCache& cache = TextureCache::instance();
    Scene* scene = freshScene();
    cache.request({.pictures = {"was-ahead.png"}, .keep = Keep::Ahead});
    // The pointer returned is that of the first name, shown.png. The same request moves
    // was-ahead.png from Ahead to WhileShown; also-ahead.png goes the opposite way below, so both
    // orders are tried.
    Texture* shown = cache.request({.pictures = {"shown.png", "was-ahead.png"}, .keep = Keep::WhileShown}).first();
    cache.request({.pictures = {"also-ahead.png"}, .keep = Keep::WhileShown});
    cache.request({.pictures = {"also-ahead.png"}, .keep = Keep::Ahead});
    cache.request({.pictures = {"for-screen.png"}});
    Sprite* sprite = Sprite::create("shown.png");
    scene->addChild(sprite);
    for (int frame = 0; frame < 3; ++frame) Director::instance().runFrame(1.0f / 60);
    EXPECT_EQ(cache.cached("shown.png"), shown) << "held while a node shows it";

    sprite->removeFromParent();
    Director::instance().runFrame(1.0f / 60);
    EXPECT_EQ(cache.cached("shown.png"), nullptr);
    EXPECT_FALSE(isLive(shown));
    EXPECT_EQ(cache.cached("was-ahead.png"), nullptr) << "kept only while shown since";
    EXPECT_NE(cache.cached("also-ahead.png"), nullptr) << "kept ahead since";
    EXPECT_NE(cache.cached("for-screen.png"), nullptr) << "kept until the screen changes";
}

// Between the end of the load and the callback no node shows the picture, so the WhileShown rule
// alone would let it go. It has to stay until the callback has put it on the sprite.
TEST_F(RenderTest, APictureAskedForInTheBackgroundWhileShownIsHandedOverBeforeItCanGo) {
    writeSolidPng("later.png", 16, 16, kGreen);
    useOutput(1136, 640);
    Scene* scene = freshScene();
    Sprite* sprite = Sprite::create();
    scene->addChild(sprite);
    int calls = 0;
    // The callback refers to locals of this test, so it has to run before the test returns. The
    // wait and the frames below give it the chance, and the counter shows that it ran exactly
    // once.
    TextureCache::instance().request({.pictures = {"later.png"},
                                      .when = PictureRequest::When::Background,
                                      .keep = PictureRequest::Keep::WhileShown,
                                      .done = [&](Texture* texture) {
                                          ++calls;
                                          ASSERT_NE(texture, nullptr);
                                          sprite->setTexture(texture, Rect(0, 0, 16, 16));
                                      }});
    TextureCache::instance().waitForAsyncLoads();
    for (int frame = 0; frame < 2; ++frame) Director::instance().runFrame(1.0f / 60);
    EXPECT_EQ(calls, 1);
    Texture* later = TextureCache::instance().cached("later.png");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(sprite->texture(), later);

    // Now no node shows the picture, and the next frame must release it. This proves that the
    // handover did not leave a lasting reference behind.
    sprite->setTexture(nullptr, Rect());
    Director::instance().runFrame(1.0f / 60);
    EXPECT_EQ(TextureCache::instance().cached("later.png"), nullptr);
}

}  // namespace
}  // namespace engine::render_test
