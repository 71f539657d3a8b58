// What a window event means to the game. Only a window that cannot be seen
// (minimised or hidden) sends the app to the background; losing the focus is
// not going away. A window resized or uncovered is drawn again at once.
#pragma once

#include <SDL.h>

#include "window_change.h"

namespace host {

inline WindowChange windowChange(Uint8 windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: return WindowChange::Background;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: return WindowChange::Foreground;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: return WindowChange::Redraw;
        default: return WindowChange::None;
    }
}

}  // namespace host
