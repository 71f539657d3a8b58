/*
 * Holds the window title, the frame size in pixels and the design size, and converts screen points
 * into design coordinates. The context attributes are shared by all views and can be set before
 * one exists.
 */
#include "engine/scene.h"

namespace engine {
namespace {

GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

}  // namespace

GLView* GLView::createWithRect(const std::string& title, const Rect& rect, float frameZoom) {
    auto* view = makeAutoreleased<GLView>();
    view->title_ = title;
    // A zoom of zero or less counts as 1; a 960x640 rect at zoom 0.5 gives a 480x320 frame.
    view->frameZoom_ = frameZoom > 0 ? frameZoom : 1.0f;
    view->frameSize_ = {rect.size.width * view->frameZoom_, rect.size.height * view->frameZoom_};
    return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs() = attrs; }

GLContextAttrs GLView::getGLContextAttrs() { return contextAttrs(); }

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy /*policy*/) {
    // Written as a negation so that NaN is rejected too.
    if (!(width > 0 && height > 0)) {
        logError("GLView: design resolution " + std::to_string(width) + "x" + std::to_string(height) +
                 " is not a positive size; keeping the old one");
        return;
    }
    designSize_ = {width, height};
}

// With a 960x640 frame and a 480x320 design, pixel (240, 160) becomes (120, 240). An empty frame
// yields a default Vec2, which avoids dividing by zero.
Vec2 GLView::screenToDesign(Vec2 pixel) const {
    if (frameSize_.width <= 0 || frameSize_.height <= 0) return {};
    // Exact fit: each axis is stretched on its own; screen y grows downwards.
    return {pixel.x * designSize_.width / frameSize_.width,
            (frameSize_.height - pixel.y) * designSize_.height / frameSize_.height};
}

}  // namespace engine
