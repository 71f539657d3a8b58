/*
 * Writes captured RGBA pixels to a PNG file so that the target path changes in one step. The
 * pixels are checked and encoded wholly in memory, by libpng when the build has it and otherwise
 * through an SDL_image stream that appends to a vector. The bytes then go to a new file beside the
 * target, which is renamed over it. A failure on the way returns false with a reason and leaves an
 * existing target as it was.
 */
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/image_io.h"
#include "files/png_codec.h"

namespace engine {
namespace {

// The process id separates processes and the atomic counter separates calls within one, threads
// included. Keeping the target's folder keeps both names on one file system, which rename needs.
std::string temporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool pixelsAreWellFormed(const CapturedPixels& pixels) {
    // The signs are checked first, because a negative side cast to size_t would become huge. A 2 x
    // 3 picture needs exactly 24 bytes.
    return pixels.width > 0 && pixels.height > 0 &&
           pixels.rgba.size() == static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4;
}

// Only a regular file, or nothing, may be replaced: never a device node, a
// folder, or a link whose target lies who knows where.
bool mayReplace(const std::string& path, std::string& error) {
    struct stat info {};
    // lstat looks at a link itself rather than its target, so a link fails the regular file test
    // below.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        error = std::strerror(errno);
        return false;
    }
    if (S_ISREG(info.st_mode)) return true;
    error = "it exists and is not a regular file";
    return false;
}

// SDL_image encodes into memory; the bytes then go to the disk here, where
// every short write and failed close is seen.
size_t SDLCALL appendBytes(SDL_RWops* out, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(out->hidden.unknown.data1);
    const auto* first = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), first, first + size * count);
    return count;
}

// Writes can only append, so the requested offset is ignored and the position reported is the end
// of the data.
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
    // The 0 tells SDL_image not to close the stream, which has no close function set here;
    // SDL_FreeRW releases it instead.
    const bool encoded = IMG_SavePNG_RW(surface, out, 0) == 0;
    SDL_FreeRW(out);
    if (!encoded) error = IMG_GetError();
    return encoded;
}

bool encodeRgba(const CapturedPixels& pixels, std::vector<uint8_t>& bytes, std::string& error) {
    if (kHasPngCodec) return encodePng(pixels.rgba.data(), pixels.width, pixels.height, bytes, error);
    // SDL only reads through the pointer; the surface never outlives `pixels`.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(pixels.rgba.data()), pixels.width, pixels.height, 32, pixels.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const bool encoded = encodeWithSdlImage(surface, bytes, error);
    SDL_FreeSurface(surface);
    return encoded;
}

// A new file holding exactly `bytes`, or false with the reason.
bool writeNewFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // O_EXCL makes the open fail if the name is already taken, even by a link, so nothing existing
    // is written through.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as a failure too, as retrying it could loop forever.
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing more could be written";
            ::close(fd);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only on close, so the file does not count as written
    // until this succeeds.
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool writePngAtomicallyQuiet(const CapturedPixels& pixels, const std::string& path, std::string& error) {
    if (!pixelsAreWellFormed(pixels)) {
        error = "the pixels do not form a " + std::to_string(pixels.width) + "x" + std::to_string(pixels.height) +
                " RGBA picture";
        return false;
    }
    // Refusing here spares the encoding and leaves no temporary file to remove.
    if (!mayReplace(path, error)) return false;
    std::vector<uint8_t> bytes;
    if (!encodeRgba(pixels, bytes, error)) return false;
    const std::string temporary = temporaryNameFor(path);
    if (!writeNewFile(temporary, bytes, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The target may have changed during the encoding and writing, so it is checked again right
    // before the rename.
    if (mayReplace(path, error) && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    // A refusal by mayReplace has already given its reason; a failed rename leaves its own in
    // errno.
    if (error.empty()) error = std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
}

bool writePngAtomically(const CapturedPixels& pixels, const std::string& path) {
    // The quiet variant does not do this set-up, so whoever calls it directly must have done it
    // before.
    initImageCodecs();
    std::string error;
    if (writePngAtomicallyQuiet(pixels, path, error)) return true;
    logError("cannot write PNG \"" + path + "\": " + error);
    return false;
}

}  // namespace engine
