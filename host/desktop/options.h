// Command-line options of the desktop host.
#pragma once

#include <optional>
#include <string>

namespace host {

// How the window draws (--renderer).
enum class RendererChoice {
    Automatic,  // the GPU, unless the display's only GL driver renders on the CPU
    Gpu,
    Software,
};

struct Options {
    bool headless = false;
    bool mute = false;
    bool help = false;
    std::string dataDir;
    std::string assets;
    int width = 1136;
    int height = 640;
    bool sizeGiven = false;
    std::string script;
    long frames = -1;  // -1: until the director ends
    RendererChoice renderer = RendererChoice::Automatic;
    bool glProbe = false;  // --gl-probe: print the GL driver's name and stop
    bool verbose = false;  // --verbose: print the debug lines too
};

// nullopt (with `error` set) for an unknown option, a missing or bad value.
std::optional<Options> parseOptions(int argc, const char* const argv[], std::string& error);

const char* usageLine();
const char* helpText();

}  // namespace host
