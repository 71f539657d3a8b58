// The browser host: plays the part of the Android activity in a web page.
// The browser drives the frame loop; touches and the mouse become touches,
// Escape and the browser's back navigation the back key, the page being
// hidden or shown the background and foreground. The store and the photos
// live in the browser's persistent storage (IndexedDB, see storage.js), each
// file saved after it is written, so progress and photos survive a reload.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/testing.h"
#include "engine/ui.h"
#include "input_pump.h"
#include "startup.h"

namespace {

// The assets are packaged at /assets/res; the writable folder /data is
// filled from IndexedDB before the game starts.
constexpr char kAssetRoot[] = "/assets";
constexpr char kDataFolder[] = "/data";
// After a stall (a hidden tab, a slow load) the game resumes instead of
// catching up in one jump.
constexpr double kLongestStep = 0.1;

// clang-format off
// Reads the saved data into the writable folder, then starts the game (see
// storage.js: one page of the site plays at a time).
EM_JS(void, loadDataThenStart, (const char* folder), {
    Module.zevraliStorage.start(UTF8ToString(folder), function() { Module._zevrali_start(); });
});

// Saves a file the engine has written to IndexedDB.
EM_JS(void, saveFile, (const char* path), {
    Module.zevraliStorage.written(UTF8ToString(path));
});

// Milliseconds from the page's navigation to the first frame of the game.
EM_JS(void, markFirstFrame, (), {
    performance.mark('zevrali-first-frame');
    if (Module.onFirstFrame) Module.onFirstFrame();
});

EM_JS(void, showGoodbye, (), {
    if (Module.showGoodbye) Module.showGoodbye();
});
// clang-format on

struct Page {
    SDL_Window* window = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
    std::unique_ptr<host::InputPump> input;
    double lastFrameTime = 0;
    unsigned long framesDrawn = 0;
    // Milliseconds spent in frame() on the page's thread, all frames.
    double workMs = 0;
    bool hidden = false;
};

Page& page() {
    static Page p;
    return p;
}

// The last frame stays on the canvas under the page's goodbye.
void finish() {
    emscripten_cancel_main_loop();
    page().input.reset();
    showGoodbye();
}

void frame() {
    Page& p = page();
    const double started = emscripten_get_now();
    engine::Director& director = engine::Director::instance();
    p.input->pump();
    const double now = emscripten_get_now() / 1000.0;
    const double step = std::clamp(now - p.lastFrameTime, 0.0, kLongestStep);
    p.lastFrameTime = now;
    if (director.isFrameLoopRunning() && !director.hasEnded()) {
        director.runFrame(float(step));
        if (++p.framesDrawn == 1) markFirstFrame();
    } else if (p.input->takeRedraw() && director.runningScene()) {
        p.renderer->renderFrame(director.runningScene());
    }
    if (director.hasEnded()) finish();
    p.workMs += emscripten_get_now() - started;
}

// The canvas follows the page's size; SDL reports that as a resize. Its
// drawing buffer follows the screen's pixel ratio (see pixel_ratio.js) while
// touches and the window's size stay in page pixels.
host::WindowChange pageWindowChange(Uint8 windowEvent) {
    return windowEvent == SDL_WINDOWEVENT_RESIZED || windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED
               ? host::WindowChange::Redraw
               : host::WindowChange::None;
}

// The page's visibility is followed here rather than through SDL's window
// events: a hidden page gets no frames, so an event queued for the next
// frame would arrive only once the page is visible again.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    Page& p = page();
    engine::Application* app = engine::Application::instance();
    if (!app || bool(event->hidden) == p.hidden) return EM_FALSE;
    p.hidden = event->hidden;
    if (p.hidden) {
        app->enterBackground();
    } else {
        p.lastFrameTime = emscripten_get_now() / 1000.0;
        app->enterForeground();
    }
    return EM_FALSE;
}

