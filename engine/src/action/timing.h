// Shared arithmetic of the action module's clocks.
#pragma once

#include <algorithm>

namespace engine::action_detail {

// Steps of float game time add up with rounding noise; an action counts as
// at its end once it is this close to it, so that e.g. 30 frames of 1/60 s
// always finish a half-second action.
inline double endTolerance(double duration) { return 1e-6 * (1.0 + duration); }

inline bool reachesEnd(double elapsed, double duration) { return elapsed >= duration - endTolerance(duration); }

inline float clampUnit(float t) { return t > 1 ? 1.0f : (t > 0 ? t : 0.0f); }

// Linear blend that lands exactly on `to` at t = 1.
inline float lerp(float from, float to, float t) { return t >= 1 ? to : from + (to - from) * t; }

}  // namespace engine::action_detail
