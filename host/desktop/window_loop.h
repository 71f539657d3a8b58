// The windowed run: a resizable window, real time, mouse, touch and keys.
#pragma once

#include <string>

#include "options.h"

namespace host {

// Returns the exit status: 0 when the director ended or the window closed.
int runWindowed(const Options& options, const std::string& assets);

}  // namespace host
