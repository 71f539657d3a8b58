#include <SDL.h>

#include "engine/base.h"
#include "render/surface.h"

namespace engine::render {
namespace {

class WindowSurface : public Surface {
public:
    explicit WindowSurface(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~WindowSurface() override { SDL_DestroyRenderer(renderer_); }
    SDL_Renderer* renderer() const override { return renderer_; }

private:
    SDL_Renderer* renderer_;
};

}  // namespace

std::unique_ptr<Surface> makeWindowSurface(SDL_Window* window) {
    if (!window) {
        logError("render: no window to draw to");
        return nullptr;
    }
    // With vsync where the driver offers it; the host paces frames itself as well.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        log(LogLevel::Warn, "engine",
            std::string("render: no accelerated renderer (") + SDL_GetError() + "), using the software one");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        logError(std::string("render: cannot create a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    return std::make_unique<WindowSurface>(renderer);
}

}  // namespace engine::render
