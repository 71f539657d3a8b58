// Picture decoding and encoding helpers shared by the texture cache and the
// capture; safe to call from worker threads because they never log.
#pragma once

#include <string>

#include "engine/files.h"

#include <SDL.h>

namespace engine {

// How decoded pictures keep their pixels: bytes B, G, R, A, the order the
// renderer draws in, so uploading is a copy and blending needs no swizzle.
inline constexpr Uint32 kTexturePixelFormat = SDL_PIXELFORMAT_BGRA32;

// Makes sure SDL_image's PNG support is set up; call on the game thread
// before any worker decodes or encodes.
void initImageCodecs();

// A decoded picture: a kTexturePixelFormat surface owned by the receiver,
// and whether every one of its pixels has full alpha.
struct DecodedSurface {
    DecodedSurface() = default;
    DecodedSurface(SDL_Surface* surface, bool opaque, PixelSize ownSize = {}, PixelSize reducedTo = {})
        : surface(surface), opaque(opaque), ownSize(ownSize), reducedTo(reducedTo) {}
    SDL_Surface* surface = nullptr;
    bool opaque = false;
    // The picture's own size when the surface holds it reduced, and the
    // limit it was reduced to; 0 x 0 when the surface has all of its pixels.
    PixelSize ownSize;
    PixelSize reducedTo;
};

// Decodes the picture at `path`, reduced to at most `largest` pixels on
// each axis (an axis of 0 is not limited); a null surface with the reason in
// `error` when it cannot.
DecodedSurface loadTextureSurface(const std::string& path, std::string& error, PixelSize largest = {});

// Whether every pixel of a kTexturePixelFormat surface has full alpha.
bool hasOnlyOpaquePixels(const SDL_Surface* surface);

// writePngAtomically without the log line: the reason goes to `error`.
bool writePngAtomicallyQuiet(const CapturedPixels& pixels, const std::string& path, std::string& error);

}  // namespace engine
