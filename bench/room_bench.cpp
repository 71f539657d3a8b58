// The room tidying screen on the real assets, headless through the test
// driver: a frame of the room, a frame of the open bag while an item is
// dragged, and the switch from the selection screen to the room.
#include "game_harness.h"
#include "room/soft_room.h"
#include "shell/select.h"

namespace {

using namespace engine;
using bench::GameRun;
using bench::SlowestFrame;

// On the selection screen, then into the room by its button 0.
bool toRoom(GameRun& game) {
    if (!game.launchToMenu() || !game.tap("play")) return false;
    if (game.driver().screenName() != "Select" || !game.tap("0")) return false;
    game.driver().frames(1);
    return game.driver().screenName() == "SoftRoom";
}

void BM_Frame_Room(benchmark::State& state) {
    GameRun game("room");
    SlowestFrame slowest;
    if (!toRoom(game)) return state.SkipWithError("the room did not show");
    for (auto _ : state) slowest.time([&] { game.driver().frames(1); });
    slowest.report(state);
}
BENCHMARK(BM_Frame_Room)->Unit(benchmark::kMillisecond);

// Each move runs one frame with the dragged picture under the finger.
void BM_Frame_BagWhileDragging(benchmark::State& state) {
    GameRun game("bag");
    SlowestFrame slowest;
    if (!toRoom(game) || !game.tap("bao")) return state.SkipWithError("the bag did not open");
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

// The switch from the selection screen's button 0 to the room (arguments:
// see forgetBeforeSwitch).
void BM_Switch_SelectionToRoom(benchmark::State& state) {
    GameRun game("switch-room");
    if (!game.launchToMenu()) return state.SkipWithError("the main menu did not show");
    bench::timeSwitchFromSelection(state, game, "0", "SoftRoom", SoftRoom::screenNames());
}
BENCHMARK(BM_Switch_SelectionToRoom)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
