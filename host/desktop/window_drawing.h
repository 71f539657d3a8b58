// How the window draws: what --renderer asked for, with "auto" settled by
// asking the display's GL driver (in a child process) what it is.
#pragma once

#include <string>

#include "engine/render.h"
#include "options.h"

namespace host {

struct DrawingChoice {
    engine::WindowDrawing drawing = engine::WindowDrawing::Gpu;
    std::string reason;
};

DrawingChoice chooseDrawing(RendererChoice asked);

}  // namespace host
