/*
 * Decodes and encodes pictures through SDL_image, and holds the set-up and opacity check that
 * other image code shares. A decoded surface is brought into the renderer's byte order, by a
 * straight copy for the two common layouts and by SDL's converter for the rest, and is then
 * reduced if it exceeds the limit. Encoding wraps the caller's pixels in a surface without copying
 * them and collects the PNG in a vector through a small write-only stream.
 */
#include <SDL.h>
#include <SDL_image.h>

#include "image/image_io.h"
#include "image/picture_reducer.h"

namespace engine {
namespace {

// SDL's generic converters take several times longer than these straight
// copies, and backgrounds are the biggest pictures a screen decodes.
// Whether the picture is opaque is found on the way, at no extra pass.
template <int kBytesPerPixel, bool kHasAlpha>
DecodedSurface reorderedCopy(SDL_Surface* from) {
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, from->w, from->h, 32, kTexturePixelFormat);
    if (!to) return {};
    Uint8 allAlpha = 255;
    for (int y = 0; y < from->h; ++y) {
        // Rows are found by pitch, since a surface may pad them beyond width times bytes per
        // pixel.
        const auto* in = static_cast<const Uint8*>(from->pixels) + size_t(y) * from->pitch;
        auto* out = static_cast<Uint8*>(to->pixels) + size_t(y) * to->pitch;
        for (int x = 0; x < from->w; ++x) {
            const Uint8* p = in + x * kBytesPerPixel;
            Uint8* q = out + x * 4;
            // Red and blue change places: an RGB pixel 10, 20, 30 is stored as 30, 20, 10, 255.
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
            q[3] = kHasAlpha ? p[3] : 255;
            // The AND stays 255 only while every alpha seen is 255; a single lower value clears a
            // bit for good.
            allAlpha &= q[3];
        }
    }
    return {to, allAlpha == 255};
}

DecodedSurface toTextureFormat(SDL_Surface* loaded) {
    switch (loaded->format->format) {
        case SDL_PIXELFORMAT_RGB24: return reorderedCopy<3, false>(loaded);
        case SDL_PIXELFORMAT_RGBA32: return reorderedCopy<4, true>(loaded);
        default: {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, kTexturePixelFormat, 0);
            // A failed conversion gives a null surface, which must not reach the pixel check.
            return {converted, converted && hasOnlyOpaquePixels(converted)};
        }
    }
}

// SDL_image encodes into memory; the bytes then go to the disk here, where
// every short write and failed close is seen.
size_t SDLCALL appendBytes(SDL_RWops* out, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(out->hidden.unknown.data1);
    const auto* first = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), first, first + size * count);
    return count;
}

// Ignores the requested offset: the stream can only grow, so its position is the vector's size.
Sint64 SDLCALL endOfBytes(SDL_RWops* out, Sint64, int) {
    return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(out->hidden.unknown.data1)->size());
}

bool encodeWithSdlImage(SDL_Surface* surface, std::vector<uint8_t>& bytes, std::string& error) {
    SDL_RWops* out = SDL_AllocRW();
    if (!out) {
        error = SDL_GetError();
        return false;
    }
    out->type = SDL_RWOPS_UNKNOWN;
    out->hidden.unknown.data1 = &bytes;
    out->write = appendBytes;
    out->seek = endOfBytes;
    // With 0 as the last argument the stream stays ours to free, whether or not the encoding
    // worked.
    const bool encoded = IMG_SavePNG_RW(surface, out, 0) == 0;
    SDL_FreeRW(out);
    if (!encoded) error = IMG_GetError();
    return encoded;
}

class SdlImageCodec : public ImageCodec {
public:
    const char* name() const override { return "SDL_image"; }
    // Accepts anything, so this codec has to stay last in the list or those after it would never
    // be asked. Bytes it cannot read fail in decode instead.
    bool reads(const std::vector<uint8_t>&) const override { return true; }

    DecodedSurface decode(const std::vector<uint8_t>& bytes, PixelSize largest, std::string& error) const override {
        // The stream reads `bytes` in place, and the 1 has SDL_image close it on success and
        // failure alike.
        SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        if (!loaded) {
            error = IMG_GetError();
            return {};
        }
        // Already in the right byte order, so no copy is made and reducePicture takes `loaded`
        // over; it must not be freed here.
        if (loaded->format->format == kTexturePixelFormat)
            return reducePicture({loaded, hasOnlyOpaquePixels(loaded)}, largest);
        DecodedSurface converted = toTextureFormat(loaded);
        SDL_FreeSurface(loaded);
        if (!converted.surface) error = SDL_GetError();
        // A failed conversion passes through unchanged, as reducePicture returns a null surface as
        // it is.
        return reducePicture(converted, largest);
    }

    // Rows must be tightly packed, width * 4 bytes apart, from top to bottom.
    bool encodePng(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out,
                   std::string& error) const override {
        // SDL only reads through the pointer; the surface never outlives `rgba`.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                                  width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface) {
            error = SDL_GetError();
            return false;
        }
        const bool encoded = encodeWithSdlImage(surface, out, error);
        SDL_FreeSurface(surface);
        return encoded;
    }
};

}  // namespace

const ImageCodec& sdlImageCodec() {
    // Never destroyed, as the list of codecs.
    static const auto* codec = new SdlImageCodec;
    return *codec;
}

void initImageCodecs() {
    // The static's initialiser runs IMG_Init once, however often this is called. The comma
    // discards its result, so a failed set-up is not reported here.
    static const bool ready = (IMG_Init(IMG_INIT_PNG), true);
    (void)ready;
}

bool hasOnlyOpaquePixels(const SDL_Surface* surface) {
    Uint8 allAlpha = 255;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + size_t(y) * surface->pitch;
        // Alpha is the fourth byte of a pixel in kTexturePixelFormat; a surface in another layout
        // would give a meaningless answer.
        for (int x = 0; x < surface->w; ++x) allAlpha &= row[x * 4 + 3];
    }
    return allAlpha == 255;
}

}  // namespace engine
