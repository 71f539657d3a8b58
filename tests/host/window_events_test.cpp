// What each window event does to the game on the desktop.
#include <gtest/gtest.h>

#include "window_events.h"

namespace {

using host::WindowChange;

// Losing focus or the pointer expects None, because the window can still be in view; only
// minimised and hidden expect Background. Restored, maximised and shown each expect Foreground,
// whatever came before, since windowChange is given nothing but the event.
TEST(WindowEvents, OnlyAWindowThatCannotBeSeenGoesToTheBackground) {
    const struct {
        const char* name;
        Uint8 event;
        WindowChange change;
    } cases[] = {
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, WindowChange::Background},
        {"hidden", SDL_WINDOWEVENT_HIDDEN, WindowChange::Background},
        {"restored", SDL_WINDOWEVENT_RESTORED, WindowChange::Foreground},
        {"maximised", SDL_WINDOWEVENT_MAXIMIZED, WindowChange::Foreground},
        {"shown", SDL_WINDOWEVENT_SHOWN, WindowChange::Foreground},
        {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, WindowChange::None},
        {"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED, WindowChange::None},
        {"pointer left", SDL_WINDOWEVENT_LEAVE, WindowChange::None},
        {"moved", SDL_WINDOWEVENT_MOVED, WindowChange::None},
        {"uncovered", SDL_WINDOWEVENT_EXPOSED, WindowChange::Redraw},
        {"resized", SDL_WINDOWEVENT_RESIZED, WindowChange::Redraw},
        {"size changed", SDL_WINDOWEVENT_SIZE_CHANGED, WindowChange::Redraw},
    };
    // EXPECT rather than ASSERT lets the loop go on past a wrong row, and the printed name tells
    // which of the rows failed.
    for (const auto& c : cases) EXPECT_EQ(host::windowChange(c.event), c.change) << c.name;
}

}  // namespace
