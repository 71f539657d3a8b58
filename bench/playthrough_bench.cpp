// A whole playthrough, headless: the script bench/playthrough.script played
// by the script runner against the real game from a fresh data folder, every
// frame timed with the input handled for it. Prints, per screen (and overlay
// open over it), the frame count, p50, p99, the slowest frame and the frames
// over the 16.7 ms budget of 60 frames per second: once on the wall clock,
// once on the game thread's CPU clock, which a machine busy with other work
// does not stretch; then the frames over budget and the slowest frames, by
// run and frame number, each with the time the game thread ran, waited for a
// core and slept. Played on every core the process may use, and pinned to
// two of them (every thread of the process, as `taskset -c` would), five runs
// each, in one go.
//
// Played as the window plays it: the game thread at the window's priority,
// and each frame due one frame interval after the one before (about 65 s a
// run), so that a frame meets the machine's other work as it would in play.
// Back to back, a thread that never waits is a thread the system shares out
// with everything else; the CPU clock is the same either way.
//
// Another script: ZEVRALI_PLAYTHROUGH=FILE. Other two cores:
// ZEVRALI_TWO_CORES=3,4 (default: the first two the process may use).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base.h"
#include "engine/testing.h"
#include "frame_pacer.h"
#include "picture_memory.h"
#include "script.h"
#include "shell/game.h"

namespace {

using engine::testing::Driver;

constexpr double kBudgetMs = 1000.0 / 60;

std::string scriptPath() {
    const char* chosen = std::getenv("ZEVRALI_PLAYTHROUGH");
    return chosen ? chosen : ZEVRALI_SOURCE_DIR "/bench/playthrough.script";
}

// The running screen, followed by "+Name" for each screen class laid over it
// (a visible child of the screen with something to draw) and "+exit" while
// the exit prompt is open.
std::string screenLabel(const Driver& driver) {
    std::string label = driver.screenName();
    engine::Scene* scene = driver.runningScene();
    if (!scene) return label;
    for (const auto& layer : scene->children()) {
        if (layer->typeName() != label) continue;
        for (const auto& child : layer->children())
            if (!engine::testing::isEngineType(child->typeName()) && child->isVisible() &&
                child->childCount() > 0)
                label += '+' + child->typeName();
    }
    if (driver.findVisible("exit")) label += "+exit";
    return label;
}

constexpr size_t kSlowestListed = 8;
constexpr double kLongWaitMs = 2.0;

struct SlowFrame {
    int run;
    size_t frame;
    std::string screen;
    double ms;
    engine::testing::FrameTime time;
};

struct FrameTimes {
    std::vector<double> all;
    std::map<std::string, std::vector<double>> byScreen;
    std::vector<std::string> screensInOrder;
    std::vector<SlowFrame> slow;
    // The slowest frames of all runs, slowest first, over budget or not:
    // where the time goes when no frame is over.
    std::vector<SlowFrame> slowest;
    int run = 0;
    size_t frameInRun = 0;
    // The game thread's time in the run queue: in all, and the frames that
    // waited more than kLongWaitMs for a core.
    double queuedMs = 0;
    int longWaits = 0;

    void add(const std::string& screen, double ms, const engine::testing::FrameTime& time) {
        SlowFrame frame{run, frameInRun, screen, ms, time};
        queuedMs += time.queuedMs;
        if (time.queuedMs > kLongWaitMs) ++longWaits;
        if (ms > kBudgetMs) slow.push_back(frame);
        keepIfSlowest(frame);
        ++frameInRun;
        all.push_back(ms);
        auto [entry, added] = byScreen.try_emplace(screen);
        if (added) screensInOrder.push_back(screen);
        entry->second.push_back(ms);
    }

