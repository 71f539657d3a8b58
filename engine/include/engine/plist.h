// Reading of sprite-sheet descriptions: the subset of Apple's XML property
// lists described in docs/sprite-sheets.md. Pure parsing, no files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base.h"

namespace engine {

struct SpriteSheetFrame {
    std::string name;
    Rect rect;  // pixels in the sheet, origin top-left
};

struct SpriteSheetDescription {
    std::vector<SpriteSheetFrame> frames;  // in file order, names unique
    std::string textureFileName;           // "" when the metadata names none
};

// Parses `xml`; on a problem returns nullopt with a one-line description in
// `error`.
std::optional<SpriteSheetDescription> parseSpriteSheetPlist(const std::string& xml, std::string& error);

// Parses "{{x,y},{w,h}}" (spaces allowed); false when malformed.
bool parsePlistRect(const std::string& text, Rect& rect);

}  // namespace engine
