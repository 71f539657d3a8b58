// What a scene file says, checked and typed, before any node exists.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base.h"

namespace engine::scenefile {

// Limits that keep a hostile or broken file from exhausting the stack or memory.
inline constexpr size_t kMaxFileBytes = 16u << 20;
inline constexpr int kMaxJsonNesting = 256;
inline constexpr int kMaxNodeDepth = 64;
inline constexpr int kMaxNodesPerFile = 10000;
inline constexpr int kMaxNodesBuilt = 20000;
inline constexpr int kMaxInstanceDepth = 16;
inline constexpr int kMaxFrame = 1000000;

// A problem in a scene file; `what()` is the complete log line.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string errorLine(const std::string& file, const std::string& where, const std::string& what);

enum class NodeType { Node, Layer, Sprite, Button, LoadingBar, AtlasLabel, Instance };

struct NodeModel {
    NodeType type = NodeType::Node;
    std::string path;  // for messages: "root/look/new"
    std::optional<std::string> name;
    std::optional<int> tag;
    std::optional<Vec2> position;
    std::optional<Vec2> anchor;
    std::optional<Size> size;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    std::optional<int> z;
    std::optional<float> globalZ;
    std::optional<bool> visible;
    std::optional<int> opacity;
    std::optional<Color> color;
    std::string image;  // sprite, loading bar
    std::string frame;  // sprite
    std::string normal, pressed, disabled;
    bool touchEnabled = true;
    float percent = 0;
    std::string charMap;
    int itemWidth = 0;
    int itemHeight = 0;
    std::string startChar = "0";
    std::string text;
    std::string file;  // instance
    std::vector<NodeModel> children;
};

enum class Property { Position, Scale, Rotation, Opacity, Visible, Image, Color };
enum class Ease { Linear, Step, SineInOut };

struct Key {
    int frame = 0;
    Ease ease = Ease::Linear;
    std::array<float, 3> numbers{};  // position x,y; scale x,y; rotation; opacity; color r,g,b
    bool flag = false;                // visible
    std::string image;
};

struct Track {
    std::string nodePath;
    Property property = Property::Position;
    std::vector<Key> keys;  // frames strictly increasing, at least one
};

struct EventModel {
    int frame = 0;
    std::string name;
};

struct TimelineModel {
    float fps = 60;
    int duration = 0;
    std::vector<Track> tracks;
    std::vector<EventModel> events;  // sorted by frame; file order within a frame
};

struct Document {
    std::string file;
    std::vector<std::string> spriteSheets;
    NodeModel root;
    std::shared_ptr<const TimelineModel> timeline;  // empty timeline when the file has none
};

// Throws LoadError naming the file and the place of the first problem.
Document parseDocument(std::string_view text, const std::string& file);

// Reads a file through Files and parses it; throws LoadError. Parsed files
// are kept, shared, and parsed again only when their text changed; any
// thread may call this.
std::shared_ptr<const Document> loadDocument(const std::string& file);

}  // namespace engine::scenefile
