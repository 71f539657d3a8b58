// The room tidying screen on the real assets, headless through the test
// driver: a frame of the room, a frame of the open bag while an item is
// dragged, and the switch from the selection screen to the room.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/files.h"
#include "engine/testing.h"
#include "shell/app_delegate.h"
#include "shell/select.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr double kIntroSeconds = 6.0;

// One driver on the game's own assets with a fresh data folder, launched to
// the selection screen; the application object lives as long as the driver.
class Game {
public:
    explicit Game(const std::string& name)
        : dataDir_(fs::temp_directory_path() / ("zevrali-bench-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        driver_ = std::make_unique<testing::Driver>(testing::DriverOptions{ZEVRALI_SOURCE_DIR, dataDir_.string()});
        driver_->launch();
        driver_->wait(kIntroSeconds + 0.2);
        tap("play");
    }
    ~Game() {
        driver_.reset();
        fs::remove_all(dataDir_);
    }
    testing::Driver& driver() { return *driver_; }

    bool tap(const std::string& path) {
        Node* node = driver_->findVisible(path);
        if (node) driver_->tap(testing::Driver::worldCentre(node));
        return node != nullptr;
    }
    bool toRoom() {
        if (driver_->screenName() != "Select" || !tap("0")) return false;
        driver_->frames(1);
        return driver_->screenName() == "SoftRoom";
    }

private:
    fs::path dataDir_;
    AppDelegate app_;
    std::unique_ptr<testing::Driver> driver_;
};

// The slowest frame seen, next to the mean that the benchmark reports.
class SlowestFrame {
public:
    template <class Frame>
    void time(Frame frame) {
        auto start = std::chrono::steady_clock::now();
        frame();
        slowest_ = std::max(slowest_, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    void report(benchmark::State& state) const { state.counters["slowest_ms"] = slowest_; }

private:
    double slowest_ = 0;
};

void BM_Frame_Room(benchmark::State& state) {
    Game game("room");
    SlowestFrame slowest;
    if (!game.toRoom()) return state.SkipWithError("the room did not show");
    for (auto _ : state) slowest.time([&] { game.driver().frames(1); });
    slowest.report(state);
}
BENCHMARK(BM_Frame_Room)->Unit(benchmark::kMillisecond);

// Each move runs one frame with the dragged picture under the finger.
void BM_Frame_BagWhileDragging(benchmark::State& state) {
    Game game("bag");
    SlowestFrame slowest;
    if (!game.toRoom() || !game.tap("bao")) return state.SkipWithError("the bag did not open");
    Node* item = game.driver().findVisible("x0");
    if (!item) return state.SkipWithError("the bag has no item x0");
    game.driver().press(testing::Driver::worldCentre(item));
    bool right = false;
    for (auto _ : state) {
        right = !right;
        slowest.time([&] { game.driver().move(right ? Vec2(900, 500) : Vec2(300, 150)); });
    }
    game.driver().release();
    slowest.report(state);
}
BENCHMARK(BM_Frame_BagWhileDragging)->Unit(benchmark::kMillisecond);

// The release on the selection screen's button 0 builds the room; the frame
// after it puts the room on screen and draws it. With argument 1 the texture
// cache forgets every picture first, as on the first visit of the room.
void BM_Switch_SelectionToRoom(benchmark::State& state) {
    Game game("switch-room");
    SlowestFrame slowest;
    testing::Driver& driver = game.driver();
    for (auto _ : state) {
        state.PauseTiming();
        Director::getInstance()->replaceScene(Select::createScene());
        driver.frames(1);
        Node* button = driver.findVisible("0");
        if (!button) {
            state.ResumeTiming();
            return state.SkipWithError("the selection screen has no button 0");
        }
        driver.press(testing::Driver::worldCentre(button));
        if (state.range(0) == 1) TextureCache::instance().removeAllTextures();
        state.ResumeTiming();
        slowest.time([&] { driver.release(); });
    }
    if (driver.screenName() != "SoftRoom") state.SkipWithError("the room did not show");
    slowest.report(state);
}
BENCHMARK(BM_Switch_SelectionToRoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
