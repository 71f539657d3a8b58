/*
 * Provides a Surface that needs no window: an SDL software renderer drawing into a pixel buffer in
 * memory. The factory creates the buffer, then the renderer on top of it, and OffscreenSurface
 * owns both from then on.
 */
#include <SDL.h>

#include "engine/base.h"
#include "render/surface.h"

namespace engine::render {
namespace {

class OffscreenSurface : public Surface {
public:
    OffscreenSurface(SDL_Surface* pixels, SDL_Renderer* renderer) : pixels_(pixels), renderer_(renderer) {}
    ~OffscreenSurface() override {
        // The renderer draws into pixels_, so it goes before the buffer does.
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(pixels_);
    }
    SDL_Renderer* renderer() const override { return renderer_; }
    uint32_t softwarePixelFormat() const override { return pixels_->format->format; }

private:
    SDL_Surface* pixels_;
    SDL_Renderer* renderer_;
};

}  // namespace

std::unique_ptr<Surface> makeOffscreenSurface(int width, int height) {
    // Zero or negative sizes are refused here, before SDL is asked for anything.
    if (width <= 0 || height <= 0) {
        logError("render: offscreen surface of " + std::to_string(width) + "x" + std::to_string(height) +
                 " pixels is empty");
        return nullptr;
    }
    // SDL blends and scales into ARGB8888 about half again as fast as into
    // RGBA32; readPixels() converts.
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!pixels) {
        logError(std::string("render: cannot create the offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(pixels);
    if (!renderer) {
        logError(std::string("render: cannot create the software renderer: ") + SDL_GetError());
        // No OffscreenSurface owns the buffer yet, so this failure path has to free it.
        SDL_FreeSurface(pixels);
        return nullptr;
    }
    return std::make_unique<OffscreenSurface>(pixels, renderer);
}

}  // namespace engine::render
