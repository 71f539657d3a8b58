/*
 * Changes a node's position, scale, rotation and orbit over time. For the first three, start()
 * records the node's present value, and update() works from that record and t rather than from the
 * node's current value. Rounding therefore does not build up over the frames, but two such actions
 * running on one property overwrite each other. The orbit takes both its start and its change from
 * create().
 */
#include <cmath>

#include "action/timing.h"
#include "engine/action.h"

namespace engine {

using action_detail::lerp;

namespace {

Vec2 lerpPoint(Vec2 from, Vec2 to, float t) { return {lerp(from.x, to.x, t), lerp(from.y, to.y, t)}; }

}  // namespace

// ---------------------------------------------------------------- moves

MoveTo* MoveTo::create(float duration, Vec2 position) { return makeAutoreleased<MoveTo>(duration, position); }

void MoveTo::start(Node* target) {
    IntervalAction::start(target);
    if (target) start_ = target->position();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerpPoint(start_, end_, t));
}

MoveBy* MoveBy::create(float duration, Vec2 delta) { return makeAutoreleased<MoveBy>(duration, delta); }

// Each start takes a new origin, so repeats add up: with a delta of (5, 0), a node at (10, 0) ends
// at (15, 0) and after a second run at (20, 0).
void MoveBy::start(Node* target) {
    IntervalAction::start(target);
    if (target) start_ = target->position();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

// A negative count becomes 0, which leaves a straight move without arcs.
JumpTo::JumpTo(float duration, Vec2 position, float height, int jumps)
    : IntervalAction(duration), end_(position), height_(height), jumps_(jumps > 0 ? jumps : 0) {}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return makeAutoreleased<JumpTo>(duration, position, height, jumps);
}

void JumpTo::start(Node* target) {
    IntervalAction::start(target);
    if (target) start_ = target->position();
}

void JumpTo::update(float t) {
    if (!target_) return;
    Vec2 p = lerpPoint(start_, end_, t);
    if (t < 1) {
        // Position within the current jump, 0 to 1. With 2 jumps, t = 0.25 gives 0.5 and the
        // parabola 4 * 0.5 * 0.5 = 1, the full height; t = 0.5 gives 0, back on the line.
        const float share = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        p.y += height_ * 4 * share * (1 - share);
    }
    target_->setPosition(p);
}

// ---------------------------------------------------------------- scale and rotation

ScaleTo* ScaleTo::create(float duration, float scale) { return makeAutoreleased<ScaleTo>(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

// The axes are recorded apart, so an uneven scale blends correctly into an even one: from (1, 2)
// to 3, t = 0.5 gives (2, 2.5).
void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    if (!target) return;
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

RotateBy* RotateBy::create(float duration, float degrees) { return makeAutoreleased<RotateBy>(duration, degrees); }

void RotateBy::start(Node* target) {
    IntervalAction::start(target);
    if (target) start_ = target->rotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateTo* RotateTo::create(float duration, float degrees) { return makeAutoreleased<RotateTo>(duration, degrees); }

void RotateTo::start(Node* target) {
    IntervalAction::start(target);
    if (target) start_ = target->rotation();
}

// Blends the plain numbers without seeking the shorter way round: from 350 to 10 it turns back
// through 180.
void RotateTo::update(float t) {
    if (target_) target_->setRotation(lerp(start_, end_, t));
}

// ---------------------------------------------------------------- orbit camera

OrbitFlip* OrbitFlip::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    return makeAutoreleased<OrbitFlip>(duration, Node::Orbit{true, radius, angleZ, angleX},
                                         Node::Orbit{true, deltaRadius, deltaAngleZ, deltaAngleX});
}

void OrbitFlip::start(Node* target) {
    IntervalAction::start(target);
    // Applies the starting orbit at once instead of at the first step. It has to follow the base
    // start(), as update() does nothing without a target.
    update(0);
}

void OrbitFlip::update(float t) {
    if (!target_) return;
    target_->setOrbit({true, start_.radius + delta_.radius * t, start_.zAngle + delta_.zAngle * t,
                       start_.xAngle + delta_.xAngle * t});
}

}  // namespace engine
