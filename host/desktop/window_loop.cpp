#include "window_loop.h"

#include <SDL.h>
#include <SDL_image.h>

#include <iostream>
#include <string>
#include <utility>

#include "engine/audio.h"
#include "engine/event.h"
#include "engine/files.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "frame_pacer.h"
#include "startup.h"
#include "window_events.h"

namespace host {
namespace {

using engine::Director;
using engine::EventDispatcher;
using engine::Vec2;

constexpr const char* kIconPicture = "icon/zevrali.png";

// Turns SDL's events into touches, the back key and the lifecycle.
class InputPump {
public:
    explicit InputPump(SDL_Window* window) : window_(window) {}

    // True once after the window was resized or uncovered.
    bool takeRedraw() { return std::exchange(redraw_, false); }

    // False when the window was closed.
    bool pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) return false;
            handle(event);
        }
        return true;
    }

private:
    Vec2 toDesign(float px, float py) const {
        int w = 1, h = 1;
        SDL_GetWindowSize(window_, &w, &h);
        engine::View* view = Director::instance()->view();
        view->setFrameSize(engine::Size(float(w), float(h)));
        return view->screenToDesign(Vec2(px, py));
    }

    Vec2 fingerToDesign(const SDL_TouchFingerEvent& f) const {
        int w = 1, h = 1;
        SDL_GetWindowSize(window_, &w, &h);
        return toDesign(f.x * float(w), f.y * float(h));
    }

    void handle(const SDL_Event& event) {
        EventDispatcher& events = EventDispatcher::instance();
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = true;
                    events.dispatchTouchBegan(0, toDesign(float(event.button.x), float(event.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID)
                    events.dispatchTouchMoved(0, toDesign(float(event.motion.x), float(event.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (mouseDown_ && event.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = false;
                    events.dispatchTouchEnded(0, toDesign(float(event.button.x), float(event.button.y)));
                }
                break;
            case SDL_FINGERDOWN: events.dispatchTouchBegan(fingerId(event.tfinger), fingerToDesign(event.tfinger)); break;
            case SDL_FINGERMOTION: events.dispatchTouchMoved(fingerId(event.tfinger), fingerToDesign(event.tfinger)); break;
            case SDL_FINGERUP: events.dispatchTouchEnded(fingerId(event.tfinger), fingerToDesign(event.tfinger)); break;
            case SDL_KEYUP:
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                    events.dispatchKeyPressed(engine::KeyCode::Back);
                    events.dispatchKeyReleased(engine::KeyCode::Back);
                }
                break;
            case SDL_WINDOWEVENT: lifecycle(event.window.event); break;
            default: break;
        }
    }

    static int fingerId(const SDL_TouchFingerEvent& f) { return 1 + int(f.fingerId & 0xffff); }

    void lifecycle(Uint8 windowEvent) {
        engine::Application* app = engine::Application::instance();
        switch (windowChange(windowEvent)) {
            case WindowChange::Background:
                if (!std::exchange(inBackground_, true)) app->enterBackground();
                break;
            case WindowChange::Foreground:
                if (std::exchange(inBackground_, false)) app->enterForeground();
                redraw_ = true;
                break;
            case WindowChange::Redraw: redraw_ = true; break;
            case WindowChange::None: break;
        }
    }

    SDL_Window* window_;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    bool redraw_ = false;
};

// The game's icon, drawn with the other assets; a window without it still works.
void setIcon(SDL_Window* window) {
    std::string path = engine::Files::instance().fullPath(kIconPicture);
    SDL_Surface* icon = path.empty() ? nullptr : IMG_Load(path.c_str());
    if (!icon) {
        engine::logError(std::string("window: no icon ") + kIconPicture + (path.empty() ? " found" : ": " + std::string(IMG_GetError())));
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

int runWindowed(const Options& options, const std::string& assets) {
    engine::Files::instance().setAssetRoot(assets);
    if (!options.dataDir.empty()) engine::Files::instance().setWritableFolder(options.dataDir);
    engine::JavaBridge::registerHostMethod(ZEVRALI_ACTIVITY_CLASS, "displayInterstitial", "()V", [] {
        engine::logDebug("host", "displayInterstitial: no advertisements on the desktop");
    });
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (options.mute) engine::AudioEngine::instance()->useSilentBackend();
    JNI_OnLoad(nullptr, nullptr);
    engine::Application* app = engine::Application::instance();
    if (!app) return 1;
    app->contextAttributes();
    if (!app->launch()) return 1;

    Director* director = Director::instance();
    engine::View* view = director->view();
    engine::Size frame = view ? view->getFrameSize() : engine::Size(800, 480);
    SDL_Window* window = SDL_CreateWindow(view ? view->getTitle().c_str() : "Zevrali", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, int(frame.width), int(frame.height),
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        std::cerr << "zevrali: no window: " << SDL_GetError() << " (try --headless)\n";
        return 1;
    }
    setIcon(window);
    int status = 0;
    {
        auto renderer = engine::SdlRenderer::forWindow(window);
        if (!renderer) status = 1;
        director->setFrameRenderer(renderer.get());
        InputPump input(window);
        FramePacer pacer(director->frameInterval());
        for (long frames = 0; status == 0 && !director->hasEnded(); ++frames) {
            if (options.frames >= 0 && frames >= options.frames) break;
            pacer.setInterval(director->frameInterval());
            double step = pacer.startFrame();
            if (!input.pump()) break;
            if (director->isFrameLoopRunning())
                director->runFrame(float(step));
            else if (input.takeRedraw() && director->getRunningScene())
                renderer->renderFrame(director->getRunningScene());
            pacer.waitForNextFrame();
        }
        director->setFrameRenderer(nullptr);
        director->reset();
    }
    SDL_DestroyWindow(window);
    return status;
}

}  // namespace host
