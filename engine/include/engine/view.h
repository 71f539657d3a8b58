// The surface the game is drawn to and the design area stretched over it.
#pragma once

#include <string>

#include "engine/base.h"
#include "engine/image.h"

namespace engine {

struct ContextAttributes {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8,
        multisamplingCount = 0;
};

enum class ResolutionPolicy { ExactFit };

// The view: the surface the game is drawn to, in pixels, and the design area
// stretched over it. The host (or the launch) creates it, the game sets its
// design size; the director, the renderer and the scene loader read it.
class View : public Ref {
public:
    static View* create(const std::string& title, const Rect& rect, float frameZoom = 1.0f);
    static void setContextAttributes(const ContextAttributes& attrs);
    static ContextAttributes contextAttributes();

    const std::string& title() const { return title_; }
    Size frameSize() const { return frameSize_; }
    void setFrameSize(Size s) { frameSize_ = s; }
    float frameZoom() const { return frameZoom_; }
    void setDesignSize(float width, float height, ResolutionPolicy policy);
    // Until the game sets one, the design area is the frame, point for pixel.
    Size designSize() const;
    // Exact fit: the whole design area always shows.
    Size visibleSize() const { return designSize(); }
    // Screen pixel (top-left origin) to design point (bottom-left origin).
    Vec2 screenToDesign(Vec2 pixel) const;
    // Design point to screen pixel: the inverse of screenToDesign.
    Vec2 designToScreen(Vec2 point) const;
    // The screen pixels a box of `points` covers, rounded up: at most what
    // a picture shown in that box needs.
    PixelSize pixelsCovering(Size points) const;

private:
    std::string title_;
    Size frameSize_;
    float frameZoom_ = 1;
    Size designSize_;  // zero until set
};

}  // namespace engine
