// What the codecs and the textures share: the byte order pictures are kept
// in, the set-up SDL_image needs, and the codecs themselves.
#pragma once

#include <SDL.h>

#include "engine/image.h"

namespace engine {

// How decoded pictures keep their pixels: bytes B, G, R, A, the order the
// renderer draws in, so uploading is a copy and blending needs no swizzle.
inline constexpr Uint32 kTexturePixelFormat = SDL_PIXELFORMAT_BGRA32;

// Makes sure SDL_image's PNG support is set up; call on the game thread
// before any worker decodes or encodes.
void initImageCodecs();

// Whether every pixel of a kTexturePixelFormat surface has full alpha.
bool hasOnlyOpaquePixels(const SDL_Surface* surface);

// libpng's codec, reading straight into the renderer's byte order (reduced
// on the way when asked); nullptr in a build without libpng.
const ImageCodec* libpngCodec();
// SDL_image's, for every format it knows.
const ImageCodec& sdlImageCodec();

}  // namespace engine
