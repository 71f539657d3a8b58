/*
 * Turns a command line into checked options, and options into one drawn frame saved as a PNG.
 * parseArguments looks only at the text, so a missing scene shows up later, in renderPreview. That
 * function sets up the process-wide files and director, loads the node tree and its timeline,
 * moves the timeline to the frame, draws once and saves. A failing step returns early and leaves
 * the cleanup to destructors, which makes the order of the local objects matter.
 */
#include "preview/preview.h"

#include <charconv>
#include <vector>

#include "engine/base.h"
#include "engine/files.h"
#include "engine/textures.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/scenefile.h"

namespace preview {

const char* const kUsage = "usage: zevrali-preview ROOT SCENE.csb FRAME OUT.png [--size WxH]";

namespace {

constexpr int kMaxSide = 16384;

// The whole text must be one number: "10x" fails because ptr stops before the end, though value
// has by then become 10. from_chars takes a minus sign but no plus sign or leading space, and a
// number too large for int fails through ec.
bool parseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first x, so "568x320" gives 568 and 320, while "0x10" is refused for its width of
// 0. Both values may be changed even when it returns false.
bool parseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return parseInt(text.substr(0, x), width) && parseInt(text.substr(x + 1), height) && width > 0 &&
           height > 0 && width <= kMaxSide && height <= kMaxSide;
}

// Keeps the engine's log lines so that a failure can be told with the
// loader's own words; restores plain logging when done.
class LogCapture {
public:
    LogCapture() {
        engine::setLogSink([this](engine::LogLevel, const std::string&, const std::string& text) {
            lines_.push_back(text);
        });
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::string lastLine(const std::string& fallback) const { return lines_.empty() ? fallback : lines_.back(); }

private:
    std::vector<std::string> lines_;
};

// Puts the director and the caches back as they were, whatever happened.
class EngineSession {
public:
    EngineSession(const Options& options) {
        engine::Files& files = engine::Files::instance();
        files.reset();
        files.setAssetRoot(options.root);
        files.addSearchPath("res");
    }
    // In renderPreview the renderer is already destroyed when this runs, because the session is
    // declared first. The director's pointer to it is therefore cleared before reset is called.
    ~EngineSession() {
        engine::Director& director = engine::Director::instance();
        director.setFrameRenderer(nullptr);
        director.reset();
        engine::AutoreleasePool::instance().drain();
        engine::SpriteFrameCache::instance().removeAll();
        engine::TextureCache::instance().removeAll();
    }
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;
};

Outcome failure(std::string message) { return {false, std::move(message)}; }

}  // namespace

std::optional<Options> parseArguments(int argc, const char* const* argv, std::string& error) {
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--size") {
            if (i + 1 >= argc || !parseSize(argv[i + 1], options.width, options.height)) {
                error = "--size needs WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(kMaxSide);
                return std::nullopt;
            }
            ++i;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 4) {
        error = "expected 4 arguments, got " + std::to_string(positional.size());
        return std::nullopt;
    }
    if (!parseInt(positional[2], options.frame) || options.frame < 0) {
        error = "FRAME must be a whole number 0 or more, not \"" + positional[2] + "\"";
        return std::nullopt;
    }
    options.root = positional[0];
    options.scene = positional[1];
    options.output = positional[3];
    return options;
}

Outcome renderPreview(const Options& options) {
    EngineSession session(options);
    LogCapture log;
    std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::offscreen(options.width, options.height);
    if (!renderer) return failure(log.lastLine("cannot create the offscreen renderer"));

    engine::Director& director = engine::Director::instance();
    auto* view = engine::View::create("zevrali-preview",
                                                engine::Rect(0, 0, float(options.width), float(options.height)));
    // The scene is laid out on 1136 by 640 whatever the output size; ExactFit then scales each
    // axis on its own, so 568x320 halves both.
    view->setDesignSize(1136, 640, engine::ResolutionPolicy::ExactFit);
    director.setView(view);
    director.setFrameRenderer(renderer.get());

    engine::Node* root = engine::SceneLoader::loadTree(options.scene);
    if (!root) return failure(log.lastLine(options.scene + ": cannot be loaded"));
    engine::Timeline* timeline = engine::SceneLoader::loadTimeline(options.scene);
    if (!timeline) return failure(log.lastLine(options.scene + ": its timeline cannot be loaded"));
    // The duration is itself a valid frame: with a duration of 10, frame 10 passes and 11 is
    // refused.
    if (options.frame > timeline->duration())
        return failure(options.scene + ": timeline: frame " + std::to_string(options.frame) +
                       " is past its last frame " + std::to_string(timeline->duration()));

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(root);
    director.runFirstScene(scene);
    root->run(timeline);
    // Must come before the single runFrame below, which draws whatever state the nodes are in.
    timeline->showFrame(options.frame);
    director.runFrame(director.frameInterval());

    if (!renderer->savePng(options.output)) return failure(log.lastLine("cannot write " + options.output));
    return {true, ""};
}

}  // namespace preview
