// The files a scene file names, read straight from its JSON, so that a
// missing picture is found even where the engine's loader would only log it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace validate {

enum class RefKind {
    Picture,         // a picture file
    Frame,           // a frame of one of the file's sprite sheets
    PictureOrFrame,  // a frame name when a sheet has it, otherwise a picture file
    Instance,        // another scene file embedded here
    SpriteSheet,     // a .plist description
};

struct AssetRef {
    RefKind kind;
    std::string name;
    std::string where;  // "root/look/new", "timeline/tracks[0]/keys[2]", ...
};

struct EventRef {
    int frame = 0;
    std::string name;
};

struct SceneRefs {
    std::vector<AssetRef> refs;
    std::vector<std::string> spriteSheets;
    std::vector<std::string> instances;
    bool hasTimeline = false;
    std::vector<EventRef> events;
};

// nullopt when the text is not a JSON object (the engine's loader says why).
std::optional<SceneRefs> collectSceneRefs(const std::string& text);

}  // namespace validate
