// What a window event means to the game. Each host has its own mapping: the
// desktop's follows the window, the browser's follows the page.
#pragma once

namespace host {

enum class WindowChange { None, Background, Foreground, Redraw };

}  // namespace host
