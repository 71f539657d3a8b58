#include "window_loop.h"

#include <SDL.h>
#include <SDL_image.h>

#include <iostream>
#include <string>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "frame_pacer.h"
#include "input_pump.h"
#include "startup.h"
#include "window_drawing.h"
#include "window_events.h"

namespace host {
namespace {

using engine::Director;

constexpr const char* kIconPicture = "icon/zevrali.png";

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
    // Asked before the game loads anything, while this process is small:
    // the probe's child and this process never both hold much memory.
    DrawingChoice drawing = chooseDrawing(options.renderer);
    engine::log(engine::LogLevel::Info, "host",
                std::string("the window draws ") +
                    (drawing.drawing == engine::WindowDrawing::Software ? "in software" : "through the GPU") + ": " +
                    drawing.reason);
    if (options.mute) engine::AudioEngine::instance().useSilentBackend();
    // Starting the sound system (trying PulseAudio, then ALSA) takes tens of
    // milliseconds; the first frame does not wait for it.
    engine::AudioEngine::instance().openDeviceLater();
    JNI_OnLoad(nullptr, nullptr);
    engine::Application* app = engine::Application::instance();
    if (!app) return 1;
    app->contextAttributes();
    engine::openStoreBeforeTheFirstScreen();
    if (!app->launch()) return 1;

    Director& director = Director::instance();
    engine::View* view = director.view();
    engine::Size frame = view ? view->frameSize() : engine::Size(800, 480);
    SDL_Window* window = SDL_CreateWindow(view ? view->title().c_str() : "Zevrali", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, int(frame.width), int(frame.height),
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        std::cerr << "zevrali: no window: " << SDL_GetError() << " (try --headless)\n";
        return 1;
    }
    setIcon(window);
    int status = 0;
    {
        auto renderer = engine::SdlRenderer::forWindow(window, drawing.drawing);
        if (!renderer) status = 1;
        director.setFrameRenderer(renderer.get());
        InputPump input(window, windowChange);
        FramePacer pacer(director.frameInterval());
        for (long frames = 0; status == 0 && !director.hasEnded(); ++frames) {
            if (options.frames >= 0 && frames >= options.frames) break;
            pacer.setInterval(director.frameInterval());
            double step = pacer.startFrame();
            if (!input.pump()) break;
            if (director.isFrameLoopRunning()) {
                director.runFrame(float(step));
                // The window start benchmark times the way to this line.
                if (frames == 0) engine::log(engine::LogLevel::Info, "host", "first frame drawn");
            }
            else if (input.takeRedraw() && director.runningScene())
                renderer->renderFrame(director.runningScene());
            // On this thread: SDL's subsystems start on the thread that uses them.
            if (frames == 0) engine::AudioEngine::instance().openDevice();
            pacer.waitForNextFrame();
        }
        director.setFrameRenderer(nullptr);
        director.reset();
    }
    SDL_DestroyWindow(window);
    return status;
}

}  // namespace host
