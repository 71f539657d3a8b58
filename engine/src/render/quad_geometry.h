// Getting a textured or filled quad (already in output pixels) through SDL's
// software renderer safely. SDL 2.26 overflows inside its triangle
// rasteriser on large triangles (crashing on big mirrored or rotated quads),
// and its scaled copies allocate a surface of the whole destination, so:
// rectangles of a sane size go through SDL's copy functions, everything else
// through small tiles of geometry clipped to the output.
#pragma once

#include <SDL.h>

#include <optional>

namespace engine::render {

// Corners bottom-left, bottom-right, top-left, top-right (of the picture),
// in output pixels, y down.
struct PixelQuad {
    SDL_FPoint corners[4] = {};
};

// A quad that is a (possibly turned or mirrored) rectangle: SDL's copy
// functions can draw it as `destination` turned clockwise by `angle`
// degrees about its centre, mirrored left to right first when `mirrored`.
struct RectangleOnScreen {
    SDL_FRect destination;
    double angle;
    bool mirrored;
};

// nullopt when the quad is skewed (or degenerate).
std::optional<RectangleOnScreen> asRectangle(const PixelQuad& quad);

// True when the quad has no area worth a pixel (seen edge-on, scale 0).
bool isFlat(const PixelQuad& quad);

// True when the quad lies wholly outside a `width` x `height` output, with
// room to spare for SDL's rounding: drawing it would change no pixel.
bool isOutside(const PixelQuad& quad, int width, int height);

// Draws the quad as tiles small enough for SDL's rasteriser, leaving out
// those outside the output. `uv` per corner as in `quad`; `texture` may be
// nullptr for a plain fill. Returns SDL's error code of the draw.
int drawTiled(SDL_Renderer* renderer, SDL_Texture* texture, const PixelQuad& quad, const SDL_FPoint uv[4],
              SDL_Color color, int outputWidth, int outputHeight);

}  // namespace engine::render
