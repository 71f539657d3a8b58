/*
 * Scales points between screen pixels and design units. create() fixes the frame size as the
 * requested rect times the zoom, setDesignSize() chooses the design size, and the conversions
 * multiply each axis by the ratio of the two. While no positive design width is held, designSize()
 * answers with the frame size, so screenToDesign() then changes nothing but the direction of y.
 */
#include "engine/view.h"

#include <cmath>

namespace engine {
namespace {

ContextAttributes& contextAttrs() {
    static ContextAttributes attrs;
    return attrs;
}

}  // namespace

View* View::create(const std::string& title, const Rect& rect, float frameZoom) {
    auto* view = makeAutoreleased<View>();
    view->title_ = title;
    // Zero, negative and NaN zooms become 1, so the zoom cannot empty or mirror the frame.
    view->frameZoom_ = frameZoom > 0 ? frameZoom : 1.0f;
    view->frameSize_ = {rect.size.width * view->frameZoom_, rect.size.height * view->frameZoom_};
    return view;
}

void View::setContextAttributes(const ContextAttributes& attrs) { contextAttrs() = attrs; }

ContextAttributes View::contextAttributes() { return contextAttrs(); }

void View::setDesignSize(float width, float height, ResolutionPolicy /*policy*/) {
    // The negated form also catches NaN, which a plain "<= 0" test would let through.
    if (!(width > 0 && height > 0)) {
        logError("View: design resolution " + std::to_string(width) + "x" + std::to_string(height) +
                 " is not a positive size; keeping the old one");
        return;
    }
    designSize_ = {width, height};
}

Size View::designSize() const { return designSize_.width > 0 ? designSize_ : frameSize_; }

// With a 960x640 frame and a 480x320 design, pixel (240, 160) gives x = 240 * 480 / 960 = 120 and
// y = (640 - 160) * 320 / 640 = 240.
Vec2 View::screenToDesign(Vec2 pixel) const {
    if (frameSize_.width <= 0 || frameSize_.height <= 0) return {};
    // Exact fit: each axis is stretched on its own; screen y grows downwards.
    Size design = designSize();
    return {pixel.x * design.width / frameSize_.width,
            (frameSize_.height - pixel.y) * design.height / frameSize_.height};
}

Vec2 View::designToScreen(Vec2 point) const {
    if (designSize_.width <= 0 || designSize_.height <= 0) return {};
    return {point.x * frameSize_.width / designSize_.width,
            frameSize_.height - point.y * frameSize_.height / designSize_.height};
}

// Rounds up so that a partly covered pixel counts: at 2 pixels per point, 10.3 points need 21
// pixels.
PixelSize View::pixelsCovering(Size points) const {
    const Size design = designSize();
    const float perPointX = design.width > 0 && frameSize_.width > 0 ? frameSize_.width / design.width : 1;
    const float perPointY = design.height > 0 && frameSize_.height > 0 ? frameSize_.height / design.height : 1;
    return {int(std::ceil(points.width * perPointX)), int(std::ceil(points.height * perPointY))};
}

}  // namespace engine
