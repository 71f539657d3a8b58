// Where the kit leads: the shell's screens (the main menu and its album, the
// selection screen, the exit prompt) and the advertisement, which the kit
// cannot name because it stands below them. The game sets them once at
// start-up; a route that is not set does nothing.
#pragma once

#include "engine/scene.h"
#include "kit/scene_names.h"

namespace kit {

struct Routes {
    engine::Scene* (*menu)() = nullptr;
    const ScreenNames& (*menuNames)() = nullptr;
    // The album, which opens over the main menu.
    const ScreenNames& (*albumNames)() = nullptr;
    engine::Scene* (*selection)() = nullptr;
    const ScreenNames& (*selectionNames)() = nullptr;
    void (*attachExitPrompt)(engine::Layer* screen) = nullptr;
    const ScreenNames& (*exitPromptNames)() = nullptr;
    void (*showAdvert)() = nullptr;
};

void setRoutes(const Routes& routes);
const Routes& routes();

// A new main menu, or a new selection screen, in place of the running scene.
void openMenu();
void openSelection();
// The full-screen advertisement; returns at once.
void showAdvert();

}  // namespace kit
