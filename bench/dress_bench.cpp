// The dress-up screen on the real assets, headless through the test driver:
// a frame of the wardrobe, a frame of the show with its ten shines, and the
// game thread's share of a photo (the frame that reads the pixels for the
// capture against a frame without one).
#include "dressup/dress_girl.h"
#include "game_harness.h"

namespace {

using namespace engine;
using bench::GameRun;
using bench::SlowestFrame;

bool toWardrobe(GameRun& game) {
    if (!game.launchToMenu()) return false;
    game.driver().startAt(DressGirl::createScene());
    return game.driver().screenName() == "DressGirl";
}

// On the stage, with the show's own photo written and reported.
bool toShow(GameRun& game) {
    if (!toWardrobe(game) || !game.tap("tf/2") || !game.tap("yf/0") || !game.tap("showBtn")) return false;
    CaptureQueue::instance().waitIdle();
    game.driver().frames(2);
    return game.driver().findVisible("agian") != nullptr;
}

void BM_Frame_Wardrobe(benchmark::State& state) {
    GameRun game("wardrobe");
    SlowestFrame slowest;
    if (!toWardrobe(game)) return state.SkipWithError("the wardrobe did not show");
    for (auto _ : state) slowest.time([&] { game.driver().frames(1); });
    slowest.report(state);
}
BENCHMARK(BM_Frame_Wardrobe)->Unit(benchmark::kMillisecond);

void BM_Frame_ShowWithShines(benchmark::State& state) {
    GameRun game("show");
    SlowestFrame slowest;
    if (!toShow(game)) return state.SkipWithError("the show did not open");
    for (auto _ : state) slowest.time([&] { game.driver().frames(1); });
    slowest.report(state);
}
BENCHMARK(BM_Frame_ShowWithShines)->Unit(benchmark::kMillisecond);

// Each iteration times a frame of the show that takes a photo; the PNG is
// written on the worker, outside the timing. The counter capture_share_ms is
// that frame's mean minus the mean of plain frames of the same show.
void BM_Capture_GameThreadShare(benchmark::State& state) {
    GameRun game("capture");
    if (!toShow(game)) return state.SkipWithError("the show did not open");
    double plain = 0, withCapture = 0;
    int rounds = 0;
    auto timed = [&game] {
        auto start = std::chrono::steady_clock::now();
        game.driver().frames(1);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        state.PauseTiming();
        plain += timed();
        captureScreen(nullptr, "bench-capture.png");
        state.ResumeTiming();
        withCapture += timed();
        state.PauseTiming();
        CaptureQueue::instance().waitIdle();
        game.driver().frames(1);
        ++rounds;
        state.ResumeTiming();
    }
    if (rounds) state.counters["capture_share_ms"] = (withCapture - plain) / rounds;
}
BENCHMARK(BM_Capture_GameThreadShare)->Unit(benchmark::kMillisecond);

}  // namespace