void registerInterstitial() {
    engine::JavaBridge::registerHostMethod(ZEVRALI_ACTIVITY_CLASS, "displayInterstitial", "()V", [] {
        engine::logDebug("host", "displayInterstitial: no advertisements in the browser");
    });
}

}  // namespace

extern "C" {

// Called once the saved data has been read.
EMSCRIPTEN_KEEPALIVE void zevrali_start() {
    Page& p = page();
    engine::Files& files = engine::Files::instance();
    files.setAssetRoot(kAssetRoot);
    files.setWritableFolder(kDataFolder);
    files.setWriteObserver([](const std::string& path) { saveFile(path.c_str()); });
    registerInterstitial();
    JNI_OnLoad(nullptr, nullptr);
    engine::Application* app = engine::Application::instance();
    if (!app) return;
    app->contextAttributes();
    engine::openStoreBeforeTheFirstScreen();
    if (!app->launch()) return;

    engine::Director& director = engine::Director::instance();
    engine::View* view = director.view();
    engine::Size size = view ? view->frameSize() : engine::Size(1136, 640);
    p.window = SDL_CreateWindow(view ? view->title().c_str() : "Zevrali", 0, 0, int(size.width),
                                int(size.height),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!p.window) {
        engine::logError(std::string("no canvas to draw on: ") + SDL_GetError());
        return;
    }
    p.renderer = engine::SdlRenderer::forWindow(p.window);
    if (!p.renderer) return;
    director.setFrameRenderer(p.renderer.get());
    p.input = std::make_unique<host::InputPump>(p.window, pageWindowChange);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    p.lastFrameTime = emscripten_get_now() / 1000.0;
    emscripten_set_main_loop(frame, 0, EM_FALSE);
}

// The browser's back navigation.
EMSCRIPTEN_KEEPALIVE void zevrali_back() {
    if (page().input) host::sendBackKey();
}

// What the page and its browser test read of the running game.
EMSCRIPTEN_KEEPALIVE unsigned long zevrali_frames_drawn() { return page().framesDrawn; }
EMSCRIPTEN_KEEPALIVE double zevrali_frame_work_ms() { return page().workMs; }

EMSCRIPTEN_KEEPALIVE const char* zevrali_screen() {
    static std::string name;
    name = engine::testing::Driver::screenName();
    return name.c_str();
}

EMSCRIPTEN_KEEPALIVE bool zevrali_music_playing() {
    return engine::AudioEngine::instance().isMusicPlaying();
}

// A yes/no value of the store ("isOK_0"); false when unset.
EMSCRIPTEN_KEEPALIVE bool zevrali_flag(const char* key) {
    return key && engine::Store::instance().getBool(key);
}

// The picture the topmost visible node at `path` shows at rest (a sprite's
// image, a button's normal image), or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* zevrali_picture(const char* path) {
    static std::string picture;
    picture.clear();
    engine::Node* node = engine::testing::Driver::findVisible(path ? path : "");
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) picture = sprite->imageName();
    if (auto* button = dynamic_cast<engine::ui::Button*>(node)) picture = button->normalImage();
    return picture.c_str();
}

// The centre of the topmost visible node at `path` in page (CSS) pixels as
// "x y", or "" when no such node is shown.
EMSCRIPTEN_KEEPALIVE const char* zevrali_locate(const char* path) {
    static std::string where;
    where.clear();
    engine::Node* node = engine::testing::Driver::findVisible(path ? path : "");
    engine::View* view = engine::Director::instance().view();
    if (!node || !view || !page().window) return where.c_str();
    int w = 1, h = 1;
    SDL_GetWindowSize(page().window, &w, &h);
    view->setFrameSize(engine::Size(float(w), float(h)));
    const engine::Vec2 at = view->designToScreen(engine::testing::Driver::worldCentre(node));
    where = std::to_string(at.x) + " " + std::to_string(at.y);
    return where.c_str();
}

}  // extern "C"

int main() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::logError(std::string("SDL could not start: ") + SDL_GetError());
        return 1;
    }
    loadDataThenStart(kDataFolder);
    return 0;
}
