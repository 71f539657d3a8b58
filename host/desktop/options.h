// Command-line options of the desktop host.
#pragma once

#include <optional>
#include <string>

namespace host {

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
};

// nullopt (with `error` set) for an unknown option, a missing or bad value.
std::optional<Options> parseOptions(int argc, const char* const argv[], std::string& error);

const char* usageLine();
const char* helpText();

}  // namespace host
