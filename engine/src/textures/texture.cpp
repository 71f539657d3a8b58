/*
 * Holds a picture's pixels as an SDL surface and, once a renderer needs them, as that renderer's
 * texture. gpuTexture() uploads the surface and frees it if the pixels can be had again, from a
 * readable texture or by decoding the file, so surface_ may be null afterwards and other methods
 * must allow for that. Every live object is in one registry, which is walked to upload pictures
 * when a renderer is set and to save their pixels when one goes away.
 */
#include <cstring>
#include <unordered_set>

#include <SDL.h>

#include "engine/textures.h"
#include "image/image_io.h"

namespace engine {
namespace {

// Only the game thread creates and destroys textures. Never destroyed, so
// textures released during static destruction still find it.
std::unordered_set<Texture*>& liveTextures() {
    static auto* textures = new std::unordered_set<Texture*>;
    return *textures;
}

SDL_Renderer*& uploadTarget() {
    static SDL_Renderer* renderer = nullptr;
    return renderer;
}

// Takes over the surface: it returns either the same one or a converted copy with the original
// freed, and null if the conversion fails.
SDL_Surface* toTextureFormat(SDL_Surface* surface) {
    if (!surface || surface->format->format == kTexturePixelFormat) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, kTexturePixelFormat, 0);
    SDL_FreeSurface(surface);
    return converted;
}

bool isSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // A failed query counts as not software, which leads to a static texture.
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SDL_Surface* copyOfRows(const void* pixels, int pitch, int width, int height) {
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kTexturePixelFormat);
    if (!copy) return nullptr;
    // Copied row by row because the pitches may differ: a row of 3 pixels is 12 bytes, but either
    // surface may pad it to 16.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<Uint8*>(copy->pixels) + size_t(y) * copy->pitch,
                    static_cast<const Uint8*>(pixels) + size_t(y) * pitch, size_t(width) * 4);
    return copy;
}

}  // namespace

// Takes over the surface, which may be null. The width and height are the picture's own, before
// any reduction: a picture 2048 wide reduced to 512 has width_ 2048 and pixelWidth_ 512, so layout
// does not change with the reduction.
Texture::Texture(SDL_Surface* surface, std::string fullPath, bool opaque, PixelSize ownSize, PixelSize reducedTo)
    : surface_(toTextureFormat(surface)),
      path_(std::move(fullPath)),
      pixelWidth_(surface_ ? surface_->w : 0),
      pixelHeight_(surface_ ? surface_->h : 0),
      width_(surface_ && ownSize.width > 0 ? ownSize.width : pixelWidth_),
      height_(surface_ && ownSize.height > 0 ? ownSize.height : pixelHeight_),
      reducedTo_(reducedTo),
      opaque_(opaque && surface_),
      fromFile_(true) {
    liveTextures().insert(this);
}

Texture::Texture(SDL_Surface* surface, std::string fullPath, bool opaque)
    : Texture(surface, std::move(fullPath), opaque, {}, {}) {}

// For pixels that no file holds: opacity is found by looking at them, and clearing fromFile_ keeps
// takePixelsBack() from trying to decode the path.
Texture::Texture(SDL_Surface* surface, std::string path) : Texture(surface, std::move(path), true) {
    opaque_ = surface_ && hasOnlyOpaquePixels(surface_);
    fromFile_ = false;
}

Texture::~Texture() {
    liveTextures().erase(this);
    dropGpuCopy();
    SDL_FreeSurface(surface_);
}

std::vector<const Texture*> Texture::live() { return {liveTextures().begin(), liveTextures().end()}; }

void Texture::setUploadRenderer(SDL_Renderer* renderer) {
    uploadTarget() = renderer;
    if (!renderer) return;
    // The first screen's pictures are made at the launch, before there is a
    // renderer: uploaded now, they are not the first frame's work.
    for (Texture* texture : liveTextures())
        if (!texture->gpu_ && texture->surface_) texture->gpuTexture(renderer);
}

SDL_Renderer* Texture::uploadRenderer() { return uploadTarget(); }

bool Texture::canGetPixelsBack() const { return gpuReadable_ || fromFile_; }

// Tries the readable texture first, then the file. The caller owns the surface returned; null
// means that neither worked, which is logged once for each texture.
SDL_Surface* Texture::takePixelsBack() const {
    if (gpu_ && gpuReadable_) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(gpu_, nullptr, &pixels, &pitch) == 0) {
            SDL_Surface* copy = copyOfRows(pixels, pitch, pixelWidth_, pixelHeight_);
            SDL_UnlockTexture(gpu_);
            if (copy) return copy;
        }
    }
    std::string error = "no copy of its pixels is left";
    if (fromFile_) {
        // Decoded with the same reduction as before, to match the stored pixel size.
        DecodedSurface decoded = decodePicture(path_, error, isReduced() ? reducedTo_ : PixelSize{});
        if (decoded.surface) return decoded.surface;
    }
    if (!pixelsLostReported_) logError("cannot get the pixels of picture \"" + path_ + "\" back: " + error);
    pixelsLostReported_ = true;
    return nullptr;
}

