// Captured pixels written as a PNG file in one piece.
#pragma once

#include <string>

#include "engine/capture.h"

namespace engine {

// writePngAtomically without the log line: the reason goes to `error`, so
// the capture's worker may call it.
bool writePngAtomicallyQuiet(const CapturedPixels& pixels, const std::string& path, std::string& error);

}  // namespace engine
