// Pictures made in memory for the drawing benchmarks: a flat colour with a
// translucent rim, so blending is exercised as in real art.
#pragma once

#include <SDL.h>

#include "engine/textures.h"

namespace bench {

inline engine::Texture* rimmedPicture(int width, int height, Uint8 r, Uint8 g, Uint8 b, int rim = 4,
                                      Uint8 rimAlpha = 96) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            bool edge = x < rim || y < rim || x >= width - rim || y >= height - rim;
            Uint8* p = row + x * 4;
            p[0] = r, p[1] = g, p[2] = b, p[3] = edge ? rimAlpha : 255;
        }
    }
    return engine::makeAutoreleased<engine::Texture>(surface, "bench");
}

}  // namespace bench
