// Checks an asset tree the way the game will use it: every scene file loads,
// every file a scene file or sprite sheet names exists, and every node,
// timeline range and file the game's code looks up by name is there.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace validate {

// One thing wrong, named by the file (relative to the asset root, e.g.
// "res/MainScene.csb"), the place in it and what is wrong.
struct Problem {
    std::string file;
    std::string where;
    std::string what;
};

// "res/<file>: <where>: <what>" (without "<where>: " when there is no place).
std::string formatProblem(const Problem& problem);

enum class NodeKind { Any, Button, Sprite, NumberLabel };

// A node the code finds by a path of child names from the file's root.
struct NodeLookup {
    std::string path;
    NodeKind kind = NodeKind::Any;
};

// The code plays the file's timeline from frame 0 to `lastFrame` and waits
// for these frame events, which must lie inside that range.
struct TimelineUse {
    int lastFrame = 0;
    std::vector<std::string> events;
};

struct SceneUse {
    std::string file;  // under res/
    std::vector<NodeLookup> nodes;
    std::optional<TimelineUse> timeline;
};

// What one screen of the game loads by name.
struct ScreenUse {
    std::string screen;
    // A screen whose art is still being made is checked only once its first
    // scene file exists; until then the report carries a note instead.
    bool pending = false;
    std::vector<SceneUse> scenes;
    std::vector<std::string> files;  // pictures, sounds, sprite sheets under res/
};

struct Report {
    std::vector<Problem> problems;
    std::vector<std::string> notes;
    int sceneFiles = 0;
    int spriteSheets = 0;
    std::vector<std::string> screensChecked;
    std::vector<std::string> screensSkipped;
};

// Validates `root`/res against `uses`. Sets up the engine's file utilities
// (asset root `root`, search path "res") and leaves them so.
Report validateAssets(const std::string& root, const std::vector<ScreenUse>& uses);

// The summary line printed after the problems.
std::string summaryLine(const Report& report);

}  // namespace validate
