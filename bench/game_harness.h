// The real game on its own assets, headless through the test driver, for
// the game's benchmarks.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/files.h"
#include "engine/textures.h"
#include "engine/scenefile.h"
#include "engine/store.h"
#include "engine/testing.h"
#include "kit/keys.h"
#include "shell/game.h"
#include "shell/select.h"

namespace bench {

constexpr double kIntroSeconds = 6.0;

// One driver with a fresh data folder; the application object lives as long
// as the driver.
class GameRun {
public:
    explicit GameRun(const std::string& name)
        : dataDir_(std::filesystem::temp_directory_path() /
                   ("zevrali-bench-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine::testing::DriverOptions options;
        options.assetRoot = ZEVRALI_SOURCE_DIR;
        options.dataDir = dataDir_.string();
        options.frameTimer = [this](const engine::testing::FrameTime& frame) {
            framesSinceTaken_.wallMs += frame.wallMs;
            framesSinceTaken_.cpuMs += frame.cpuMs;
        };
        driver_ = std::make_unique<engine::testing::Driver>(options);
    }
    ~GameRun() {
        driver_.reset();
        std::filesystem::remove_all(dataDir_);
    }
    engine::testing::Driver& driver() { return *driver_; }

    // The time of the frames the driver ran since the last call, as the
    // driver's frame timer gives it: without the time spent waiting for
    // background work, which a real run does meanwhile on the workers.
    engine::testing::FrameTime takeFrameTime() { return std::exchange(framesSinceTaken_, {}); }

    bool launchTo(const std::string& screen, double seconds) {
        if (!driver_->launch()) return false;
        driver_->wait(seconds);
        return driver_->screenName() == screen;
    }

    // Through the intro to the main menu.
    bool launchToMenu() { return launchTo("HelloWorld", kIntroSeconds + 0.2); }

    // Activities 0 to count - 1 stored as done, as earlier plays leave them.
    static void markDone(int count) {
        for (int i = 0; i < count; ++i) engine::Store::instance().setBool(kit::keys::completion(i), true);
    }

    bool tap(const std::string& path) {
        engine::Node* node = driver_->findVisible(path);
        if (node) driver_->tap(engine::testing::Driver::worldCentre(node));
        return node != nullptr;
    }

    // Everything the previous launch left (scenes, listeners, decoded
    // pictures and sounds) dropped, as if the process had just started.
    void forgetEverything() {
        engine::testing::resetEngineState();
        engine::Files& files = engine::Files::instance();
        files.reset();
        files.setAssetRoot(ZEVRALI_SOURCE_DIR);
        files.setWritableFolder(dataDir_.string());
        auto* view = engine::View::create("Zevrali", engine::Rect(0, 0, 1136, 640));
        engine::Director::instance().setView(view);
    }

private:
    std::filesystem::path dataDir_;
    engine::testing::FrameTime framesSinceTaken_;
    ::Game app_;
    std::unique_ptr<engine::testing::Driver> driver_;
};

// The slowest frame seen, next to the mean that the benchmark reports.
// The game thread's own CPU time of that frame is reported beside it: work
// moved to other threads, or waiting for them, does not count there.
class SlowestFrame {
public:
    template <class Frame>
    void time(Frame frame) {
        auto start = std::chrono::steady_clock::now();
        double cpuStart = threadCpuMs();
        frame();
        auto spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
        add({spent.count(), threadCpuMs() - cpuStart});
    }
    // A time measured elsewhere (the driver's frame timer).
    void add(const engine::testing::FrameTime& frame) {
        slowest_ = std::max(slowest_, frame.wallMs);
        slowestCpu_ = std::max(slowestCpu_, frame.cpuMs);
    }
    void report(benchmark::State& state) const {
        state.counters["slowest_ms"] = slowest_;
        state.counters["slowest_cpu_ms"] = slowestCpu_;
    }

private:
    static double threadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    double slowest_ = 0;
    double slowestCpu_ = 0;
};

// What a switch from the selection screen finds in the texture cache when
// the tap comes: argument 0, as played (the activity in turn got ready while
// the selection screen showed); 1, the activity's own pictures not ready yet
// (those the selection screen shows too stay); 2, no picture at all, the
// selection screen's neither.
inline void forgetBeforeSwitch(int64_t how, const kit::ScreenNames& activity) {
    engine::TextureCache& cache = engine::TextureCache::instance();
    if (how == 2) cache.removeAll();
    if (how != 1) return;
    std::vector<std::string> shown = engine::SceneLoader::pictureNames(Select::screenNames().scenes.front().file);
    std::vector<std::string> own;
    for (const kit::SceneNames& scene : activity.scenes)
        for (std::string& picture : engine::SceneLoader::pictureNames(scene.file)) own.push_back(std::move(picture));
    for (const std::string& file : activity.files)
        if (file.ends_with(".png")) own.push_back(file);
    for (const std::string& picture : own)
        if (std::find(shown.begin(), shown.end(), picture) == shown.end()) cache.remove(picture);
}

// Times the release on the selection screen's button `button`, which builds
// `screen`, and the frame after it, which puts it on screen and draws it.
// The selection screen is shown for half a second first, as a child looks
// at it before tapping (it gets the activity in turn ready meanwhile); the
// benchmark's argument says what is forgotten after the press.
inline void timeSwitchFromSelection(benchmark::State& state, GameRun& game, const std::string& button,
                                    const std::string& screen, const kit::ScreenNames& activity) {
    SlowestFrame slowest;
    engine::testing::Driver& driver = game.driver();
    for (auto _ : state) {
        state.PauseTiming();
        engine::Director::instance().replaceRunningScene(Select::createScene());
        driver.wait(0.5);
        engine::Node* node = driver.findVisible(button);
        if (!node) {
            state.ResumeTiming();
            return state.SkipWithError(("the selection screen has no button " + button).c_str());
        }
        driver.press(engine::testing::Driver::worldCentre(node));
        forgetBeforeSwitch(state.range(0), activity);
        state.ResumeTiming();
        slowest.time([&] { driver.release(); });
    }
    if (driver.screenName() != screen) state.SkipWithError((screen + " did not show").c_str());
    slowest.report(state);
}

}  // namespace bench
