#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render.h"
#include "render/draw_list.h"
#include "render/quad_geometry.h"
#include "render/surface.h"

namespace engine {
namespace {

// SDL turns coordinates into ints (and fixed point) on the way; quads reaching
// beyond this many pixels, and NaN ones from a degenerate transform, are skipped.
constexpr float kMaxPixelCoordinate = 1 << 24;

// SDL's turned and mirrored copies go through a surface the size of the
// destination; beyond a few screens' worth the quad is tiled instead.
constexpr float kMaxTurnedCopyScreens = 4;

Uint8 alphaByte(float alpha) {
    return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

bool isDrawable(const render::PixelQuad& quad) {
    for (const SDL_FPoint& p : quad.corners) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        if (std::fabs(p.x) > kMaxPixelCoordinate || std::fabs(p.y) > kMaxPixelCoordinate) return false;
    }
    return !render::isFlat(quad);
}

bool isWholePixels(const Rect& r) {
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
    return whole(r.origin.x) && whole(r.origin.y) && whole(r.size.width) && whole(r.size.height);
}

// The part of a picture's own size that `source` names, in the pixels it
// holds: a picture decoded reduced covers the same area with fewer of them.
Rect inHeldPixels(const Texture& texture, const Rect& source) {
    if (!texture.isReduced()) return source;
    const float sx = float(texture.pixelWidth()) / float(texture.width());
    const float sy = float(texture.pixelHeight()) / float(texture.height());
    return Rect(source.origin.x * sx, source.origin.y * sy, source.size.width * sx, source.size.height * sy);
}

SDL_Rect toSdlRect(const Rect& r) {
    return {static_cast<int>(std::lround(r.origin.x)), static_cast<int>(std::lround(r.origin.y)),
            static_cast<int>(std::lround(r.size.width)), static_cast<int>(std::lround(r.size.height))};
}

// Without a view (or with an empty one) design points are output pixels.
Size designSizeOr(Size output) {
    View* view = Director::instance().view();
    Size size = view ? view->designSize() : Size();
    if (size.width > 0 && size.height > 0) return size;
    return {std::max(output.width, 1.0f), std::max(output.height, 1.0f)};
}

// The software renderer's target format, when its pixels are 8-bit
// channels in four bytes: converting an opaque picture to it once gives the
// very pixels converting it on every copy gives.
uint32_t plainCopyFormat(const render::Surface& surface) {
    uint32_t format = surface.softwarePixelFormat();
    bool eightBitChannels = format != 0 && SDL_PIXELTYPE(format) == SDL_PIXELTYPE_PACKED32 &&
                            SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888;
    return eightBitChannels ? format : 0;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window, WindowDrawing drawing) {
    auto surface = render::makeWindowSurface(window, drawing);
    if (!surface) return nullptr;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(surface)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int width, int height) {
    auto surface = render::makeOffscreenSurface(width, height);
    if (!surface) return nullptr;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(surface)));
}

SdlRenderer::SdlRenderer(std::unique_ptr<render::Surface> surface) : surface_(std::move(surface)) {
    SDL_SetRenderDrawBlendMode(sdlRenderer(), SDL_BLENDMODE_BLEND);
    // The newest renderer is the one that draws the frames from now on.
    Texture::setUploadRenderer(sdlRenderer());
    updateDesignToPixels();
}

SdlRenderer::~SdlRenderer() {
    Director& director = Director::instance();
    if (director.frameRenderer() == this) director.setFrameRenderer(nullptr);
    Texture::releaseGpuTextures(sdlRenderer());
}

SDL_Renderer* SdlRenderer::sdlRenderer() const { return surface_->renderer(); }

int SdlRenderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer(), &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer(), &w, &h);
    return h;
}

bool SdlRenderer::isSoftware() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(sdlRenderer(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void SdlRenderer::updateDesignToPixels() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer(), &w, &h);
    Size design = designSizeOr(Size(float(w), float(h)));
    toPixels_ = {w / design.width, h / design.height, w, h};
}

void SdlRenderer::renderFrame(Scene* scene) {
    SDL_Renderer* renderer = sdlRenderer();
    updateDesignToPixels();
    // The clear waits for the first draw: an opaque picture covering the
    // whole output makes it unnecessary.
    clearPending_ = true;
    plainCopyFormat_ = plainCopyFormat(*surface_);
    for (const render::DrawItem& item : render::buildDrawList(scene)) {
        item.node->draw(*this, item.world, item.alpha);
    }
    clearIfPending();
    // Read before presenting: afterwards the back buffer's content is undefined.
    CaptureQueue& captures = CaptureQueue::instance();
    if (captures.hasRequest()) captures.fulfil(readPixels(true));
    SDL_RenderPresent(renderer);
}

