// The rectangle in which a touch rubs a picture: the picture's content size,
// unscaled and unrotated, centred on a given point, edges included.
#pragma once

#include "engine/base.h"

namespace face {

inline engine::Rect hitRect(engine::Vec2 centre, engine::Size size) {
    return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

// Each edge is computed from the centre on its own, so a point exactly on
// an edge is inside whatever the rounding of the width.
inline bool hits(engine::Vec2 centre, engine::Size size, engine::Vec2 point) {
    float halfWidth = size.width / 2;
    float halfHeight = size.height / 2;
    return point.x >= centre.x - halfWidth && point.x <= centre.x + halfWidth && point.y >= centre.y - halfHeight &&
           point.y <= centre.y + halfHeight;
}

}  // namespace face
