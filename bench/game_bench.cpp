// The real game, headless, through the test driver: the launch to its first
// drawn frame, one frame (update and software drawing) of each screen, and
// the switch from one screen to the next.
#include "game_harness.h"
#include "shell/hello_world.h"
#include "shell/select.h"

namespace {

using namespace engine;
using bench::GameRun;
using bench::kIntroSeconds;
using bench::SlowestFrame;

void BM_Launch_ToFirstDrawnFrame(benchmark::State& state) {
    GameRun game("launch");
    SlowestFrame slowest;
    for (auto _ : state) {
        state.PauseTiming();
        game.forgetEverything();
        state.ResumeTiming();
        slowest.time([&] {
            game.driver().launch();
            game.driver().frames(1);
        });
    }
    if (game.driver().screenName() != "LoadingLayer") state.SkipWithError("the intro did not start");
    slowest.report(state);
}
BENCHMARK(BM_Launch_ToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

// Every frame of the intro's first 5.5 seconds, paper bursts included; the
// intro starts over before it would give way to the menu.
void BM_Frame_Intro(benchmark::State& state) {
    GameRun game("intro");
    SlowestFrame slowest;
    const unsigned long framesPerIntro = static_cast<unsigned long>((kIntroSeconds - 0.5) * 60);
    unsigned long shown = 0;
    if (!game.launchTo("LoadingLayer", 0)) return state.SkipWithError("the intro did not start");
    for (auto _ : state) {
        slowest.time([&] { game.driver().frames(1); });
        if (++shown == framesPerIntro) {
            state.PauseTiming();
            Director::instance().reset();
            game.driver().launch();
            shown = 0;
            state.ResumeTiming();
        }
    }
    slowest.report(state);
}
BENCHMARK(BM_Frame_Intro)->Unit(benchmark::kMillisecond)->Iterations(3 * 330);

void BM_Frame_MainMenu(benchmark::State& state) {
    GameRun game("menu");
    SlowestFrame slowest;
    if (!game.launchToMenu()) return state.SkipWithError("the main menu did not show");
    for (auto _ : state) slowest.time([&] { game.driver().frames(1); });
    slowest.report(state);
}
BENCHMARK(BM_Frame_MainMenu)->Unit(benchmark::kMillisecond);

void BM_Frame_Selection(benchmark::State& state) {
    GameRun game("select");
    SlowestFrame slowest;
    if (!game.launchToMenu()) return state.SkipWithError("the main menu did not show");
    Director::instance().replaceRunningScene(Select::createScene());
    game.driver().frames(1);
    if (game.driver().screenName() != "Select") return state.SkipWithError("the selection screen did not show");
    for (auto _ : state) slowest.time([&] { game.driver().frames(1); });
    slowest.report(state);
}
BENCHMARK(BM_Frame_Selection)->Unit(benchmark::kMillisecond);

void BM_Frame_ExitPromptOpen(benchmark::State& state) {
    GameRun game("exit");
    SlowestFrame slowest;
    if (!game.launchToMenu()) return state.SkipWithError("the main menu did not show");
    game.driver().keyBack();
    if (game.driver().findAll("exit").empty() || !Director::instance().isPaused())
        return state.SkipWithError("the exit prompt did not open");
    for (auto _ : state) slowest.time([&] { game.driver().frames(1); });
    slowest.report(state);
}
BENCHMARK(BM_Frame_ExitPromptOpen)->Unit(benchmark::kMillisecond);

// From `From` to `To`: the scene factory, the replacement and the first
// frame of the new screen. `From` is shown again between the timed switches.
// With argument 1 the texture cache forgets every picture first, as on the
// first visit of a screen, so the new screen's pictures are decoded in the
// switch.
template <class From, class To>
void switchScreens(benchmark::State& state, const std::string& toName) {
    GameRun game("switch-" + toName);
    SlowestFrame slowest;
    if (!game.launchToMenu()) return state.SkipWithError("the main menu did not show");
    Director& director = Director::instance();
    for (auto _ : state) {
        state.PauseTiming();
        director.replaceRunningScene(From::createScene());
        game.driver().frames(1);
        if (state.range(0) == 1) TextureCache::instance().removeAll();
        state.ResumeTiming();
        slowest.time([&] {
            director.replaceRunningScene(To::createScene());
            game.driver().frames(1);
        });
    }
    if (game.driver().screenName() != toName) state.SkipWithError("the new screen did not show");
    slowest.report(state);
}

void BM_Switch_SelectionToMainMenu(benchmark::State& state) { switchScreens<Select, HelloWorld>(state, "HelloWorld"); }
BENCHMARK(BM_Switch_SelectionToMainMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Switch_MainMenuToSelection(benchmark::State& state) { switchScreens<HelloWorld, Select>(state, "Select"); }
BENCHMARK(BM_Switch_MainMenuToSelection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
