// The scene factories of the four activities, by activity index.
#pragma once

#include "engine/scene.h"
#include "kit/scene_names.h"

namespace shell {

constexpr int kActivityCount = 4;

// A new scene of activity `index` (0 to 3); nullptr for any other index.
engine::Scene* activityScene(int index);
// What activity `index` loads by name; nullptr for any other index.
const kit::ScreenNames* activityNames(int index);

}  // namespace shell
