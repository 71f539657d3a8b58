// The two places an SdlRenderer can draw to. Each owns its SDL_Renderer; the
// drawing itself never asks which one it has.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine::render {

class Surface {
public:
    virtual ~Surface() = default;
    virtual SDL_Renderer* renderer() const = 0;
    // The SDL_PixelFormatEnum of the pixels SDL's software renderer draws
    // into; 0 when the drawing goes through the GPU.
    virtual uint32_t softwarePixelFormat() const = 0;
};

// nullptr (logged) when no renderer can be made for the window.
std::unique_ptr<Surface> makeWindowSurface(SDL_Window* window, WindowDrawing drawing);
// nullptr (logged) for a non-positive size or when SDL fails.
std::unique_ptr<Surface> makeOffscreenSurface(int width, int height);

}  // namespace engine::render
