// The scene factories of the four activities, by activity index.
#pragma once

#include "engine/scene.h"

namespace shell {

// A new scene of activity `index` (0 to 3); nullptr for any other index.
engine::Scene* activityScene(int index);

}  // namespace shell
