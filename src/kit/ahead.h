// What a screen gets ready while it is shown: the scene files and pictures of
// the screens it can lead to, read and decoded in the background, so that
// switching to one of them builds it without decoding anything.
#pragma once

#include <initializer_list>
#include <vector>

#include "kit/scene_names.h"

namespace kit {

using ScreensAhead = std::vector<const ScreenNames*>;

// In place of what the previous screen kept ahead; the exit prompt, which
// opens over every screen, is always among them.
void keepAhead(const ScreensAhead& screens);
// Added to what is kept ahead, for a switch that is about to come.
void addAhead(const ScreensAhead& screens);

}  // namespace kit
