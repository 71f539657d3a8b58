// Checks an asset tree the way the game will use it: every scene file loads,
// every file a scene file or sprite sheet names exists, and every node,
// timeline range and file the game's code looks up by name is there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/scene_names.h"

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

// What the game's code looks up, screen by screen (src/shell/scene_names.h).
using kit::NodeKind;
using NodeLookup = kit::NodeName;
using kit::TimelineUse;
using SceneUse = kit::SceneNames;
using ScreenUse = kit::ScreenNames;

// Spots rubbed in one stage: children of the face, hit around the face's
// position plus their own.
struct SpotGroup {
    std::vector<std::string> names;
    int hitsNeeded = 0;
};

// The pictures of a file that a screen rubs away under the finger.
struct RubbingUse {
    std::string file;  // under res/; not checked until it exists
    std::string face;  // child of the root
    std::vector<SpotGroup> spotGroups;
    // Children of the root, hit around their own position.
    std::vector<std::string> targets;
};

struct Report {
    std::vector<Problem> problems;
    int sceneFiles = 0;
    int spriteSheets = 0;
    std::vector<std::string> screensChecked;
};

// Validates `root`/res against `uses`. Sets up the engine's file utilities
// (asset root `root`, search path "res") and leaves them so.
Report validateAssets(const std::string& root, const std::vector<ScreenUse>& uses,
                      const std::vector<RubbingUse>& rubbing = {});

// The summary line printed after the problems.
std::string summaryLine(const Report& report);

}  // namespace validate
