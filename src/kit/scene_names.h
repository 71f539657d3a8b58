// The names the game looks up in its scene files, one list per file, and the
// lookup that screens bind their children with. The asset validator checks
// the same lists against res/, so the code and the files cannot drift apart.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene.h"
#include "engine/ui.h"

namespace kit {

enum class NodeKind { Any, Button, Sprite, NumberLabel, LoadingBar };

// A node found by a path of child names from the file's root ("face/y0").
struct NodeName {
    std::string path;
    NodeKind kind = NodeKind::Any;
};

// The code plays the file's timeline from frame 0 up to `lastFrame` and
// waits for these frame events, which must lie inside that range.
struct TimelineUse {
    int lastFrame = 0;
    std::vector<std::string> events;
};

// Everything the code looks up in one scene file.
struct SceneNames {
    std::string file;  // as the game loads it ("CleanScene.csb")
    std::vector<NodeName> nodes;
    std::optional<TimelineUse> timeline;
};

// What one screen of the game loads by name: its scene files and the other
// files (pictures, sounds, sprite sheets) it names in code.
struct ScreenNames {
    std::string screen;
    std::vector<SceneNames> scenes;
    std::vector<std::string> files;
};

// Helpers for writing the lists.
// prefix + n + suffix for n = first..last, as the code builds them.
std::vector<std::string> numbered(const std::string& prefix, int first, int last, const std::string& suffix = "");
std::vector<NodeName> ofKind(const std::vector<std::string>& paths, NodeKind kind);
template <class T>
std::vector<T> joined(std::initializer_list<std::vector<T>> parts) {
    std::vector<T> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The node at `path` under `root` (child names joined by "/"), or nullptr.
engine::Node* nodeAtPath(engine::Node* root, const std::string& path);

// Whether `node` is of `kind` (any node is of kind Any).
bool hasKind(const engine::Node* node, NodeKind kind);

// The children of a loaded scene file, by the names of its list: the one
// check at a screen's door. Building it checks every name of the list once:
// a node missing from the tree, or not of the kind the list gives, is logged
// once per file and path, naming both, and a hidden, empty stand-in of that
// kind takes its place (a child of the root, so it lives as long as the
// tree). Past the door every lookup of a listed name gives a node, so the
// screen uses its nodes without checking them, and a screen whose file lacks
// some still opens and does what the others allow. A path that is not in the
// list is a mistake in the code: logged, and a stand-in too.
class SceneChildren {
public:
    SceneChildren() = default;
    SceneChildren(engine::Node* root, const SceneNames& names);
    engine::Node* root() const { return root_; }
    engine::Node* node(const std::string& path) const;
    engine::ui::Button* button(const std::string& path) const { return get<engine::ui::Button>(path); }
    template <class T>
    T* get(const std::string& path) const {
        return static_cast<T*>(ofKind(path, kindOf<T>()));
    }

private:
    template <class T>
    static constexpr NodeKind kindOf() {
        if constexpr (std::is_same_v<T, engine::ui::Button>) return NodeKind::Button;
        else if constexpr (std::is_same_v<T, engine::Sprite>) return NodeKind::Sprite;
        else if constexpr (std::is_same_v<T, engine::ui::NumberLabel>) return NodeKind::NumberLabel;
        else if constexpr (std::is_same_v<T, engine::ui::LoadingBar>) return NodeKind::LoadingBar;
        else return NodeKind::Any;
    }
    engine::Node* ofKind(const std::string& path, NodeKind kind) const;
    engine::Node* resolve(const NodeName& name) const;
    engine::Node* standIn(const NodeName& name) const;

    engine::Node* root_ = nullptr;
    const SceneNames* names_ = nullptr;
};

}  // namespace kit
