#include "kit/scene_names.h"

#include <algorithm>
#include <sstream>

namespace kit {
namespace {

// One line per file and path for the whole run: a screen visited ten times
// with the same broken file says so once.
void logOnce(const std::string& file, const std::string& path, const std::string& what) {
    static std::set<std::string> reported;
    if (!reported.insert(file + "\n" + path + "\n" + what).second) return;
    engine::logError(file + ": \"" + path + "\": " + what);
}

}  // namespace

std::vector<std::string> numbered(const std::string& prefix, int first, int last, const std::string& suffix) {
    std::vector<std::string> names;
    // Both ends count: prefix "y" with 0 to 5 gives y0 to y5, and a last below first gives an
    // empty list.
    for (int n = first; n <= last; ++n) names.push_back(prefix + std::to_string(n) + suffix);
    return names;
}

std::vector<NodeName> ofKind(const std::vector<std::string>& paths, NodeKind kind) {
    std::vector<NodeName> names;
    for (const std::string& path : paths) names.push_back({path, kind});
    return names;
}

engine::Node* nodeAtPath(engine::Node* root, const std::string& path) {
    // An empty path yields no parts and gives the root itself; "face/y0" asks the root for "face",
    // then that node for "y0".
    engine::Node* node = root;
    std::stringstream parts(path);
    std::string name;
    while (node && std::getline(parts, name, '/')) node = node->childNamed(name);
    return node;
}

bool hasKind(const engine::Node* node, NodeKind kind) {
    switch (kind) {
        case NodeKind::Button: return dynamic_cast<const engine::ui::Button*>(node) != nullptr;
        case NodeKind::Sprite: return dynamic_cast<const engine::Sprite*>(node) != nullptr;
        case NodeKind::NumberLabel: return dynamic_cast<const engine::ui::NumberLabel*>(node) != nullptr;
        case NodeKind::LoadingBar: return dynamic_cast<const engine::ui::LoadingBar*>(node) != nullptr;
        case NodeKind::Any: return node != nullptr;
    }
    return false;
}

SceneChildren::SceneChildren(engine::Node* root, const SceneNames& names) : root_(root), names_(&names) {
    for (const NodeName& name : names.nodes) resolve(name);
}

engine::Node* SceneChildren::node(const std::string& path) const { return ofKind(path, NodeKind::Any); }

engine::Node* SceneChildren::ofKind(const std::string& path, NodeKind kind) const {
    auto listed = std::find_if(names_->nodes.begin(), names_->nodes.end(),
                               [&](const NodeName& name) { return name.path == path; });
    if (listed == names_->nodes.end()) {
        logOnce(names_->file, path, "looked up but not in the screen's list of names");
        return resolve({path, kind});
    }
    // get() casts the result without a check of its own, so a node that fits the listed kind but
    // not the one asked for must not be returned.
    engine::Node* found = resolve(*listed);
    if (hasKind(found, kind)) return found;
    logOnce(names_->file, path, "looked up as another kind than the screen's list gives");
    return standIn({path, kind});
}

engine::Node* SceneChildren::resolve(const NodeName& name) const {
    engine::Node* found = nodeAtPath(root_, name.path);
    if (hasKind(found, name.kind)) return found;
    logOnce(names_->file, name.path, found ? "not of the type the screen needs; left out" : "no such node; left out");
    return standIn(name);
}

engine::Node* SceneChildren::standIn(const NodeName& name) const {
    const std::string standInName = name.path + " (stand-in " + std::to_string(int(name.kind)) + ")";
    if (engine::Node* made = root_->childNamed(standInName)) return made;
    engine::Node* made = nullptr;
    switch (name.kind) {
        case NodeKind::Button: made = engine::ui::Button::create(); break;
        case NodeKind::Sprite: made = engine::Sprite::create(); break;
        case NodeKind::NumberLabel: made = engine::ui::NumberLabel::create(); break;
        case NodeKind::LoadingBar: made = engine::ui::LoadingBar::create(); break;
        case NodeKind::Any: made = engine::Node::create(); break;
    }
    made->setName(standInName);
    made->setVisible(false);
    root_->addChild(made);
    return made;
}

}  // namespace kit
