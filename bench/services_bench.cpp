// The engine services the game waits for on its thread: decoding a
// full-screen picture, and the game thread's share of a screen capture (the
// PNG encoding runs on the worker). The store has a benchmark of its own.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/files.h"
#include "engine/capture.h"
#include "engine/textures.h"
#include "engine/render.h"
#include "engine/scene.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr int kWidth = 1136;
constexpr int kHeight = 640;

// A folder of its own for one benchmark, removed afterwards.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path_(fs::temp_directory_path() / ("zevrali-bench-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string root() const { return path_.string(); }

private:
    fs::path path_;
};

// Pictures are found by name through the file utilities, here in `folder`.
class AssetsIn {
public:
    explicit AssetsIn(const TempFolder& folder) {
        Files::instance().reset();
        Files::instance().setAssetRoot(folder.root());
    }
    ~AssetsIn() { Files::instance().reset(); }
};

// Flat colour bands with soft edges and a few shapes, like the game's art,
// so the PNG compresses about as well as a real background does.
CapturedPixels fullScreenArt() {
    CapturedPixels pixels{kWidth, kHeight, std::vector<uint8_t>(size_t(kWidth) * kHeight * 4)};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &pixels.rgba[(size_t(y) * kWidth + x) * 4];
            int band = (y + (x * x) / 4000) / 80;
            int dx = x - 568, dy = y - 320;
            bool disc = dx * dx + dy * dy < 150 * 150;
            p[0] = static_cast<uint8_t>(disc ? 250 : 90 + band * 20);
            p[1] = static_cast<uint8_t>(disc ? 120 : 160 + (band % 3) * 25);
            p[2] = static_cast<uint8_t>(disc ? 100 : 230 - band * 10 + (x / 50) % 2);
            p[3] = 255;
        }
    }
    return pixels;
}

void BM_Picture_Decode1136x640(benchmark::State& state) {
    TempFolder folder("decode");
    const std::string path = folder.file("bg.png");
    if (!writePngAtomically(fullScreenArt(), path)) return state.SkipWithError("cannot write the picture");
    AssetsIn assets(folder);
    TextureCache& cache = TextureCache::instance();
    cache.removeAll();
    for (auto _ : state) {
        Texture* texture = cache.request({.pictures = {"bg.png"}}).first();
        if (!texture) return state.SkipWithError("cannot decode the picture");
        benchmark::DoNotOptimize(texture->width());
        state.PauseTiming();
        cache.removeAll();
        AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
    state.counters["png_bytes"] = static_cast<double>(fs::file_size(path));
}
BENCHMARK(BM_Picture_Decode1136x640)->Unit(benchmark::kMillisecond);

// A full-screen background and a dozen sprites drawn by the software renderer.
RefPtr<Scene> screenToCapture(const std::string& picture) {
    Scene* scene = Scene::create();
    Sprite* background = Sprite::create(picture);
    background->setAnchorPoint({0, 0});
    scene->addChild(background);
    for (int i = 0; i < 12; ++i) {
        Sprite* item = Sprite::create(picture);
        item->setScale(0.15f);
        item->setPosition(static_cast<float>(80 + i * 85), static_cast<float>(120 + (i % 3) * 150));
        scene->addChild(item);
    }
    return scene;
}

struct CaptureSetup {
    TempFolder folder{"capture"};
    AssetsIn assets{folder};
    std::unique_ptr<SdlRenderer> renderer;
    RefPtr<Scene> scene;
    bool ready = false;

    CaptureSetup() {
        if (!writePngAtomically(fullScreenArt(), folder.file("bg.png"))) return;
        renderer = SdlRenderer::offscreen(kWidth, kHeight);
        if (!renderer) return;
        scene = screenToCapture("bg.png");
        auto* background = dynamic_cast<Sprite*>(scene->children().front().get());
        if (!background || !background->texture()) return;
        renderer->renderFrame(scene.get());
        ready = true;
    }
    ~CaptureSetup() {
        CaptureQueue::instance().waitIdle();
        TaskQueue::instance().runPending();
        scene.reset();
        AutoreleasePool::instance().drain();
        renderer.reset();
        TextureCache::instance().removeAll();
    }
};

void BM_Frame_DrawOnly1136x640(benchmark::State& state) {
    CaptureSetup setup;
    if (!setup.ready) return state.SkipWithError("cannot set up the renderer");
    for (auto _ : state) setup.renderer->renderFrame(setup.scene.get());
}
BENCHMARK(BM_Frame_DrawOnly1136x640)->Unit(benchmark::kMillisecond);

// The part of a capture frame that a plain frame does not have.
void BM_Capture_ReadPixels1136x640(benchmark::State& state) {
    CaptureSetup setup;
    if (!setup.ready) return state.SkipWithError("cannot set up the renderer");
    for (auto _ : state) benchmark::DoNotOptimize(setup.renderer->readPixels().rgba.data());
}
BENCHMARK(BM_Capture_ReadPixels1136x640)->Unit(benchmark::kMillisecond);

// From the request to the end of the frame that hands the pixels over; the
// worker's encoding and the completion callback are left out of the time.
void BM_Capture_GameThreadShare(benchmark::State& state) {
    CaptureSetup setup;
    if (!setup.ready) return state.SkipWithError("cannot set up the renderer");
    const std::string path = setup.folder.file("screen1.png");
    int written = 0;
    for (auto _ : state) {
        CaptureQueue::instance().request([&written](bool ok, const std::string&) { written += ok; }, path);
        setup.renderer->renderFrame(setup.scene.get());
        state.PauseTiming();
        CaptureQueue::instance().waitIdle();
        TaskQueue::instance().runPending();
        state.ResumeTiming();
    }
    if (written != static_cast<int>(state.iterations())) state.SkipWithError("a capture was not written");
}
BENCHMARK(BM_Capture_GameThreadShare)->Unit(benchmark::kMillisecond);

}  // namespace
