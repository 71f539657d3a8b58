/*
 * Checks captured pixels, encodes them as PNG and passes the bytes to an atomic file write,
 * stopping at the first step that fails. The quiet form leaves logging and initImageCodecs() to
 * its caller, which lets the capture worker use it; the other form does both.
 */
#include "capture/png_file.h"

#include "engine/base.h"
#include "engine/files.h"
#include "engine/image.h"
#include "image/image_io.h"

namespace engine {
namespace {

bool pixelsAreWellFormed(const CapturedPixels& pixels) {
    // Widened before multiplying: 40000 x 20000 x 4 is 3.2 billion, more than a 32-bit int holds.
    return pixels.width > 0 && pixels.height > 0 &&
           pixels.rgba.size() == static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4;
}

}  // namespace

bool writePngAtomicallyQuiet(const CapturedPixels& pixels, const std::string& path, std::string& error) {
    if (!pixelsAreWellFormed(pixels)) {
        error = "the pixels do not form a " + std::to_string(pixels.width) + "x" + std::to_string(pixels.height) +
                " RGBA picture";
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!encodePng(pixels.rgba.data(), pixels.width, pixels.height, bytes, error)) return false;
    return writeFileAtomically(path, bytes, error);
}

bool writePngAtomically(const CapturedPixels& pixels, const std::string& path) {
    initImageCodecs();
    std::string error;
    if (writePngAtomicallyQuiet(pixels, path, error)) return true;
    logError("cannot write PNG \"" + path + "\": " + error);
    return false;
}

}  // namespace engine