    void keepIfSlowest(const SlowFrame& frame) {
        auto slower = [](const SlowFrame& a, const SlowFrame& b) { return a.ms > b.ms; };
        slowest.insert(std::upper_bound(slowest.begin(), slowest.end(), frame, slower), frame);
        if (slowest.size() > kSlowestListed) slowest.pop_back();
    }
};

struct Summary {
    size_t frames = 0;
    double p50 = 0, p99 = 0, slowest = 0;
    int overBudget = 0;
};

Summary summarise(std::vector<double> ms) {
    Summary s;
    s.frames = ms.size();
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    auto at = [&ms](double q) { return ms[std::min(ms.size() - 1, size_t(std::ceil(q * ms.size())) - 1)]; };
    s.p50 = at(0.50);
    s.p99 = at(0.99);
    s.slowest = ms.back();
    s.overBudget = int(std::count_if(ms.begin(), ms.end(), [](double t) { return t > kBudgetMs; }));
    return s;
}

void printTable(const char* clock, const FrameTimes& times, int runs) {
    std::printf("\nplaythrough frames, %s (%d runs of %s)\n", clock, runs, scriptPath().c_str());
    std::printf("%-28s %7s %8s %8s %10s %6s\n", "screen", "frames", "p50 ms", "p99 ms", "slowest ms", ">16.7");
    auto row = [](const std::string& name, const Summary& s) {
        std::printf("%-28s %7zu %8.2f %8.2f %10.2f %6d\n", name.c_str(), s.frames, s.p50, s.p99, s.slowest,
                    s.overBudget);
    };
    for (const std::string& screen : times.screensInOrder) row(screen, summarise(times.byScreen.at(screen)));
    Summary total = summarise(times.all);
    row("all", total);
    std::printf("frames over 16.7 ms: %d\n", total.overBudget);
    std::printf("waited for a core: %.1f ms in all; %d frames over %.0f ms\n", times.queuedMs, times.longWaits,
                kLongWaitMs);
    // Where a frame's wall time went: running, waiting for a core, asleep.
    auto list = [](const SlowFrame& f) {
        const engine::testing::FrameTime& t = f.time;
        std::printf("  run %d, frame %zu (%s): %.2f ms (ran %.2f, waited for a core %.2f, slept %.2f)\n", f.run,
                    f.frame, f.screen.c_str(), f.ms, t.cpuMs, t.queuedMs,
                    std::max(0.0, t.wallMs - t.cpuMs - t.queuedMs));
    };
    for (const SlowFrame& f : times.slow) list(f);
    std::printf("the %zu slowest frames:\n", times.slowest.size());
    for (const SlowFrame& f : times.slowest) list(f);
    std::printf("\n");
}

// One run of the script: a fresh data folder, the application object, a
// driver whose every frame is timed.
bool playOnce(const std::string& script, FrameTimes& times, FrameTimes& cpuTimes, std::string& failure) {
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("zevrali-playthrough-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    bool ok = false;
    {
        ::Game app;
        Driver* running = nullptr;
        engine::testing::DriverOptions options;
        options.assetRoot = ZEVRALI_SOURCE_DIR;
        options.dataDir = dataDir.string();
        options.recordSounds = true;
        host::FramePacer pacer(kBudgetMs / 1000);
        pacer.startFrame();
        options.frameTimer = [&](const engine::testing::FrameTime& t) {
            std::string screen = screenLabel(*running);
            times.add(screen, t.wallMs, t);
            cpuTimes.add(screen, t.cpuMs, t);
            pacer.waitForNextFrame();
        };
        Driver driver(options);
        running = &driver;
        std::ifstream in(script);
        std::ostringstream errors;
        ok = in && driver.launch() && host::runScript(driver, in, errors) == 0;
        failure = in ? errors.str() : "cannot read " + script;
    }
    std::filesystem::remove_all(dataDir);
    return ok;
}

// Every thread of this process on `cores` (threads started later inherit
// it from the game thread), until destroyed; then the mask it had.
class PinnedThreads {
public:
    explicit PinnedThreads(const cpu_set_t& cores) {
        sched_getaffinity(0, sizeof before_, &before_);
        applyToAll(cores);
    }
    ~PinnedThreads() { applyToAll(before_); }

private:
    static void applyToAll(const cpu_set_t& cores) {
        DIR* tasks = opendir("/proc/self/task");
        if (!tasks) return;
        while (dirent* entry = readdir(tasks)) {
            pid_t tid = pid_t(std::atoi(entry->d_name));
            if (tid > 0) sched_setaffinity(tid, sizeof cores, &cores);
        }
        closedir(tasks);
    }
    cpu_set_t before_;
};

// ZEVRALI_TWO_CORES, or the first two cores this process may use.
cpu_set_t twoCores() {
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    if (const char* named = std::getenv("ZEVRALI_TWO_CORES")) {
        std::istringstream list(named);
        for (std::string core; std::getline(list, core, ',');) CPU_SET(std::atoi(core.c_str()), &chosen);
        return chosen;
    }
    cpu_set_t allowed;
    sched_getaffinity(0, sizeof allowed, &allowed);
    for (int core = 0, taken = 0; core < CPU_SETSIZE && taken < 2; ++core)
        if (CPU_ISSET(core, &allowed)) {
            CPU_SET(core, &chosen);
            ++taken;
        }
    return chosen;
}

std::string coreList(const cpu_set_t& set) {
    std::string list;
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &set)) {
            if (!list.empty()) list += ',';
            list += std::to_string(core);
        }
    return list;
}

void BM_Playthrough(benchmark::State& state) {
    // As the window host does before its first thread starts.
    static const bool raised = [] {
        host::returnFreedPicturesToTheSystem();
        return engine::raiseGameThreadPriority();
    }();
    state.counters["game_thread_raised"] = raised;
    const bool pinned = state.range(0) == 2;
    cpu_set_t cores;
    if (pinned) {
        cores = twoCores();
    } else {
        sched_getaffinity(0, sizeof cores, &cores);
    }
    std::optional<PinnedThreads> pin;
    if (pinned) pin.emplace(cores);
    std::string where = pinned ? "two cores " : "all cores ";
    where += coreList(cores);
    state.SetLabel(where);
    FrameTimes times, cpuTimes;
    int runs = 0;
    for (auto _ : state) {
        for (FrameTimes* t : {&times, &cpuTimes}) {
            t->run = runs;
            t->frameInRun = 0;
        }
        std::string failure;
        if (!playOnce(scriptPath(), times, cpuTimes, failure))
            return state.SkipWithError(("the script failed: " + failure).c_str());
        ++runs;
    }
    Summary total = summarise(times.all);
    Summary cpu = summarise(cpuTimes.all);
    state.counters["p50_ms"] = total.p50;
    state.counters["p99_ms"] = total.p99;
    state.counters["slowest_ms"] = total.slowest;
    state.counters["over_16.7ms"] = total.overBudget;
    state.counters["cpu_p99_ms"] = cpu.p99;
    state.counters["cpu_over_16.7ms"] = cpu.overBudget;
    state.counters["core_wait_ms"] = times.queuedMs;
    state.counters["core_waits_over_2ms"] = times.longWaits;
    printTable(("wall clock, " + where).c_str(), times, runs);
    printTable(("game thread CPU, " + where).c_str(), cpuTimes, runs);
}
BENCHMARK(BM_Playthrough)->ArgName("cores")->Arg(0)->Arg(2)->Unit(benchmark::kSecond)->Iterations(5);

}  // namespace
