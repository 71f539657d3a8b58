// What GL driver the display has. A software rasterizer (Mesa's llvmpipe on
// a machine without a GPU, or under a virtual X server) costs far more memory
// and time than SDL's own software renderer drawing straight into the window,
// so the window asks before it chooses how to draw.
#pragma once

#include <string>
#include <vector>

namespace host {

struct GlDriver {
    bool found = false;
    std::string name;     // GL_RENDERER of a context made on the display, when found
    std::string problem;  // why there is none, when not found
    // The shared libraries making the context loaded (the driver's files).
    std::vector<std::string> libraries;
};

// Makes a hidden 1x1 GL window and a context on it in this process, reads
// the renderer's name and takes both down. The driver's libraries stay
// loaded for the rest of the process (Mesa's cannot be unloaded).
GlDriver probeGlDriverHere();

// The same probe in a child process (this program run with --gl-probe), so
// that the driver's libraries never enter this one; waits at most
// `timeoutMs` for its answer.
GlDriver probeGlDriverApart(int timeoutMs = 5000);

// What a --gl-probe run does: prints a line "library PATH" for each library
// the driver loaded and then the renderer's name, or the problem to stderr;
// exit status 0 when a driver was found.
int runGlProbe();

// Whether a GL_RENDERER name is that of a rasterizer running on the CPU.
bool isSoftwareRasterizer(const std::string& rendererName);

}  // namespace host
