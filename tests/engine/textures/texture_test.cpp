/*
 * Follows a picture from its file to decoded pixels and on to a renderer's copy. The tests write
 * PNGs under the fixture's root, request them through the shared texture cache and compare pixel
 * copies with the pattern that pixelAt gives. Since surfaces here come in different byte orders,
 * rgbaAt brings them to one form before comparing. Failure cases read the captured log, and the
 * last test draws through a software renderer, whose texture copies must be released before it is
 * destroyed.
 */
#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "files_fixture.h"

namespace engine::testing_files {
namespace {

// The pixel as 0xRRGGBBAA, whatever the surface's format.
uint32_t rgbaAt(SDL_Surface* surface, int x, int y) {
    // Rows are stepped by pitch, the row length in bytes, which may exceed width * 4 through
    // padding. The x * 4 step makes this valid only for 32-bit surfaces.
    const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    Uint32 pixel;
    // Copying the bytes avoids reading a Uint32 through a byte pointer, which could break
    // alignment and aliasing rules.
    std::memcpy(&pixel, p, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
    // The casts come before the shifts because a Uint8 is promoted to signed int, and a red of 128
    // or more shifted by 24 would overflow it.
    return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | a;
}

TEST_F(FilesTest, LoadsAPngIntoTheRenderersByteOrderAndCachesItByFullPath) {
    Files::instance().addSearchPath("res");
    writePng(root_ / "assets/res/image/pic.png", 5, 3);

    Texture* texture = TextureCache::instance().request({.pictures = {"image/pic.png"}}).first();
    ASSERT_NE(texture, nullptr) << allLogs();
    EXPECT_EQ(texture->width(), 5);
    EXPECT_EQ(texture->height(), 3);
    // The stored path is the full one, not the name requested; the test uses it below as a second
    // way to ask for the same picture.
    EXPECT_EQ(texture->path(), (root_ / "assets/res/image/pic.png").string());
    SDL_Surface* pixels = texture->copyPixels();
    ASSERT_NE(pixels, nullptr);
    // Checked before the pixel loop, since rgbaAt needs four bytes per pixel.
    ASSERT_EQ(pixels->format->format, SDL_PIXELFORMAT_BGRA32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(rgbaAt(pixels, x, y), pixelAt(x, y)) << x << "," << y;
    // The surface from copyPixels belongs to the caller, so each test that takes one frees it.
    SDL_FreeSurface(pixels);

    // The short name, the full path and a plain lookup must all lead to the same object; a second
    // load would give another pointer.
    EXPECT_EQ(TextureCache::instance().request({.pictures = {"image/pic.png"}}).first(), texture);
    EXPECT_EQ(TextureCache::instance().request({.pictures = {texture->path()}}).first(), texture);
    EXPECT_EQ(TextureCache::instance().cached("image/pic.png"), texture);
    EXPECT_EQ(errorCount(), 0) << allLogs();

    TextureCache::instance().removeAll();
    EXPECT_EQ(TextureCache::instance().cached("image/pic.png"), nullptr);
}

// Removing one picture frees it once no node shows it any more; the others stay cached.
TEST_F(FilesTest, RemovingOnePictureLeavesTheOthersAndFreesItWhenUnused) {
    writePng(root_ / "assets/a.png", 4, 4);
    writePng(root_ / "assets/b.png", 4, 4);
    // Only compares addresses with the list of live textures and never dereferences the argument,
    // so it can be asked about a texture that is already destroyed.
    auto isLive = [](const Texture* texture) {
        std::vector<const Texture*> live = Texture::live();
        return std::find(live.begin(), live.end(), texture) != live.end();
    };
    TextureCache& cache = TextureCache::instance();
    Texture* a = cache.request({.pictures = {"a.png"}}).first();
    Texture* b = cache.request({.pictures = {"b.png"}}).first();
    ASSERT_TRUE(a && b) << allLogs();
    // Stands in for a node showing the picture: b now has an owner besides the cache, while a has
    // none.
    RefPtr<Texture> shown(b);

    // One picture is removed by short name and the other by full path, so both spellings must find
    // their entry. The third name was never requested and must change nothing.
    cache.remove("a.png");
    cache.remove((root_ / "assets/b.png").string());
    cache.remove("never-loaded.png");
    EXPECT_EQ(cache.cached("a.png"), nullptr);
    EXPECT_EQ(cache.cached("b.png"), nullptr);
    EXPECT_FALSE(isLive(a));
    EXPECT_TRUE(isLive(b)) << "a picture still shown stays alive";
    // Drops the last reference, which is what finally destroys b.
    shown = nullptr;
    EXPECT_FALSE(isLive(b));
}

TEST_F(FilesTest, PictureWithoutAlphaIsConvertedToOpaqueRgba) {
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(rgb, nullptr);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 10, 20, 30));
    ASSERT_EQ(IMG_SavePNG(rgb, (root_ / "assets/rgb.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(rgb);

    Texture* texture = TextureCache::instance().request({.pictures = {"rgb.png"}}).first();
    ASSERT_NE(texture, nullptr) << allLogs();
    SDL_Surface* pixels = texture->copyPixels();
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(pixels->format->format, SDL_PIXELFORMAT_BGRA32);
    // The fill colour 10, 20, 30 is 0x0a, 0x14, 0x1e, and the missing alpha must come out as 0xff.
    EXPECT_EQ(rgbaAt(pixels, 1, 1), 0x0a141effu);
    SDL_FreeSurface(pixels);
}

TEST_F(FilesTest, MissingOrBrokenPictureLogsOneLineNamingTheFile) {
    writePng(root_ / "assets/good.png", 16, 16);
    const std::string png = readFile(root_ / "assets/good.png");
    writeFile(root_ / "assets/garbage.png", "this is not a picture at all, just bytes");
    writeFile(root_ / "assets/empty.png", "");
    // Half of a valid PNG: the header is intact, so the failure shows up only while the image data
    // is being decoded.
    writeFile(root_ / "assets/truncated.png", png.substr(0, png.size() / 2));
    for (const std::string name : {"garbage.png", "empty.png", "truncated.png", "nothere.png", "../good.png"}) {
        logs_.clear();
        EXPECT_EQ(TextureCache::instance().request({.pictures = {name}}).first(), nullptr) << name;
        ASSERT_EQ(errorCount(), 1) << name << "\n" << allLogs();
        // Searches for the last path component only, so "../good.png" is looked for as "good.png".
        // For a name without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the
        // whole name.
        EXPECT_NE(logs_[0].text.find(name.substr(name.rfind('/') + 1)), std::string::npos) << logs_[0].text;
        EXPECT_EQ(TextureCache::instance().cached(name), nullptr);
    }
    // Each is logged once per run, however often it is asked for.
    logs_.clear();
    // Ten requests without a new line: clearing logs_ empties the captured text but not the
    // engine's memory of what it has reported.
    for (int use = 0; use < 5; ++use)
        for (const std::string name : {"garbage.png", "nothere.png"}) TextureCache::instance().request({.pictures = {name}}).first();
    EXPECT_EQ(errorCount(), 0) << allLogs();
    // Failures are not remembered: once the file is fixed it loads.
    fs::copy_file(root_ / "assets/good.png", root_ / "assets/garbage.png", fs::copy_options::overwrite_existing);
    // No cache entry is removed beforehand, so a cached failure would show up here as a null
    // texture.
    EXPECT_NE(TextureCache::instance().request({.pictures = {"garbage.png"}}).first(), nullptr);
}

TEST_F(FilesTest, UploadsOncePerRendererAndDropsCopiesWhenTheRendererGoes) {
    writePng(root_ / "assets/pic.png", 4, 4);
    Texture* texture = TextureCache::instance().request({.pictures = {"pic.png"}}).first();
    ASSERT_NE(texture, nullptr);

    // The target's byte order differs from the texture's BGRA, which rgbaAt evens out when the two
    // are compared.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_Texture* gpu = texture->gpuTexture(renderer);
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(texture->gpuTexture(renderer), gpu);
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(gpu, &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);

    // With opaque black underneath, a blended channel is simply source * alpha / 255; a channel of
    // 200 at alpha 128 gives about 100.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, gpu, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    // Blended over black: each channel is scaled by the picture's alpha.
    const uint32_t drawn = rgbaAt(target, 2, 1);
    const uint32_t source = pixelAt(2, 1);
    const int alpha = int(source & 255);
    // At full alpha the comparison would also pass without any blending, so the sample pixel has
    // to be translucent.
    ASSERT_LT(alpha, 255);
    // The shifts pick red, green and blue out of 0xRRGGBBAA. The tolerance of 2 allows for
    // rounding in the blend.
    for (int shift : {24, 16, 8})
        EXPECT_NEAR(int((drawn >> shift) & 255), int((source >> shift) & 255) * alpha / 255, 2) << shift;

    // Must come before the renderer is destroyed, because SDL destroys a renderer's textures along
    // with it and the pointer held by the texture would dangle. The target surface goes last, as
    // the software renderer draws into it.
    Texture::releaseGpuTextures(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    // The texture must not touch the destroyed renderer's copy.
    TextureCache::instance().removeAll();
}

}  // namespace
}  // namespace engine::testing_files
