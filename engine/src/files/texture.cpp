/*
 * Holds a decoded picture as an SDL surface and uploads it when a renderer first asks. The surface
 * is kept, so the upload can be repeated for another renderer or after a release. Every texture
 * stands in one shared set for its whole life, which lets releaseGpuTextures reach them all.
 */
#include <unordered_set>

#include <SDL.h>

#include "engine/files.h"
#include "files/image_io.h"

namespace engine {
namespace {

// Only the game thread creates and destroys textures. Never destroyed, so
// textures released during static destruction still find it.
std::unordered_set<Texture*>& liveTextures() {
    static auto* textures = new std::unordered_set<Texture*>;
    return *textures;
}

// Takes over `surface`: when conversion is needed the original is freed, even if the conversion
// fails and null comes back.
SDL_Surface* toTextureFormat(SDL_Surface* surface) {
    if (!surface || surface->format->format == kTexturePixelFormat) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, kTexturePixelFormat, 0);
    SDL_FreeSurface(surface);
    return converted;
}

}  // namespace

// A null surface gives size 0 and not opaque. `surface_` must stay declared before the members
// computed from it.
Texture::Texture(SDL_Surface* surface, std::string path, bool opaque)
    : surface_(toTextureFormat(surface)),
      path_(std::move(path)),
      width_(surface_ ? surface_->w : 0),
      height_(surface_ ? surface_->h : 0),
      opaque_(opaque && surface_) {
    liveTextures().insert(this);
}

Texture::Texture(SDL_Surface* surface, std::string path) : Texture(surface, std::move(path), true) {
    // Scanned after the delegated constructor, so the pixels are already in the texture format.
    opaque_ = surface_ && hasOnlyOpaquePixels(surface_);
}

Texture::~Texture() {
    liveTextures().erase(this);
    if (gpu_) SDL_DestroyTexture(gpu_);
    SDL_FreeSurface(surface_);
}

std::vector<const Texture*> Texture::live() { return {liveTextures().begin(), liveTextures().end()}; }

SDL_Texture* Texture::gpuTexture(SDL_Renderer* renderer) {
    if (!renderer || !surface_) return nullptr;
    if (gpu_ && gpuOwner_ == renderer) return gpu_;
    if (gpu_) SDL_DestroyTexture(gpu_);
    gpu_ = SDL_CreateTextureFromSurface(renderer, surface_);
    gpuOwner_ = gpu_ ? renderer : nullptr;
    if (!gpu_) {
        // Later calls try the upload again but log nothing more.
        if (!uploadFailureReported_) logError("cannot upload picture \"" + path_ + "\": " + SDL_GetError());
        uploadFailureReported_ = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
    return gpu_;
}

// Must run before the renderer is destroyed: SDL frees its textures along with it, and `gpu_`
// would dangle.
void Texture::releaseGpuTextures(SDL_Renderer* renderer) {
    for (Texture* texture : liveTextures()) {
        if (texture->gpu_ && texture->gpuOwner_ == renderer) {
            SDL_DestroyTexture(texture->gpu_);
            texture->gpu_ = nullptr;
            texture->gpuOwner_ = nullptr;
        }
    }
}

}  // namespace engine
