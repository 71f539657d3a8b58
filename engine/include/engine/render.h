// Drawing of the running scene through SDL_Renderer: into a window on the
// desktop, or into an offscreen software surface when headless. Both draw
// through the same code; they differ only in where the pixels end up.
//
//     std::unique_ptr<SdlRenderer> renderer = SdlRenderer::offscreen(1136, 640);
//     Director::instance().setFrameRenderer(renderer.get());
//     Director::instance().runFrame(1.0f / 60);
//     renderer->savePng("frame.png");
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/capture.h"
#include "engine/textures.h"
#include "engine/scene.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_FRect;
struct SDL_Rect;

namespace engine {

namespace render {
// Where an SdlRenderer draws to: owns the SDL_Renderer (and, offscreen, the
// surface behind it).
class Surface;
struct PixelQuad;
}  // namespace render

// How a window's frames reach the screen.
enum class WindowDrawing {
    // SDL's accelerated renderer (the software one when there is none).
    Gpu,
    // SDL's software renderer into the window's own pixels, never through GL:
    // where the only GL driver rasterizes on the CPU anyway, this costs a
    // fraction of that driver's memory and time.
    Software,
};

class SdlRenderer : public FrameRenderer, public Canvas {
public:
    // A renderer for `window` drawing as `drawing` says, the software one
    // when no accelerated driver is available; which one it is, is logged.
    // nullptr (logged) when nothing works.
    // The window must outlive the renderer.
    static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window, WindowDrawing drawing = WindowDrawing::Gpu);
    // A software renderer drawing into a `width` x `height` surface of its own.
    // nullptr (logged) for a non-positive size or when SDL fails.
    static std::unique_ptr<SdlRenderer> offscreen(int width, int height);

    // Drops the textures uploaded for this renderer and, when it is the
    // director's frame renderer, uninstalls it.
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to black (unless an opaque picture covers the whole output
    // first), draws every visible node of `scene` in draw order,
    // hands the frame to a pending screen capture and presents it.
    void renderFrame(Scene* scene) override;

    void drawTexture(Texture* texture, const Rect& sourcePixels, const Vec2 corners[4], Color tint,
                     float alpha) override;
    void fillQuad(const Vec2 corners[4], Color color, float alpha) override;

    // The pixels drawn so far, rows top to bottom; empty (logged) when SDL
    // cannot read them. After a window frame has been presented its pixels
    // are undefined for accelerated drivers; tests and tools read offscreen.
    CapturedPixels readPixels() const;
    // readPixels() written as a PNG through a temporary file.
    bool savePng(const std::string& path) const;
    // With `rendererOrder` the bytes stay B, G, R, A (a plain copy for the
    // software renderer), flagged as such; for captures.
    CapturedPixels readPixels(bool rendererOrder) const;

    // Output size in pixels (follows a resized window).
    int outputWidth() const;
    int outputHeight() const;
    SDL_Renderer* sdlRenderer() const;
    // Whether SDL's software renderer does the drawing.
    bool isSoftware() const;

private:
    explicit SdlRenderer(std::unique_ptr<render::Surface> surface);
    // Design point (y up) to output pixel (y down) for the current frame.
    struct DesignToPixels {
        float scaleX = 1;
        float scaleY = 1;
        int outputWidth = 0;
        int outputHeight = 0;
    };
    void updateDesignToPixels();
    render::PixelQuad toPixelQuad(const Vec2 corners[4]) const;
    void reportDrawFailure(int sdlResult);
    bool coversOutput(const SDL_FRect& destination) const;
    void clearIfPending();
    SDL_Texture* plainCopyTexture(Texture& texture, SDL_Texture* own, const SDL_Rect& source,
                                  const SDL_FRect& destination, Color tint) const;

    std::unique_ptr<render::Surface> surface_;
    DesignToPixels toPixels_;
    // The frame's clear, not yet made: the first draw decides whether it is needed.
    bool clearPending_ = false;
    // The format the software renderer draws into this frame, when plain
    // copies may use pictures held in it (see Texture::gpuTextureIn); else 0.
    uint32_t plainCopyFormat_ = 0;
    // A failing draw would fail every frame; one line in the log is enough.
    bool drawFailureLogged_ = false;
};

}  // namespace engine
