// PNG files through libpng itself, where the build has it: reading straight
// into the renderer's byte order (reduced on the way when asked), and
// writing with the settings that make our own pictures quick to read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/image_io.h"

namespace engine {

#if ZEVRALI_HAVE_LIBPNG
inline constexpr bool kHasPngCodec = true;
#else
inline constexpr bool kHasPngCodec = false;
#endif

// The whole file at `path`; false with the reason when it cannot be read.
bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// Whether `bytes` begin with the PNG signature.
bool looksLikePng(const std::vector<uint8_t>& bytes);

// Decodes a whole PNG file held in `bytes`, reduced to at most `largest`
// pixels. A null surface with the reason in `error` when it cannot.
DecodedSurface decodePng(const std::vector<uint8_t>& bytes, PixelSize largest, std::string& error);

// Encodes rows of R, G, B, A bytes (top to bottom) as a PNG.
bool encodePng(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out, std::string& error);

}  // namespace engine
