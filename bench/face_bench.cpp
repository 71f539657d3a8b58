// The face washing screen on the real assets, headless through the test
// driver: a frame of a rubbing stage while the finger moves, and the switch
// from the selection screen to the washing screen.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store.h"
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

// The pictures only the washing screen shows (its own and the finger
// hint's), which a first visit decodes; the selection screen's stay cached
// while it is on screen.
std::vector<std::string> washingPictures() {
    std::vector<std::string> names;
    for (const char* folder : {"image/cleanface", "image/finger"})
        for (const auto& entry : std::filesystem::directory_iterator(std::string(ZEVRALI_SOURCE_DIR) + "/res/" + folder))
            names.push_back(std::string(folder) + "/" + entry.path().filename().string());
    return names;
}

// The switch from the selection screen's button 1 to the washing screen.
// Argument 0: as played; 1: the washing screen's pictures forgotten at the
// press, as when the tap comes before they are ready; 2: every picture
// forgotten, the selection screen's too.
void BM_Switch_SelectionToFace(benchmark::State& state) {
    GameRun game("switch-face");
    if (!toMenuWithRoomDone(game)) return state.SkipWithError("the main menu did not show");
    const std::vector<std::string> pictures = washingPictures();
    bench::timeSwitchFromSelection(state, game, "1", "CleanFace", [&] {
        if (state.range(0) == 1)
            for (const std::string& name : pictures) TextureCache::instance().remove(name);
        if (state.range(0) == 2) TextureCache::instance().removeAll();
    });
}
BENCHMARK(BM_Switch_SelectionToFace)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
