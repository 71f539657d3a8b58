// Loading a screen-sized scene file from a string, and stepping its timeline.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/base.h"
#include "engine/files.h"
#include "engine/capture.h"
#include "engine/scene.h"
#include "engine/scenefile.h"

namespace {

// Real pictures in a temporary asset root, made once.
void prepareAssets() {
    // The guard makes repeat calls free, so each benchmark here can call this first without
    // relying on another having run. The log sink and asset root set below stay in force for the
    // rest of the process.
    static bool done = false;
    if (done) return;
    done = true;
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    auto root = std::filesystem::temp_directory_path() / "zevrali-scenefile-bench";
    std::filesystem::create_directories(root / "image");
    for (const char* name : {"bg", "btn", "btn_p", "item", "bar", "num"}) {
        engine::CapturedPixels pixels;
        pixels.width = 64;
        pixels.height = 32;
        // Four bytes per pixel, 64 * 32 * 4 = 8192 in all, so the buffer matches the width and
        // height set above.
        pixels.rgba.assign(64 * 32 * 4, 180);
        engine::writePngAtomically(pixels, (root / "image" / (std::string(name) + ".png")).string());
    }
    // The documents name pictures relative to this root: "image/btn.png" is the file written in
    // the loop.
    engine::Files::instance().setAssetRoot(root.string());
}

// Builds one scene node as JSON text by plain concatenation. Nothing is escaped, so type and name
// must hold no quotes or backslashes. `extra` is ready-made key-value pairs without a leading
// comma, and `children` is comma-separated objects without the enclosing brackets.
std::string node(const std::string& type, const std::string& name, int i, const std::string& extra = "",
                 const std::string& children = "") {
    // The index spreads nodes out and mixes their z: i = 4 gives position [80, 40] and z 1.
    std::string s = R"({"type": ")" + type + R"(", "name": ")" + name + R"(", "position": [)" +
                    std::to_string(20 * i) + ", " + std::to_string(10 * i) + R"(], "z": )" + std::to_string(i % 3);
    if (!extra.empty()) s += ", " + extra;
    if (!children.empty()) s += R"(, "children": [)" + children + "]";
    return s + "}";
}

// A layer of 60 nodes as a screen has them: background, 14 item buttons each
// with a badge, panels of sprites, a bar and a label; a timeline moving 20 of
// them with events along the way.
std::string screenDocument() {
    // The background goes in without a comma; every later child brings its own in front.
    std::string children = node("sprite", "bg", 0, R"("image": "image/bg.png")");
    for (int i = 0; i < 14; ++i)
        children += ',' + node("button", "btn" + std::to_string(i), i,
                               R"("normal": "image/btn.png", "pressed": "image/btn_p.png")",
                               node("sprite", "s", 0, R"("image": "image/item.png", "visible": false)"));
    for (int p = 0; p < 3; ++p) {
        std::string panel;
        // Names x0 to x7 repeat in each panel, so a track must reach them by path, as in
        // "panel0/x1".
        for (int i = 0; i < 8; ++i)
            panel += std::string(i ? "," : "") + node("sprite", 'x' + std::to_string(i), i, R"("image": "image/item.png")");
        children += ',' + node("node", "panel" + std::to_string(p), p, R"("scale": 0.8)", panel);
    }
    children += ',' + node("loadingbar", "bar", 1, R"("image": "image/bar.png", "percent": 30)");
    children += ',' + node("atlaslabel", "item", 2,
                           R"("charMap": "image/num.png", "itemWidth": 6, "itemHeight": 32, "text": "15")");
    std::string tracks;
    // Each button goes out to [30, 60] at frame 40 and is back at [0, 0] by frame 80, so the end
    // of the range matches its start.
    for (int i = 0; i < 14; ++i)
        tracks += std::string(i ? "," : "") + R"({"node": "btn)" + std::to_string(i) +
                  R"(", "property": "position", "keys": [{"frame": 0, "value": [0, 0]}, {"frame": 40, "value": [30, 60]}, {"frame": 80, "value": [0, 0]}]})";
    // One sprite per panel turns. With the 14 buttons and the three single tracks below, that
    // makes 14 + 3 + 3 = 20 tracks.
    for (int p = 0; p < 3; ++p)
        tracks += R"(, {"node": "panel)" + std::to_string(p) +
                  R"(/x1", "property": "rotation", "keys": [{"frame": 0, "value": 0}, {"frame": 80, "value": 360}]})";
    tracks += R"(, {"node": "bg", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 80, "value": 100}]})";
    tracks += R"(, {"node": "btn0/s", "property": "visible", "keys": [{"frame": 0, "value": false}, {"frame": 30, "value": true}]})";
    tracks += R"(, {"node": "item", "property": "scale", "keys": [{"frame": 0, "value": 1, "ease": "sineInOut"}, {"frame": 40, "value": 1.2}]})";
    std::string timeline = R"({"fps": 60, "duration": 80, "tracks": [)" + tracks +
                           R"(], "events": [{"frame": 20, "name": "a"}, {"frame": 60, "name": "b"}]})";
    // Tree and timeline share one document, so the same string serves both loaders, and the track
    // names must match the node names above.
    return R"({"format": "zevrali-scene", "version": 1, "root": )" + node("layer", "screen", 0, "", children) +
           R"(, "timeline": )" + timeline + "}";
}

