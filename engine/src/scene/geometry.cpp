/*
 * Computes the matrices that carry a node's local coordinates to its parent and to the world, plus
 * the variant with the orbit effect used for drawing. In concat the right-hand transform is
 * applied to a point first, which is why parents stand on the left.
 */
#include "engine/node.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

Affine translation(Vec2 by) { return {1, 0, 0, 1, by.x, by.y}; }

// Orthographic view of the node's plane from the orbit camera: the axis at
// `xAngle` is foreshortened by cos(zAngle); cos < 0 shows the back, mirrored.
Affine orbitFlip(const Node::Orbit& orbit) {
    // With xAngle 0, a zAngle of 90 gives -1 and squeezes x to nothing; 180 gives -2, so x is
    // scaled by -1 and mirrored while y stays.
    float shrink = std::cos(radians(orbit.zAngle)) - 1;
    float ux = std::cos(radians(orbit.xAngle));
    float uy = std::sin(radians(orbit.xAngle));
    return {1 + shrink * ux * ux, shrink * ux * uy, shrink * ux * uy, 1 + shrink * uy * uy, 0, 0};
}

}  // namespace

Affine Node::transformToParent() const {
    float angle = radians(rotation_);
    float cosA = std::cos(angle);
    float sinA = std::sin(angle);
    // Clockwise on screen with y up: x' = cos*x + sin*y, y' = -sin*x + cos*y.
    Affine rotateScale{cosA * scaleX_, -sinA * scaleX_, sinA * scaleY_, cosA * scaleY_, 0, 0};
    Size size = contentSize();
    Vec2 anchorPoints{anchor_.x * size.width, anchor_.y * size.height};
    // The anchor is moved to the origin, then scaled and rotated, then placed at the position.
    // Unrotated and unscaled, size 100x50 with anchor (0.5, 0.5) at (200, 100) puts the local
    // origin at (150, 75).
    return translation(position_).concat(rotateScale).concat(translation(anchorPoints * -1.0f));
}

Affine Node::transformToWorld() const {
    Affine t = transformToParent();
    for (const Node* p = parent_; p; p = p->parent_) t = p->transformToParent().concat(t);
    return t;
}

// In the parent's coordinates, and without the orbit effect.
Rect Node::boundingBox() const {
    Size size = contentSize();
    return transformToParent().applyToRect(Rect(0, 0, size.width, size.height));
}

Affine Node::drawTransformToParent() const {
    Affine local = transformToParent();
    if (!orbit_.active) return local;
    Size size = contentSize();
    Vec2 anchorPoints{anchor_.x * size.width, anchor_.y * size.height};
    // Shifting by the anchor and back makes the orbit turn about the anchor point.
    return local.concat(translation(anchorPoints))
        .concat(orbitFlip(orbit_))
        .concat(translation(anchorPoints * -1.0f));
}

// The corners go row by row, not around the outline: both at minY first, then both at maxY.
void transformCorners(const Affine& t, const Rect& local, Vec2 out[4]) {
    out[0] = t.apply({local.minX(), local.minY()});
    out[1] = t.apply({local.maxX(), local.minY()});
    out[2] = t.apply({local.minX(), local.maxY()});
    out[3] = t.apply({local.maxX(), local.maxY()});
}

}  // namespace engine
