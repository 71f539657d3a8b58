// The room tidying screen on the real assets, headless through the test
// driver: a frame of the room, a frame of the open bag while an item is
// dragged, and the switch from the selection screen to the room.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/base.h"
#include "engine/testing.h"
#include "shell/app_delegate.h"
#include "shell/select.h"

namespace {

using engine::testing::Driver;

// A launched game on a fresh data folder, up to the selection screen.
class Game {
public:
    Game() : dataDir_(std::filesystem::temp_directory_path() / ("zevrali-room-bench-" + std::to_string(::getpid()))) {
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine::testing::DriverOptions options;
        options.assetRoot = ZEVRALI_SOURCE_DIR;
        options.dataDir = dataDir_.string() + "/";
        driver_ = std::make_unique<Driver>(options);
        app_ = std::make_unique<AppDelegate>();
        driver_->launch();
        driver_->wait(6.1);
        tap("play");
    }
    ~Game() {
        driver_.reset();
        app_.reset();
        std::filesystem::remove_all(dataDir_);
        engine::setLogSink(nullptr);
    }

    Driver& driver() { return *driver_; }
    bool tap(const std::string& path) {
        engine::Node* node = driver_->findVisible(path);
        if (node) driver_->tap(Driver::worldCentre(node));
        return node != nullptr;
    }
    bool toRoom() { return tap("0") && (driver_->frames(1), driver_->screenName() == "SoftRoom"); }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<Driver> driver_;
    std::unique_ptr<AppDelegate> app_;
};

void BM_RoomFrame(benchmark::State& state) {
    Game game;
    if (!game.toRoom()) return state.SkipWithError("the room did not open");
    for (auto _ : state) game.driver().frames(1);
}
BENCHMARK(BM_RoomFrame)->Unit(benchmark::kMillisecond);

void BM_BagFrameWhileDragging(benchmark::State& state) {
    Game game;
    if (!game.toRoom() || !game.tap("bao")) return state.SkipWithError("the bag did not open");
    engine::Node* item = game.driver().findVisible("x0");
    if (!item) return state.SkipWithError("no item x0 in the bag");
    game.driver().press(Driver::worldCentre(item));
    bool out = false;
    // Each move runs one frame with the picture under the finger.
    for (auto _ : state) {
        out = !out;
        game.driver().move(out ? engine::Vec2(900, 500) : engine::Vec2(300, 150));
    }
    game.driver().release();
}
BENCHMARK(BM_BagFrameWhileDragging)->Unit(benchmark::kMillisecond);

// The release on the selection screen's button builds the room; the frame
// after it puts the room on screen and draws it.
void BM_SelectToRoom(benchmark::State& state) {
    Game game;
    Driver& driver = game.driver();
    for (auto _ : state) {
        state.PauseTiming();
        engine::Director::getInstance()->replaceScene(Select::createScene());
        driver.frames(1);
        engine::Node* button = driver.findVisible("0");
        if (!button) {
            state.ResumeTiming();
            return state.SkipWithError("no button 0 on the selection screen");
        }
        driver.press(Driver::worldCentre(button));
        state.ResumeTiming();
        driver.release();
    }
    if (driver.screenName() != "SoftRoom") state.SkipWithError("the switch did not reach the room");
}
BENCHMARK(BM_SelectToRoom)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