void SdlRenderer::drawTexture(Texture* texture, const Rect& sourceArea, const Vec2 corners[4], Color tint,
                              float alpha) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
    const Rect sourcePixels = inHeldPixels(*texture, sourceArea);
    Uint8 a = alphaByte(alpha);
    render::PixelQuad quad = toPixelQuad(corners);
    if (a == 0 || !isDrawable(quad)) return;
    SDL_Texture* gpu = texture->gpuTexture(sdlRenderer());
    if (!gpu) return;
    texture->noteDrawn();
    // SDL turns and scales a copy in full before clipping it to the output.
    if (render::isOutside(quad, toPixels_.outputWidth, toPixels_.outputHeight)) return;

    std::optional<render::RectangleOnScreen> rect = render::asRectangle(quad);
    bool copyable = rect && isWholePixels(sourcePixels);
    if (copyable && rect->angle == 0 && !rect->mirrored) {
        // Blending a pixel of full alpha gives the picture's own pixel: a copy
        // does the same work at a fraction of the cost.
        bool opaque = texture->isOpaque() && a == 255;
        if (!(opaque && coversOutput(rect->destination))) clearIfPending();
        clearPending_ = false;
        SDL_Rect source = toSdlRect(sourcePixels);
        if (opaque) gpu = plainCopyTexture(*texture, gpu, source, rect->destination, tint);
        SDL_SetTextureBlendMode(gpu, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(gpu, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(gpu, a);
        reportDrawFailure(SDL_RenderCopyF(sdlRenderer(), gpu, &source, &rect->destination));
        return;
    }
    clearIfPending();
    SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
    float outputArea = static_cast<float>(toPixels_.outputWidth) * toPixels_.outputHeight;
    if (copyable && rect->destination.w * rect->destination.h <= kMaxTurnedCopyScreens * outputArea) {
        SDL_SetTextureColorMod(gpu, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(gpu, a);
        SDL_Rect source = toSdlRect(sourcePixels);
        reportDrawFailure(SDL_RenderCopyExF(sdlRenderer(), gpu, &source, &rect->destination, rect->angle, nullptr,
                                            rect->mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE));
        return;
    }
    // Geometry takes its colour from the vertices alone.
    SDL_SetTextureColorMod(gpu, 255, 255, 255);
    SDL_SetTextureAlphaMod(gpu, 255);
    float w = static_cast<float>(texture->pixelWidth());
    float h = static_cast<float>(texture->pixelHeight());
    float left = sourcePixels.minX() / w, right = sourcePixels.maxX() / w;
    float top = sourcePixels.minY() / h, bottom = sourcePixels.maxY() / h;
    const SDL_FPoint uv[4] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    reportDrawFailure(render::drawTiled(sdlRenderer(), gpu, quad, uv, {tint.r, tint.g, tint.b, a},
                                        toPixels_.outputWidth, toPixels_.outputHeight));
}

void SdlRenderer::fillQuad(const Vec2 corners[4], Color color, float alpha) {
    Uint8 a = alphaByte(alpha);
    render::PixelQuad quad = toPixelQuad(corners);
    if (a == 0 || !isDrawable(quad)) return;
    clearIfPending();
    std::optional<render::RectangleOnScreen> rect = render::asRectangle(quad);
    if (rect && std::fmod(rect->angle, 90.0) == 0) {
        SDL_FRect box = rect->destination;
        if (rect->angle == 90 || rect->angle == 270) {
            box = {box.x + (box.w - box.h) / 2, box.y + (box.h - box.w) / 2, box.h, box.w};
        }
        SDL_SetRenderDrawColor(sdlRenderer(), color.r, color.g, color.b, a);
        reportDrawFailure(SDL_RenderFillRectF(sdlRenderer(), &box));
        return;
    }
    const SDL_FPoint uv[4] = {};
    reportDrawFailure(render::drawTiled(sdlRenderer(), nullptr, quad, uv, {color.r, color.g, color.b, a},
                                        toPixels_.outputWidth, toPixels_.outputHeight));
}

bool SdlRenderer::coversOutput(const SDL_FRect& destination) const {
    // SDL rounds the destination to whole pixels; a hair short still covers.
    constexpr float kSlack = 0.01f;
    return destination.x <= kSlack && destination.y <= kSlack &&
           destination.x + destination.w >= toPixels_.outputWidth - kSlack &&
           destination.y + destination.h >= toPixels_.outputHeight - kSlack;
}

// An opaque picture copied pixel for pixel, untinted, is copied row by row
// from a copy in the output's format instead of converted pixel by pixel.
SDL_Texture* SdlRenderer::plainCopyTexture(Texture& texture, SDL_Texture* own, const SDL_Rect& source,
                                           const SDL_FRect& destination, Color tint) const {
    bool unscaled = destination.w == float(source.w) && destination.h == float(source.h);
    bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255;
    if (plainCopyFormat_ == 0 || !unscaled || !untinted) return own;
    return texture.gpuTextureIn(sdlRenderer(), plainCopyFormat_);
}

void SdlRenderer::clearIfPending() {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_SetRenderDrawColor(sdlRenderer(), 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer());
}

render::PixelQuad SdlRenderer::toPixelQuad(const Vec2 corners[4]) const {
    render::PixelQuad quad;
    for (int i = 0; i < 4; ++i) {
        quad.corners[i] = {corners[i].x * toPixels_.scaleX, toPixels_.outputHeight - corners[i].y * toPixels_.scaleY};
    }
    return quad;
}

void SdlRenderer::reportDrawFailure(int sdlResult) {
    if (sdlResult == 0 || drawFailureLogged_) return;
    drawFailureLogged_ = true;
    logError(std::string("render: cannot draw a quad: ") + SDL_GetError());
}

CapturedPixels SdlRenderer::readPixels() const { return readPixels(false); }

CapturedPixels SdlRenderer::readPixels(bool rendererOrder) const {
    CapturedPixels pixels;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer(), &w, &h) != 0 || w <= 0 || h <= 0) {
        logError(std::string("render: cannot read the frame size: ") + SDL_GetError());
        return pixels;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    Uint32 format = rendererOrder ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
    if (SDL_RenderReadPixels(sdlRenderer(), nullptr, format, rgba.data(), w * 4) != 0) {
        logError(std::string("render: cannot read the frame's pixels: ") + SDL_GetError());
        return pixels;
    }
    pixels.width = w;
    pixels.height = h;
    pixels.rgba = std::move(rgba);
    pixels.bgra = rendererOrder;
    return pixels;
}

bool SdlRenderer::savePng(const std::string& path) const {
    CapturedPixels pixels = readPixels();
    if (pixels.rgba.empty()) {
        logError("render: nothing to write to " + path);
        return false;
    }
    return writePngAtomically(pixels, path);
}

}  // namespace engine
