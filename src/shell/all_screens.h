// Every screen's list of the names it loads, for the asset validator.
#pragma once

#include <vector>

#include "kit/scene_names.h"

namespace shell {

// A new screen gives its list from a static `screenNames()` and is added in
// all_screens.cpp.
const std::vector<kit::ScreenNames>& allScreens();

}  // namespace shell