void BM_LoadScreenFromString(benchmark::State& state) {
    prepareAssets();
    const std::string doc = screenDocument();
    for (auto _ : state) {
        engine::Node* root = engine::SceneLoader::loadTreeFromString(doc, "Screen.csb");
        benchmark::DoNotOptimize(root);
        // Draining inside the timed loop counts the release of pooled objects in the result and
        // keeps them from piling up over the iterations.
        engine::AutoreleasePool::instance().drain();
    }
}
BENCHMARK(BM_LoadScreenFromString)->Unit(benchmark::kMicrosecond);

void BM_LoadTimelineFromString(benchmark::State& state) {
    prepareAssets();
    const std::string doc = screenDocument();
    for (auto _ : state) {
        // The loader is handed the whole document, node tree included, not just the timeline's
        // part.
        benchmark::DoNotOptimize(engine::SceneLoader::loadTimelineFromString(doc, "Screen.csb"));
        engine::AutoreleasePool::instance().drain();
    }
}
BENCHMARK(BM_LoadTimelineFromString)->Unit(benchmark::kMicrosecond);

// A file of `count` nodes that names no pictures: the parse and the tree
// building alone, without image decoding.
std::string pictureFreeDocument(int count) {
    std::string groups;
    const int perGroup = 10;
    // Nodes are numbered with the layer as 0: group g is number g * 10 + 1 and its members follow.
    // For 200 the last group is g = 19, number 191.
    for (int g = 0; g * perGroup + 1 < count; ++g) {
        std::string members;
        // The second test cuts the last group short. For 200, group 19 gets eight members, numbers
        // 192 to 199, so the total is 1 + 20 + 19 * 9 + 8 = 200.
        for (int i = 0; i < perGroup - 1 && g * perGroup + i + 2 < count; ++i)
            members += std::string(i ? "," : "") + node(i % 2 ? "node" : "sprite", 'n' + std::to_string(i), i);
        groups += std::string(g ? "," : "") + node("node", 'g' + std::to_string(g), g, R"("scale": 0.9)", members);
    }
    return R"({"format": "zevrali-scene", "version": 1, "root": )" + node("layer", "screen", 0, "", groups) + "}";
}

void BM_LoadPictureFreeFile(benchmark::State& state) {
    prepareAssets();
    const std::string doc = pictureFreeDocument(int(state.range(0)));
    size_t nodes = 0;
    for (auto _ : state) {
        engine::Node* root = engine::SceneLoader::loadTreeFromString(doc, "Nodes.csb");
        // Counted before the drain, as nothing here retains the tree. The walk is part of the
        // measured time.
        nodes = engine::drawOrder(root, false).size();
        engine::AutoreleasePool::instance().drain();
    }
    state.counters["nodes"] = double(nodes);
}
BENCHMARK(BM_LoadPictureFreeFile)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_StepTimelineOneFrame(benchmark::State& state) {
    prepareAssets();
    const std::string doc = screenDocument();
    // Held by RefPtr because the tree and timeline must last through all the steps, unlike in the
    // loading benchmarks.
    engine::RefPtr<engine::Node> root = engine::SceneLoader::loadTreeFromString(doc, "Screen.csb");
    engine::RefPtr<engine::Timeline> timeline = engine::SceneLoader::loadTimelineFromString(doc, "Screen.csb");
    int events = 0;
    timeline->onFrameEvent([&](engine::FrameEvent*) { ++events; });
    timeline->start(root.get());
    timeline->play(0, 80, true);
    // One step is one frame at the document's 60 fps. Setup is done before the loop and stays out
    // of the time.
    for (auto _ : state) timeline->step(1.0f / 60);
    benchmark::DoNotOptimize(events);
    // Stopped while `events`, which the callback captures by reference, is still alive.
    timeline->stop();
    engine::AutoreleasePool::instance().drain();
}
BENCHMARK(BM_StepTimelineOneFrame)->Unit(benchmark::kNanosecond);

}  // namespace
