// The photo album over the main menu, on the real assets with photo files
// as shows leave them (a dress-up screenshot at the design size): opening it
// with a full page, turning a page, and the decoded pictures while paging
// through 100 photos.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "album/photo_store.h"
#include "engine/files.h"
#include "engine/capture.h"
#include "engine/textures.h"
#include "engine/store.h"
#include "game_harness.h"
#include "kit/keys.h"
#include "shell/hello_world.h"

namespace {

using namespace engine;
using bench::GameRun;
using bench::SlowestFrame;

// A photo as a show saves it: the dress-up screenshot of the docs (the
// girl on the stage), or a flat colour when it is missing.
CapturedPixels showPhoto() {
    CapturedPixels pixels;
    pixels.width = 1136;
    pixels.height = 640;
    pixels.rgba.assign(size_t(pixels.width) * pixels.height * 4, 255);
    SDL_Surface* loaded = IMG_Load(ZEVRALI_SOURCE_DIR "/docs/screenshots/dress-photo.png");
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rgba && rgba->w == pixels.width && rgba->h == pixels.height)
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(&pixels.rgba[size_t(y) * pixels.width * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                        size_t(pixels.width) * 4);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    return pixels;
}

// `count` photos as that many shows leave them, written as the capture
// writes them; each has its number in a corner, so no two files are alike.
void keepPhotos(int count) {
    std::string folder = Files::instance().writableFolder();
    CapturedPixels pixels = showPhoto();
    for (int n = 0; n < count; ++n) {
        for (int x = 0; x < 16; ++x) pixels.rgba[size_t(x) * 4] = uint8_t(n * 37 + x);
        writePngAtomically(pixels, folder + photos::fileName(n));
    }
    Store::instance().setInt(kit::keys::imageNum, count);
    Store::instance().setString(kit::keys::theSavePath, folder);
}

bool toMenuWithPhotos(GameRun& game, int count) {
    if (!game.driver().launch()) return false;
    keepPhotos(count);
    game.driver().startAt(HelloWorld::createScene());
    // As a player would: the menu shows a moment before "look" is pressed.
    game.driver().wait(0.5);
    return game.driver().screenName() == "HelloWorld";
}

// Bytes of the photos' pixels decoded anywhere in the process (thumbnails
// hold fewer pixels than their own size).
size_t photoBytes() {
    const std::string folder = Files::instance().writableFolder();
    size_t bytes = 0;
    for (const Texture* texture : Texture::live())
        if (texture->path().rfind(folder, 0) == 0)
            bytes += size_t(texture->pixelWidth()) * size_t(texture->pixelHeight()) * 4;
    return bytes;
}

// Presses `path`, then times the release and the frame after it, which
// draws what the release built, with the driver's frame timer: what the
// game thread spent on those two frames, not the driver's waits for the
// pictures decoded ahead in the background (a real run decodes them on the
// loading worker meanwhile). Adds them to `slowest` and gives their wall
// time as the iteration's; false (the benchmark skipped) when no such node
// is visible.
bool timeTapOn(benchmark::State& state, GameRun& game, const std::string& path, SlowestFrame& slowest,
               double& iterationMs) {
    testing::Driver& driver = game.driver();
    state.PauseTiming();
    Node* node = driver.findVisible(path);
    if (node) driver.press(testing::Driver::worldCentre(node));
    game.takeFrameTime();
    state.ResumeTiming();
    if (!node) {
        state.SkipWithError(("nothing visible at " + path).c_str());
        return false;
    }
    driver.release();
    driver.frames(1);
    testing::FrameTime turn = game.takeFrameTime();
    slowest.add(turn);
    iterationMs += turn.wallMs;
    return true;
}

// The release on "look" builds the album and shows its page; the frame
// after it draws the album. Argument 0: the page got ready on the menu, as
// when the menu has been shown a moment; 1: the page's photos forgotten at
// the press, so the release decodes them side by side.
void BM_Album_OpenWithAFullPage(benchmark::State& state) {
    GameRun game("album-open");
    SlowestFrame slowest;
    if (!toMenuWithPhotos(game, 8)) return state.SkipWithError("the main menu did not show");
    testing::Driver& driver = game.driver();
    for (auto _ : state) {
        if (state.range(0) == 1) {
            state.PauseTiming();
            for (int n = 0; n < 8; ++n) TextureCache::instance().remove(photos::path(n));
            state.ResumeTiming();
        }
        double ms = 0;
        if (!timeTapOn(state, game, "look", slowest, ms)) return;
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        if (!game.tap("PhotoLayer/back")) {
            state.ResumeTiming();
            return state.SkipWithError("the album did not open");
        }
        driver.frames(1);
        state.ResumeTiming();
    }
    slowest.report(state);
}
BENCHMARK(BM_Album_OpenWithAFullPage)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Right and left in turn between two full pages: each turn decodes a page.
void BM_Album_TurnAPage(benchmark::State& state) {
    GameRun game("album-turn");
    SlowestFrame slowest;
    if (!toMenuWithPhotos(game, 16) || !game.tap("look")) return state.SkipWithError("the album did not open");
    bool right = false;
    for (auto _ : state) {
        right = !right;
        double ms = 0;
        if (!timeTapOn(state, game, right ? "PhotoLayer/right" : "PhotoLayer/left", slowest, ms)) return;
        state.SetIterationTime(ms / 1000);
    }
    slowest.report(state);
}
BENCHMARK(BM_Album_TurnAPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// Paging right through every page of an album of 10, 100 and 1,000 photos,
// each turn (the release and the frame that draws it) timed; then back to the
// first page. The slowest turn should not grow with the number of photos.
void BM_Album_PageThrough(benchmark::State& state) {
    const int photoCount = int(state.range(0));
    GameRun game("album-pages-" + std::to_string(photoCount));
    SlowestFrame slowest;
    if (!toMenuWithPhotos(game, photoCount) || !game.tap("look")) return state.SkipWithError("the album did not open");
    const int pages = (photoCount + 7) / 8;
    for (auto _ : state) {
        double ms = 0;
        for (int page = 1; page < pages; ++page)
            if (!timeTapOn(state, game, "PhotoLayer/right", slowest, ms)) return;
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        for (int page = 1; page < pages; ++page) game.tap("PhotoLayer/left");
        state.ResumeTiming();
    }
    state.counters["turns"] = benchmark::Counter(double(pages - 1) * double(state.iterations()));
    slowest.report(state);
}
BENCHMARK(BM_Album_PageThrough)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A tap on a thumbnail: its photo decoded with every pixel and drawn over
// the whole screen; "out" between the taps lets it go again.
void BM_Album_EnlargeAPhoto(benchmark::State& state) {
    GameRun game("album-enlarge");
    SlowestFrame slowest;
    if (!toMenuWithPhotos(game, 8) || !game.tap("look")) return state.SkipWithError("the album did not open");
    int slot = 0;
    for (auto _ : state) {
        double ms = 0;
        if (!timeTapOn(state, game, "PhotoLayer/btn" + std::to_string(slot), slowest, ms)) return;
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        game.tap("PhotoLayer/out");
        // The next photo: the one just shown stays cached until the page is left.
        slot = (slot + 1) % 8;
        state.ResumeTiming();
    }
    slowest.report(state);
}
BENCHMARK(BM_Album_EnlargeAPhoto)->UseManualTime()->Unit(benchmark::kMillisecond);

// Pages through 100 photos end to end and closes the album: the most photo
// bytes decoded at any point, what one page of them takes, and what is left
// once the album is closed.
void BM_Album_MemoryPagingThrough100(benchmark::State& state) {
    GameRun game("album-memory");
    const int photos = 100;
    if (!toMenuWithPhotos(game, photos)) return state.SkipWithError("the main menu did not show");
    size_t peak = 0, afterClose = 0;
    for (auto _ : state) {
        if (!game.tap("look")) return state.SkipWithError("the album did not open");
        peak = std::max(peak, photoBytes());
        for (int page = 1; page * 8 < photos; ++page) {
            game.tap("PhotoLayer/right");
            peak = std::max(peak, photoBytes());
        }
        game.tap("PhotoLayer/back");
        game.driver().frames(1);
        afterClose = photoBytes();
    }
    const double mib = 1024.0 * 1024.0;
    state.counters["peak_photo_MiB"] = double(peak) / mib;
    // The bound: one page of photos at their own size.
    state.counters["one_page_MiB"] = 8.0 * 1136 * 640 * 4 / mib;
    state.counters["after_close_MiB"] = double(afterClose) / mib;
}
BENCHMARK(BM_Album_MemoryPagingThrough100)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
