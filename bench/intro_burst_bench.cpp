// The intro's burst: its frames while the eighty paper pieces are in flight
// (2.15 s to 3.3 s after the start), ms per frame, drawn by the software
// renderer offscreen (output 0) and, where a display exists (SDL_VIDEODRIVER
// other than dummy), in a window through the GPU's renderer (output 1) and
// through the software renderer into the window's own pixels (output 2).
// Next to them the same pictures drawn by plain SDL_Renderer calls (one
// textured quad each, blended, after a clear): what a program without an
// engine would spend on the same frames, offscreen and in a window through
// the GPU's renderer; BM_IntroBurst_SoftwareWindowCpu compares the engine
// with it like for like in a window through the software renderer.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/render.h"
#include "engine/testing.h"
#include "shell/game.h"

namespace {

using namespace engine;

constexpr int kFirstBurstFrame = 129;  // 2.15 s
constexpr int kLastBurstFrame = 198;   // 3.3 s

bool hasDisplay() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string(driver) != "dummy" && std::string(driver) != "offscreen";
}

enum OutputKind { kOffscreen, kWindowGpu, kWindowSoftware };

// Where frames are drawn: an offscreen software surface, or a window.
class Output {
public:
    explicit Output(OutputKind kind) {
        if (kind == kOffscreen) return;
        window_ = SDL_CreateWindow("intro burst", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1136, 640,
                                   SDL_WINDOW_SHOWN);
        if (window_)
            renderer_ = SdlRenderer::forWindow(window_, kind == kWindowGpu ? WindowDrawing::Gpu : WindowDrawing::Software);
    }
    ~Output() {
        renderer_.reset();
        if (window_) SDL_DestroyWindow(window_);
    }
    SdlRenderer* renderer() const { return renderer_.get(); }

private:
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

// The game from its launch, on its own data folder.
class IntroRun {
public:
    explicit IntroRun(SdlRenderer* renderer)
        : dataDir_(std::filesystem::temp_directory_path() / ("zevrali-burst-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dataDir_);
        testing::DriverOptions options;
        options.assetRoot = ZEVRALI_SOURCE_DIR;
        options.dataDir = dataDir_.string();
        options.renderer = renderer;
        driver_ = std::make_unique<testing::Driver>(options);
    }
    ~IntroRun() {
        driver_.reset();
        std::filesystem::remove_all(dataDir_);
    }
    // A fresh intro, advanced to the first frame of the burst. The pieces
    // take their sizes, tints and paths from rand(): seeded alike, every
    // burst is the one the plain program draws.
    void restart() {
        std::srand(1);
        Director::instance().reset();
        Director::instance().setView(View::create("Zevrali", Rect(0, 0, 1136, 640)));
        Director::instance().setFrameRenderer(driver_->renderer());
        driver_->launch();
        driver_->frames(kFirstBurstFrame);
    }
    testing::Driver& driver() { return *driver_; }

private:
    std::filesystem::path dataDir_;
    ::Game app_;
    std::unique_ptr<testing::Driver> driver_;
};

void timeBurstFrames(benchmark::State& state, IntroRun& run) {
    int frame = kLastBurstFrame;
    for (auto _ : state) {
        if (frame == kLastBurstFrame) {
            state.PauseTiming();
            run.restart();
            frame = kFirstBurstFrame;
            state.ResumeTiming();
        }
        run.driver().frames(1);
        ++frame;
    }
}

void BM_IntroBurst_Engine(benchmark::State& state) {
    auto kind = OutputKind(state.range(0));
    bool window = kind != kOffscreen;
    if (window && !hasDisplay()) return state.SkipWithError("no display");
    Output output(kind);
    if (window && !output.renderer()) return state.SkipWithError("no window renderer");
    IntroRun run(output.renderer());
    timeBurstFrames(state, run);
}
BENCHMARK(BM_IntroBurst_Engine)->ArgName("output")->Arg(kOffscreen)->Arg(kWindowGpu)->Arg(kWindowSoftware)->Unit(benchmark::kMillisecond)->Iterations(690);

// One drawn quad of a frame, as the engine handed it to the renderer.
struct Quad {
    std::string picture;
    Rect source;
    Vec2 corners[4];
    Color tint;
    float alpha;
};

// Records the draws of a frame instead of making them.
class Recorder : public Canvas {
public:
    std::vector<Quad> quads;
    void drawTexture(Texture* texture, const Rect& source, const Vec2 corners[4], Color tint, float alpha) override {
        Quad q{texture->path(), source, {}, tint, alpha};
        for (int i = 0; i < 4; ++i) q.corners[i] = corners[i];
        quads.push_back(q);
    }
    void fillQuad(const Vec2*, Color, float) override {}
};

std::vector<Quad> recordFrame(Scene* scene) {
    Recorder recorder;
    std::map<Node*, std::pair<Affine, float>> placed;
    for (Node* node : drawOrder(scene, true)) {
        std::vector<Node*> chain;
        for (Node* n = node; n; n = n == scene ? nullptr : n->parent()) chain.push_back(n);
        Affine world;
        float alpha = 1;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            world = it == chain.rbegin() ? (*it)->drawTransformToParent() : world.concat((*it)->drawTransformToParent());
            alpha *= (*it)->opacity() / 255.0f;
        }
        node->draw(recorder, world, alpha);
    }
    return recorder.quads;
}

// As a program without an engine draws a sprite: a copy, turned and
// mirrored as needed, or two triangles when the quad is skewed.
void drawPlain(SDL_Renderer* renderer, SDL_Texture* texture, const Quad& q) {
    SDL_FPoint c[4];
    for (int i = 0; i < 4; ++i) c[i] = {q.corners[i].x, 640 - q.corners[i].y};
    float ax = c[1].x - c[0].x, ay = c[1].y - c[0].y, ux = c[2].x - c[0].x, uy = c[2].y - c[0].y;
    float w = std::hypot(ax, ay), h = std::hypot(ux, uy);
    if (w < 0.5f || h < 0.5f) return;
    SDL_SetTextureColorMod(texture, q.tint.r, q.tint.g, q.tint.b);
    SDL_SetTextureAlphaMod(texture, Uint8(q.alpha * 255));
    SDL_Rect source{int(q.source.minX()), int(q.source.minY()), int(q.source.size.width), int(q.source.size.height)};
    if (std::fabs(ax * ux + ay * uy) < 1e-3f * w * h) {
        bool mirrored = ax * uy - ay * ux > 0;
        double angle = std::atan2(mirrored ? -ay : ay, mirrored ? -ax : ax) * 180 / M_PI;
        SDL_FRect dest{(c[0].x + c[3].x) / 2 - w / 2, (c[0].y + c[3].y) / 2 - h / 2, w, h};
        SDL_RenderCopyExF(renderer, texture, &source, &dest, angle, nullptr,
                          mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    float u0 = q.source.minX() / tw, u1 = q.source.maxX() / tw, v0 = q.source.minY() / th, v1 = q.source.maxY() / th;
    const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {c[i], {q.tint.r, q.tint.g, q.tint.b, Uint8(q.alpha * 255)}, uv[i]};
    const int indices[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
}

// Whether every pixel of `surface` has full alpha (none without an alpha channel).
bool isOpaque(SDL_Surface* surface) {
    if (!surface->format->Amask) return true;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    bool opaque = true;
    for (int y = 0; y < rgba->h && opaque; ++y) {
        const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        for (int x = 0; x < rgba->w && opaque; ++x) opaque = row[x * 4 + 3] == 255;
    }
    SDL_FreeSurface(rgba);
    return opaque;
}

// The quads of every burst frame, as the engine hands them to its renderer.
std::vector<std::vector<Quad>> recordBurst() {
    std::vector<std::vector<Quad>> frames;
    IntroRun run(nullptr);
    run.restart();
    for (int f = kFirstBurstFrame; f < kLastBurstFrame; ++f) {
        run.driver().frames(1);
        frames.push_back(recordFrame(Director::instance().runningScene()));
    }
    return frames;
}

// Each picture the burst draws, loaded as a program without an engine loads
// it: SDL blends a texture whose pixels have alpha. `copyOpaque`: pictures
// whose every pixel has full alpha are copied instead, as the engine does.
std::map<std::string, SDL_Texture*> loadBurstPictures(SDL_Renderer* renderer,
                                                      const std::vector<std::vector<Quad>>& frames,
                                                      bool copyOpaque = false) {
    std::map<std::string, SDL_Texture*> textures;
    for (const auto& frame : frames)
        for (const Quad& q : frame) {
            if (textures.count(q.picture)) continue;
            SDL_Surface* surface = IMG_Load(q.picture.c_str());
            SDL_Texture* t = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
            if (t && !copyOpaque) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            if (t && copyOpaque) SDL_SetTextureBlendMode(t, isOpaque(surface) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(surface);
            textures[q.picture] = t;
        }
    return textures;
}

void drawPlainFrame(SDL_Renderer* renderer, std::map<std::string, SDL_Texture*>& textures,
                    const std::vector<Quad>& frame) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const Quad& q : frame) drawPlain(renderer, textures[q.picture], q);
    SDL_RenderPresent(renderer);
}

void BM_IntroBurst_PlainSdl(benchmark::State& state) {
    bool window = state.range(0) == 1;
    if (window && !hasDisplay()) return state.SkipWithError("no display");
    std::vector<std::vector<Quad>> frames = recordBurst();
    SDL_Window* sdlWindow = nullptr;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (window) {
        sdlWindow = SDL_CreateWindow("plain SDL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1136, 640, 0);
        renderer = sdlWindow ? SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    } else {
        target = SDL_CreateRGBSurfaceWithFormat(0, 1136, 640, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
    }
    if (!renderer) return state.SkipWithError("no renderer");
    std::map<std::string, SDL_Texture*> textures = loadBurstPictures(renderer, frames);
    size_t next = 0;
    for (auto _ : state) {
        drawPlainFrame(renderer, textures, frames[next]);
        next = (next + 1) % frames.size();
    }
    for (auto& [name, t] : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
    if (sdlWindow) SDL_DestroyWindow(sdlWindow);
}
BENCHMARK(BM_IntroBurst_PlainSdl)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(690);

// Like for like in a window of the same size, both through SDL's software
// renderer into the window's own pixels, both paced at 60 frames a second,
// both measured as this process's CPU time (every thread) per presented
// frame (cpu_ms_per_frame): way 0 the engine playing the intro's burst
// (its game logic included), way 1 the plain program drawing the burst's
// quads as SDL loads the pictures (every picture with alpha blended), way 2
// the same with the pictures of full alpha copied, as the engine does.
// thread_cpu_ms_per_frame is the drawing thread's alone (the engine's game
// thread), without the workers, whose share varies from run to run.
double cpuMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs `frame` once per iteration at 60 frames a second; the iteration's
// time is the frame's wall time, its process CPU time is summed. `prepare`
// runs before each frame, untimed.
template <class Prepare, class Frame>
void pacedFrames(benchmark::State& state, Prepare prepare, Frame frame) {
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::microseconds(16667);
    auto due = Clock::now();
    double processMs = 0, threadMs = 0;
    for (auto _ : state) {
        prepare();
        auto start = Clock::now();
        double processStart = cpuMs(CLOCK_PROCESS_CPUTIME_ID), threadStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        frame();
        processMs += cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart;
        threadMs += cpuMs(CLOCK_THREAD_CPUTIME_ID) - threadStart;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        due += interval;
        if (due > Clock::now()) std::this_thread::sleep_until(due);
        else due = Clock::now();
    }
    state.counters["cpu_ms_per_frame"] = benchmark::Counter(processMs, benchmark::Counter::kAvgIterations);
    state.counters["thread_cpu_ms_per_frame"] = benchmark::Counter(threadMs, benchmark::Counter::kAvgIterations);
}

void BM_IntroBurst_SoftwareWindowCpu(benchmark::State& state) {
    static const char* const kWays[] = {"engine", "plain SDL, pictures with alpha blended",
                                        "plain SDL, pictures of full alpha copied"};
    const int way = int(state.range(0));
    state.SetLabel(kWays[way]);
    if (!hasDisplay()) return state.SkipWithError("no display");
    if (way == 0) {
        Output output(kWindowSoftware);
        if (!output.renderer()) return state.SkipWithError("no window renderer");
        IntroRun run(output.renderer());
        int frame = kLastBurstFrame;
        pacedFrames(
            state,
            [&] {
                if (frame < kLastBurstFrame) return;
                run.restart();
                frame = kFirstBurstFrame;
            },
            [&] {
                run.driver().frames(1);
                ++frame;
            });
        return;
    }
    std::vector<std::vector<Quad>> frames = recordBurst();
    // Into the window's own pixels, as the engine's software window draws:
    // else SDL shows them through a GL texture of its own (llvmpipe here).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("plain SDL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1136, 640, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        if (window) SDL_DestroyWindow(window);
        return state.SkipWithError("no software renderer for the window");
    }
    std::map<std::string, SDL_Texture*> textures = loadBurstPictures(renderer, frames, way == 2);
    size_t next = 0;
    pacedFrames(state, [] {}, [&] {
        drawPlainFrame(renderer, textures, frames[next]);
        next = (next + 1) % frames.size();
    });
    for (auto& [name, t] : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_IntroBurst_SoftwareWindowCpu)
    ->ArgName("way")
    ->DenseRange(0, 2)
    ->Iterations(690)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
