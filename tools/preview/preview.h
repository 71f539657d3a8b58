// Renders one frame of a scene file's timeline to a PNG, through the same
// loader and renderer the game uses.
#pragma once

#include <optional>
#include <string>

namespace preview {

struct Options {
    std::string root;   // holds res/
    std::string scene;  // "MainScene.csb", found through res/
    int frame = 0;
    std::string output;
    int width = 1136;
    int height = 640;
};

extern const char* const kUsage;

// The options of `zevrali-preview ROOT SCENE.csb FRAME OUT.png [--size WxH]`,
// or nullopt with the reason in `error`.
std::optional<Options> parseArguments(int argc, const char* const* argv, std::string& error);

struct Outcome {
    bool succeeded = false;
    std::string message;  // what went wrong, naming the file
};

// Shows the scene at `frame` of its timeline and writes the drawn frame.
// Uses the process-wide director and file utilities and resets them after.
Outcome renderPreview(const Options& options);

}  // namespace preview
