/*
 * Saves captured RGBA pixels as a PNG: the picture is written to a temporary file, which is then
 * renamed to the wanted name, so a half-written picture never stands under that name. The quiet
 * function returns its reason as text, and the other one logs it.
 */
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include "files/image_io.h"

namespace engine {
namespace {

// Staying in the target's folder lets rename work within one file system; process id and counter
// keep concurrent writers apart.
std::string temporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Widened before multiplying, so large sizes do not overflow int. A 2x3 picture needs 24 bytes.
bool pixelsAreWellFormed(const CapturedPixels& pixels) {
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
    // SDL only reads through the pointer; the surface never outlives `pixels`.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(pixels.rgba.data()), pixels.width, pixels.height, 32, pixels.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const std::string temporary = temporaryNameFor(path);
    const bool saved = IMG_SavePNG(surface, temporary.c_str()) == 0;
    if (!saved) error = IMG_GetError();
    SDL_FreeSurface(surface);
    if (saved && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    // Read before the clean-up below, which may change errno.
    if (saved) error = std::strerror(errno);
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
}

bool writePngAtomically(const CapturedPixels& pixels, const std::string& path) {
    // The quiet function does not prepare the codecs itself.
    initImageCodecs();
    std::string error;
    if (writePngAtomicallyQuiet(pixels, path, error)) return true;
    logError("cannot write PNG \"" + path + "\": " + error);
    return false;
}

}  // namespace engine
