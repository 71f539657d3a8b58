// The GL driver's answer kept from the last run, so that the window need not
// wait for a probe on the way to its first frame. It holds while the display
// is the same and every file of the driver is as it was (same size, same
// modification time): a driver updated or swapped is probed again.
#pragma once

#include <optional>
#include <string>

#include "gl_probe.h"

namespace host {

// "<XDG_CACHE_HOME or ~/.cache>/zevrali/gl-driver"; "" without a home.
std::string glDriverMemoryFile();

// Which display the window opens on: the video driver and the display named
// by the environment, with the variables that make Mesa or the GL loader
// pick another driver.
std::string displayIdentity();

// The driver remembered for `display` in `file`, when it still holds.
std::optional<GlDriver> recallGlDriver(const std::string& file, const std::string& display);

// Keeps a found driver with the stamps of its files; false when it cannot be
// written. Written whole to a temporary file and renamed into place.
bool rememberGlDriver(const std::string& file, const std::string& display, const GlDriver& driver);

}  // namespace host
