// Turns SDL's events into the game's touches, back key and lifecycle. Shared
// by the desktop window and the browser page, which differ only in what a
// window event means (see window_change.h).
#pragma once

#include <SDL.h>

#include "engine/base.h"
#include "window_change.h"

namespace host {

class InputPump {
public:
    using Meaning = WindowChange (*)(Uint8 windowEvent);
    InputPump(SDL_Window* window, Meaning meaning);

    // False when the window was closed.
    bool pump();
    // True once after the window was brought back, resized or uncovered.
    bool takeRedraw();

private:
    void handle(const SDL_Event& event);
    engine::Vec2 toDesign(float px, float py) const;
    engine::Vec2 fingerToDesign(const SDL_TouchFingerEvent& finger) const;
    void lifecycle(Uint8 windowEvent);

    SDL_Window* window_;
    Meaning meaning_;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    bool redraw_ = false;
};

// The Android back key: Escape on a keyboard, the browser's back navigation.
void sendBackKey();

}  // namespace host
