// What a screen gets ready while it is shown: the scene files and pictures of
// the screens it can lead to, read and decoded in the background, and their
// sound effects, decoded one a frame, so that switching to one of them
// builds it without decoding anything.
#pragma once

#include <initializer_list>
#include <vector>

#include "kit/scene_names.h"

namespace kit {

using ScreensAhead = std::vector<const ScreenNames*>;

// In place of what the previous screen kept ahead; the exit prompt, the main
// menu with its album and the selection screen, a tap or two away from every
// screen, are always among them.
void keepAhead(const ScreensAhead& screens);

}  // namespace kit
