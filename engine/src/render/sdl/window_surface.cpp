#include <SDL.h>

#include "engine/base.h"
#include "render/surface.h"

namespace engine::render {
namespace {

class WindowSurface : public Surface {
public:
    WindowSurface(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
    ~WindowSurface() override { SDL_DestroyRenderer(renderer_); }
    SDL_Renderer* renderer() const override { return renderer_; }
    uint32_t softwarePixelFormat() const override {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return 0;
        // The software renderer draws into the window's own surface; asking
        // for it hands out the one it uses.
        SDL_Surface* pixels = SDL_GetWindowSurface(window_);
        return pixels ? pixels->format->format : 0;
    }

private:
    SDL_Window* window_;
    SDL_Renderer* renderer_;
};

// SDL's software renderer drawing into the window's own pixels. Unless told
// not to, SDL would show those pixels through a GL texture of its own,
// loading the very driver this drawing is chosen to avoid.
SDL_Renderer* softwareRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* acceleratedRenderer(SDL_Window* window) {
    // With vsync where the driver offers it; the host paces frames itself as well.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer) return renderer;
    log(LogLevel::Warn, "engine",
        std::string("render: no accelerated renderer (") + SDL_GetError() + "), using the software one");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

std::unique_ptr<Surface> makeWindowSurface(SDL_Window* window, WindowDrawing drawing) {
    if (!window) {
        logError("render: no window to draw to");
        return nullptr;
    }
    SDL_Renderer* renderer =
        drawing == WindowDrawing::Software ? softwareRenderer(window) : acceleratedRenderer(window);
    if (!renderer) {
        logError(std::string("render: cannot create a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    log(LogLevel::Info, "render", std::string("the window draws with SDL's ") + (info.name ? info.name : "unnamed") +
                                      " renderer");
    return std::make_unique<WindowSurface>(window, renderer);
}

}  // namespace engine::render
