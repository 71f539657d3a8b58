// From a touch reaching the game to its sound effect starting, on the real
// assets headless through the test driver and SDL's dummy audio device: the
// press on a button (handled, and its frame run) until the effect has been
// handed to the mixer. What the device adds after that is the mixer's
// buffer (reported as mixer_buffer_ms) and the system's own.
#include <SDL_mixer.h>

#include "dressup/dress_girl.h"
#include "engine/audio.h"
#include "game_harness.h"
#include "kit/screen.h"

namespace {

using namespace engine;
using bench::GameRun;
using bench::SlowestFrame;

constexpr double kFrameMs = 1000.0 / 60.0;

// What the audio engine holds when the touch comes: argument 0, as played
// (the screen decoded its effects when it was built); 1, nothing decoded yet
// (the device open), as when an effect was decoded on its first touch.
void forgetEffectsIf(int64_t how) {
    if (how != 1) return;
    AudioEngine::shutDown();
    AudioEngine::instance().preloadMusic(kit::kMusicFile);  // opens the device
}

// The photo button's shutter sound, which starts as the touch begins.
void BM_TouchToEffect_Shutter(benchmark::State& state) {
    GameRun game("touch-sound");
    SlowestFrame slowest;
    testing::Driver& driver = game.driver();
    if (!game.launchToMenu()) return state.SkipWithError("the main menu did not show");
    AudioEngine::instance().setRecordLimit(testing::kSoundRecordLimit);
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        driver.startAt(DressGirl::createScene());
        Node* button = driver.findVisible("showBtn");
        if (!button) {
            state.ResumeTiming();
            return state.SkipWithError("the wardrobe has no photo button");
        }
        forgetEffectsIf(state.range(0));
        AudioEngine::instance().setRecordLimit(testing::kSoundRecordLimit);
        unsigned long before = AudioEngine::instance().soundsStarted();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        slowest.time([&] { driver.press(testing::Driver::worldCentre(button)); });
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        std::vector<SoundRecord> started = AudioEngine::instance().recordAfter(before);
        driver.cancel();
        state.ResumeTiming();
        if (started.empty() || started.front().file != "sound/ph.mp3") {
            return state.SkipWithError("the press did not start the shutter sound");
        }
    }
    slowest.report(state);
    state.counters["mean_frames"] = totalMs / double(state.iterations()) / kFrameMs;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0) {
        // Mix_OpenAudio's chunk size in the audio engine.
        state.counters["mixer_buffer_ms"] = 1024.0 * 1000.0 / frequency;
    }
}
BENCHMARK(BM_TouchToEffect_Shutter)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