SDL_Surface* Texture::copyPixels() const {
    if (surface_) return copyOfRows(surface_->pixels, surface_->pitch, pixelWidth_, pixelHeight_);
    return takePixelsBack();
}

// Whoever still needs the pixels must take them back first, as this may destroy their last copy.
void Texture::dropGpuCopy() {
    if (gpuInFormat_) SDL_DestroyTexture(gpuInFormat_);
    gpuInFormat_ = nullptr;
    if (gpu_) SDL_DestroyTexture(gpu_);
    gpu_ = nullptr;
    gpuOwner_ = nullptr;
    gpuReadable_ = false;
}

SDL_Texture* Texture::gpuTexture(SDL_Renderer* renderer) {
    if (!renderer || pixelWidth_ <= 0 || pixelHeight_ <= 0) return nullptr;
    if (gpu_ && gpuOwner_ == renderer) return gpu_;
    // Reached when there is no copy yet or another renderer owns it. The pixels are fetched before
    // dropGpuCopy() destroys what may be their only source.
    if (!surface_) surface_ = takePixelsBack();
    if (!surface_) return nullptr;
    dropGpuCopy();
    // The software renderer's streaming textures are plain surfaces that can
    // be read back; other drivers keep a second copy for those, so theirs are static.
    bool readable = isSoftwareRenderer(renderer);
    SDL_Texture* gpu = SDL_CreateTexture(renderer, kTexturePixelFormat,
                                         readable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                         pixelWidth_, pixelHeight_);
    if (gpu && SDL_UpdateTexture(gpu, nullptr, surface_->pixels, surface_->pitch) != 0) {
        SDL_DestroyTexture(gpu);
        gpu = nullptr;
    }
    if (!gpu) {
        // Logged once, since a picture that cannot be uploaded may be asked for again each frame.
        if (!uploadFailureReported_) logError("cannot upload picture \"" + path_ + "\": " + SDL_GetError());
        uploadFailureReported_ = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
    gpu_ = gpu;
    gpuOwner_ = renderer;
    gpuReadable_ = readable;
    // One copy: the renderer's, as long as the pixels can be had again.
    if (canGetPixelsBack()) {
        // A picture made in memory and uploaded to a static texture has no other source, so it
        // keeps its surface.
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    return gpu_;
}

// Gives a second copy in the asked pixel format. If it cannot be made, the ordinary texture is
// returned, so null means that there is not even that one.
SDL_Texture* Texture::gpuTextureIn(SDL_Renderer* renderer, uint32_t pixelFormat) {
    SDL_Texture* own = gpuTexture(renderer);
    if (!own || pixelFormat == kTexturePixelFormat) return own;
    // gpuTexture() drops this copy when the renderer changes, so one still here belongs to the
    // renderer asked for.
    if (gpuInFormat_ && gpuInFormatPixels_ == pixelFormat) return gpuInFormat_;
    if (gpuInFormat_) SDL_DestroyTexture(gpuInFormat_);
    gpuInFormat_ = nullptr;
    SDL_Surface* pixels = copyPixels();
    SDL_Surface* converted = pixels ? SDL_ConvertSurfaceFormat(pixels, pixelFormat, 0) : nullptr;
    SDL_FreeSurface(pixels);
    // Streaming: the software renderer would keep a static one run-length coded.
    SDL_Texture* copy = converted ? SDL_CreateTexture(renderer, pixelFormat, SDL_TEXTUREACCESS_STREAMING,
                                                      pixelWidth_, pixelHeight_)
                                  : nullptr;
    if (copy && SDL_UpdateTexture(copy, nullptr, converted->pixels, converted->pitch) != 0) {
        SDL_DestroyTexture(copy);
        copy = nullptr;
    }
    SDL_FreeSurface(converted);
    // Without it the picture is still drawn, through its own copy.
    if (!copy) return own;
    // Alpha has no effect when this copy is drawn, unlike the ordinary one, which blends.
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
    gpuInFormat_ = copy;
    gpuInFormatPixels_ = pixelFormat;
    return copy;
}

// Must run while the renderer still exists, because pixels are read back from its textures here.
// Copies owned by other renderers are left alone.
void Texture::releaseGpuTextures(SDL_Renderer* renderer) {
    // Cleared first, so that the upload target no longer names a renderer that is going away.
    if (uploadTarget() == renderer) uploadTarget() = nullptr;
    for (Texture* texture : liveTextures()) {
        if (!texture->gpu_ || texture->gpuOwner_ != renderer) continue;
        // A static copy cannot be read back: a picture from a file is decoded
        // again when next needed.
        if (!texture->surface_ && (texture->gpuReadable_ || !texture->fromFile_))
            texture->surface_ = texture->takePixelsBack();
        texture->dropGpuCopy();
    }
}

}  // namespace engine
