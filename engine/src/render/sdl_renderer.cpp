#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render.h"
#include "render/draw_list.h"
#include "render/surface.h"

namespace engine {
namespace {

// Beyond this many pixels SDL's software rasteriser overflows its fixed-point
// coordinates; such quads (and NaN ones from a degenerate transform) are skipped.
constexpr float kMaxPixelCoordinate = 1 << 24;

// Corners arrive bottom-left, bottom-right, top-left, top-right.
constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

Uint8 alphaByte(float alpha) {
    return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

bool isDrawable(const SDL_Vertex vertices[4]) {
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint& p = vertices[i].position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        if (std::fabs(p.x) > kMaxPixelCoordinate || std::fabs(p.y) > kMaxPixelCoordinate) return false;
    }
    return true;
}

Size designSize() {
    GLView* view = Director::getInstance()->getOpenGLView();
    Size size = view ? view->getDesignResolutionSize() : Size(1136, 640);
    if (size.width <= 0 || size.height <= 0) return {1136, 640};
    return size;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window) {
    auto surface = render::makeWindowSurface(window);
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
}

SdlRenderer::~SdlRenderer() {
    Director* director = Director::getInstance();
    if (director->getFrameRenderer() == this) director->setFrameRenderer(nullptr);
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
    Size design = designSize();
    toPixels_ = {w / design.width, h / design.height, static_cast<float>(h)};
}

void SdlRenderer::renderFrame(Scene* scene) {
    SDL_Renderer* renderer = sdlRenderer();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    updateDesignToPixels();
    for (const render::DrawItem& item : render::buildDrawList(scene)) {
        item.node->draw(*this, item.world, item.alpha);
    }
    // Read before presenting: afterwards the back buffer's content is undefined.
    CaptureQueue& captures = CaptureQueue::instance();
    if (captures.hasRequest()) captures.fulfil(readPixels());
    SDL_RenderPresent(renderer);
}

void SdlRenderer::drawTexture(Texture* texture, const Rect& sourcePixels, const Vec2 corners[4], Color3B tint,
                              float alpha) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
    SDL_Texture* gpu = texture->gpuTexture(sdlRenderer());
    if (!gpu) return;
    float w = static_cast<float>(texture->width());
    float h = static_cast<float>(texture->height());
    float left = sourcePixels.minX() / w, right = sourcePixels.maxX() / w;
    float top = sourcePixels.minY() / h, bottom = sourcePixels.maxY() / h;
    const float uv[4][2] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    drawQuad(gpu, corners, uv, tint, alpha);
}

void SdlRenderer::fillQuad(const Vec2 corners[4], Color3B color, float alpha) {
    const float uv[4][2] = {};
    drawQuad(nullptr, corners, uv, color, alpha);
}

void SdlRenderer::drawQuad(SDL_Texture* texture, const Vec2 corners[4], const float uv[4][2], Color3B color,
                           float alpha) {
    Uint8 a = alphaByte(alpha);
    if (a == 0) return;
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = {corners[i].x * toPixels_.scaleX,
                                toPixels_.outputHeight - corners[i].y * toPixels_.scaleY};
        vertices[i].color = {color.r, color.g, color.b, a};
        vertices[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    if (!isDrawable(vertices)) return;
    if (SDL_RenderGeometry(sdlRenderer(), texture, vertices, 4, kQuadIndices, 6) != 0 && !drawFailureLogged_) {
        drawFailureLogged_ = true;
        logError(std::string("render: cannot draw a quad: ") + SDL_GetError());
    }
}

CapturedPixels SdlRenderer::readPixels() const {
    CapturedPixels pixels;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer(), &w, &h) != 0 || w <= 0 || h <= 0) {
        logError(std::string("render: cannot read the frame size: ") + SDL_GetError());
        return pixels;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
        logError(std::string("render: cannot read the frame's pixels: ") + SDL_GetError());
        return pixels;
    }
    pixels.width = w;
    pixels.height = h;
    pixels.rgba = std::move(rgba);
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
