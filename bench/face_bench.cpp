// The face washing screen on the real assets, headless through the test
// driver: a frame of a rubbing stage while the finger moves, and the switch
// from the selection screen to the washing screen.
#include <string>

#include "engine/store.h"
#include "face/clean_face.h"
#include "game_harness.h"
#include "shell/select.h"

namespace {

using namespace engine;
using bench::GameRun;
using bench::SlowestFrame;

// The main menu with the room done, so the selection screen offers activity 1.
bool toMenuWithRoomDone(GameRun& game) {
    if (!game.launchToMenu()) return false;
    GameRun::markDone(1);
    return true;
}

bool toFace(GameRun& game) {
    if (!toMenuWithRoomDone(game) || !game.tap("play") || !game.tap("1")) return false;
    game.driver().frames(1);
    return game.driver().screenName() == "CleanFace";
}

// Each move runs one frame: the sponge follows the finger, the face layer
// looks for a spot under it, the bar shows the share, the bubbles float.
// The two points lie on the face between the spots, so the stage never ends.
void BM_Frame_FaceWhileRubbing(benchmark::State& state) {
    GameRun game("face");
    SlowestFrame slowest;
    if (!toFace(game) || !game.tap("xl")) return state.SkipWithError("the first rubbing stage did not start");
    game.driver().press(Vec2(568, 470));
    bool up = false;
    for (auto _ : state) {
        up = !up;
        slowest.time([&] { game.driver().move(up ? Vec2(568, 470) : Vec2(500, 120)); });
    }
    game.driver().release();
    slowest.report(state);
}
BENCHMARK(BM_Frame_FaceWhileRubbing)->Unit(benchmark::kMillisecond);

// The switch from the selection screen's button 1 to the washing screen
// (arguments: see forgetBeforeSwitch).
void BM_Switch_SelectionToFace(benchmark::State& state) {
    GameRun game("switch-face");
    if (!toMenuWithRoomDone(game)) return state.SkipWithError("the main menu did not show");
    bench::timeSwitchFromSelection(state, game, "1", "CleanFace", CleanFace::screenNames());
}
BENCHMARK(BM_Switch_SelectionToFace)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
