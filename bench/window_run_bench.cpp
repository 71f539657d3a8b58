// The windowed intro as a person starts it: `zevrali --frames N --mute` in a
// window of the display this program runs under (skipped without one), for
// each way the window can draw, and LÖVE 11.4 drawing the same burst
// (bench/love-burst) where `love` is installed. Reported per way:
//   peak_rss_MB  the largest resident size of the run (as `time -v` shows it:
//                the run or the child it asks about the GL driver, whichever
//                is larger), 360 frames: the whole intro;
//   burst_cpu_ms process CPU per frame of the burst: a 200-frame run minus a
//                110-frame run, divided by 90 (frames 110 to 200 are the
//                burst's), so start-up and loading cancel out.
// Each way takes about twelve seconds an iteration (three runs of the game).
//
// BM_WindowStart times `zevrali --frames 1` from its start to its log line
// "first frame drawn" (first_frame_ms) and to its end (run_ms), warm (each
// way once before the timed runs): --renderer auto with the GL driver known
// from the last run, auto with that memory removed before each run (the
// probe on the way), software, and auto with the driver known and the sound
// device opened (no --mute). BM_LoveStart gives run_ms of LÖVE
// drawing one frame of the burst, where `love` is installed.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct RunCost {
    bool ok = false;
    double cpuSeconds = 0;
    double peakRssMb = 0;
};

// Runs `argv` to its end, output thrown away, on the display of this program.
RunCost runToEnd(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    int spawned = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    RunCost cost;
    if (spawned != 0) return cost;
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    cost.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    cost.peakRssMb = double(usage.ru_maxrss) / 1024.0;
    return cost;
}

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// SDL_VIDEODRIVER=dummy (which bench_main asks of this program) must not
// reach the game it starts.
void letChildrenUseTheDisplay() { unsetenv("SDL_VIDEODRIVER"); }

// A fresh data folder unless `keepData` (then the one of the run before);
// without `mute` the game opens the sound device as a person's run does.
std::vector<std::string> gameRun(const char* renderer, long frames, const std::filesystem::path& dataDir,
                                 bool keepData = false, bool mute = true) {
    if (!keepData) std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    std::vector<std::string> argv = {ZEVRALI_EXE, "--frames", std::to_string(frames), "--renderer", renderer,
                                     "--data-dir", dataDir.string(), "--assets", ZEVRALI_SOURCE_DIR};
    if (mute) argv.push_back("--mute");
    return argv;
}

std::vector<std::string> loveRun(long frames) {
    return {"love", ZEVRALI_SOURCE_DIR "/bench/love-burst", ZEVRALI_SOURCE_DIR, std::to_string(frames)};
}

template <typename MakeRun>
void measure(benchmark::State& state, MakeRun makeRun) {
    if (!hasDisplay()) return state.SkipWithError("no display");
    letChildrenUseTheDisplay();
    double peak = 0, burst = 0;
    for (auto _ : state) {
        RunCost whole = runToEnd(makeRun(360));
        RunCost longer = runToEnd(makeRun(200));
        RunCost shorter = runToEnd(makeRun(110));
        if (!whole.ok || !longer.ok || !shorter.ok) return state.SkipWithError("a run failed");
        peak += whole.peakRssMb;
        burst += (longer.cpuSeconds - shorter.cpuSeconds) / 90 * 1000;
    }
    state.counters["peak_rss_MB"] = benchmark::Counter(peak, benchmark::Counter::kAvgIterations);
    state.counters["burst_cpu_ms"] = benchmark::Counter(burst, benchmark::Counter::kAvgIterations);
}

void BM_WindowedIntro(benchmark::State& state) {
    static const char* const kRenderers[] = {"auto", "gpu", "software"};
    const char* renderer = kRenderers[state.range(0)];
    state.SetLabel(renderer);
    auto dataDir = std::filesystem::temp_directory_path() / ("zevrali-window-run-" + std::to_string(::getpid()));
    measure(state, [&](long frames) { return gameRun(renderer, frames, dataDir); });
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_WindowedIntro)->ArgName("renderer")->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kSecond);

void BM_LoveBurst(benchmark::State& state) {
    if (!runToEnd({"love", "--version"}).ok) return state.SkipWithError("love is not installed");
    measure(state, loveRun);
}
BENCHMARK(BM_LoveBurst)->Iterations(3)->Unit(benchmark::kSecond);

// Spawns `argv` with its stderr piped here; milliseconds from the spawn to
// the first stderr line containing `mark` (-1 when none came) and to its end.
struct StartTimes {
    bool ok = false;
    double markMs = -1;
    double endMs = 0;
};

StartTimes timeStart(std::vector<std::string> argv, const std::string& mark) {
    using Clock = std::chrono::steady_clock;
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    int err[2];
    StartTimes times;
    if (pipe(err) != 0) return times;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    pid_t child = -1;
    auto start = Clock::now();
    int spawned = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(err[1]);
    auto sinceStart = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    if (spawned != 0) {
        close(err[0]);
        return times;
    }
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(err[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buffer, size_t(got));
        if (times.markMs < 0 && text.find(mark) != std::string::npos) times.markMs = sinceStart();
    }
    close(err[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    times.endMs = sinceStart();
    times.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return times;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_WindowStart(benchmark::State& state) {
    if (!hasDisplay()) return state.SkipWithError("no display");
    letChildrenUseTheDisplay();
    static const char* const kLabels[] = {"auto, driver known", "auto, probed", "software",
                                          "auto, driver known, with sound"};
    const int way = int(state.range(0));
    state.SetLabel(kLabels[way]);
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("zevrali-window-start-" + std::to_string(::getpid()));
    const fs::path cache = root / "cache";
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    // Warm: the data folder of the run before, as when a person starts the game again.
    auto run = [&] {
        if (way == 1) fs::remove_all(cache);
        std::vector<std::string> argv = gameRun(way == 2 ? "software" : "auto", 1, root / "data", true, way != 3);
        return timeStart(argv, "first frame drawn");
    };
    run();  // warm: the files in the page cache, the driver known
    std::vector<double> first, whole;
    for (auto _ : state) {
        StartTimes times = run();
        if (!times.ok || times.markMs < 0) return state.SkipWithError("a run failed or drew no frame");
        first.push_back(times.markMs);
        whole.push_back(times.endMs);
    }
    state.counters["first_frame_ms"] = median(first);
    state.counters["run_ms"] = median(whole);
    unsetenv("XDG_CACHE_HOME");
    fs::remove_all(root);
}
BENCHMARK(BM_WindowStart)->ArgName("way")->DenseRange(0, 3)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_LoveStart(benchmark::State& state) {
    if (!hasDisplay()) return state.SkipWithError("no display");
    if (!runToEnd({"love", "--version"}).ok) return state.SkipWithError("love is not installed");
    letChildrenUseTheDisplay();
    timeStart(loveRun(1), "");
    std::vector<double> whole;
    for (auto _ : state) {
        StartTimes times = timeStart(loveRun(1), "");
        if (!times.ok) return state.SkipWithError("a run failed");
        whole.push_back(times.endMs);
    }
    state.counters["run_ms"] = median(whole);
}
BENCHMARK(BM_LoveStart)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
