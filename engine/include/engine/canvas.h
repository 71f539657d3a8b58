// The drawing surface a node sees: textured and filled quads.
#pragma once

#include "engine/base.h"

namespace engine {

class Texture;

// What the renderer offers nodes to draw with. Corners are in design points,
// bottom-left, bottom-right, top-left, top-right; alpha in 0..1.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void drawTexture(Texture* texture, const Rect& sourcePixels, const Vec2 corners[4], Color tint,
                             float alpha) = 0;
    virtual void fillQuad(const Vec2 corners[4], Color color, float alpha) = 0;
};

}  // namespace engine
