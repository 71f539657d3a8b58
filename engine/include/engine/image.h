// Pictures in memory: a file decoded into pixels (reduced on the way when
// asked) and pixels encoded as PNG. The codecs sit behind one small
// interface: libpng where the build has it, SDL_image for everything else.
// Nothing here logs, so any thread may call it.
//
//     std::string error;
//     DecodedSurface picture = decodePicture(fullPath, error, {512, 512});
//     if (!picture.surface) logError(fullPath + ": " + error);
//     std::vector<uint8_t> png;
//     if (!encodePng(rgba, width, height, png, error)) logError(error);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

// A size in whole pixels; as a limit, an axis of 0 is not limited.
struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// A decoded picture: a surface of bytes B, G, R, A (the renderer's own
// order) owned by the receiver, and whether every one of its pixels has full
// alpha.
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

// One library that reads pictures and writes PNGs.
class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    virtual const char* name() const = 0;
    // Whether the codec reads a file that begins with `bytes`.
    virtual bool reads(const std::vector<uint8_t>& bytes) const = 0;
    // The picture in `bytes`, reduced to at most `largest` pixels on each
    // axis (an axis of 0 is not limited); a null surface with the reason in
    // `error` when it cannot.
    virtual DecodedSurface decode(const std::vector<uint8_t>& bytes, PixelSize largest, std::string& error) const = 0;
    // Rows of R, G, B, A bytes, top to bottom, as the bytes of a PNG file.
    virtual bool encodePng(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out,
                           std::string& error) const = 0;
};

// The codecs of this build, the preferred one first.
const std::vector<const ImageCodec*>& imageCodecs();

// The picture in the file at `fullPath`, by the first codec that reads it,
// reduced to at most `largest` pixels (never enlarged). A reduced picture
// remembers `largest`, so that decoding it again gives the same pixels.
DecodedSurface decodePicture(const std::string& fullPath, std::string& error, PixelSize largest = {});

// Encodes by the preferred codec.
bool encodePng(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out, std::string& error);

}  // namespace engine
