// The breakfast screen on the real assets, headless through the test driver:
// a frame of the cooking layer while the pan's timeline, its fire and its
// sizzling oil all run, a frame of a stroke stage while the knife is
// dragged, and the switch from the selection screen to the breakfast.
#include "breakfast/make_food.h"
#include "engine/store.h"
#include "game_harness.h"
#include "shell/select.h"

namespace {

using namespace engine;
using bench::GameRun;
using bench::SlowestFrame;

MakeFood* runningFood(testing::Driver& driver) {
    Scene* scene = driver.runningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->children())
        if (auto* food = dynamic_cast<MakeFood*>(child.get())) return food;
    return nullptr;
}

// The breakfast, from the selection screen with the two activities before it done.
MakeFood* toBreakfast(GameRun& game) {
    if (!game.launchToMenu()) return nullptr;
    GameRun::markDone(2);
    if (!game.tap("play") || !game.tap("2")) return nullptr;
    game.driver().frames(1);
    return runningFood(game.driver());
}

bool tapButton(GameRun& game, MakeFood* food, int n) {
    Node* button = food->foodLayer ? food->foodLayer->childNamed("btn" + std::to_string(n)) : nullptr;
    if (!button || !button->isVisible()) return false;
    game.driver().tap(testing::Driver::worldCentre(button));
    return true;
}

bool waitForTurn(GameRun& game, MakeFood* food) {
    for (int frame = 0; frame < 600 && !food->hand->isVisible(); ++frame) game.driver().frames(1);
    return food->hand->isVisible();
}

// Through the toast and the oil to the egg frying in the pan: the pan's
// segment 80 to 181 plays over the looping fire and oil.
void BM_Frame_CookingWhileThePanRuns(benchmark::State& state) {
    GameRun game("food-cooking");
    SlowestFrame slowest;
    MakeFood* food = toBreakfast(game);
    if (!food) return state.SkipWithError("the breakfast did not show");
    for (int n : {0, 2, 1, 2, 0, 3, 7, 4, 7}) {
        if (!waitForTurn(game, food) || !tapButton(game, food, n))
            return state.SkipWithError("the cooking did not reach the egg");
    }
    for (auto _ : state) {
        if (!food->curTimeline->isPlaying()) {
            state.PauseTiming();
            food->curTimeline->play(80, 181, false);
            state.ResumeTiming();
        }
        slowest.time([&] { game.driver().frames(1); });
    }
    slowest.report(state);
}
BENCHMARK(BM_Frame_CookingWhileThePanRuns)->Unit(benchmark::kMillisecond);

// Each move runs one frame with the knife under the finger and the bar
// filling; the stroke starts again before it would complete.
void BM_Frame_StrokeWhileDragging(benchmark::State& state) {
    GameRun game("food-stroke");
    SlowestFrame slowest;
    MakeFood* food = toBreakfast(game);
    if (!food) return state.SkipWithError("the breakfast did not show");
    food->setFoodBtnWithState(9, MS_STAGE_ONE);
    if (!tapButton(game, food, 9) || !food->barNode) return state.SkipWithError("the stroke stage did not open");
    Vec2 box = food->barNode->position() + food->curNode->position() + Vec2(0, 52);
    game.driver().press(box);
    int moves = 0;
    for (auto _ : state) {
        if (++moves % 50 == 0) {
            state.PauseTiming();
            game.driver().release();
            game.driver().press(box);
            state.ResumeTiming();
        }
        Vec2 to = box + Vec2(0, moves % 2 ? -10.0f : 0.0f);
        slowest.time([&] { game.driver().move(to); });
    }
    game.driver().release();
    if (food->step != 0) state.SkipWithError("a stroke completed");
    slowest.report(state);
}
BENCHMARK(BM_Frame_StrokeWhileDragging)->Unit(benchmark::kMillisecond);

// The switch from the selection screen's button 2 to the breakfast's
// kitchen (arguments: see forgetBeforeSwitch).
void BM_Switch_SelectionToBreakfast(benchmark::State& state) {
    GameRun game("switch-food");
    if (!game.launchToMenu()) return state.SkipWithError("the main menu did not show");
    GameRun::markDone(2);
    bench::timeSwitchFromSelection(state, game, "2", "MakeFood", MakeFood::screenNames());
}
BENCHMARK(BM_Switch_SelectionToBreakfast)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
