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
    for (int n = first; n <= last; ++n) names.push_back(prefix + std::to_string(n) + suffix);
    return names;
}

std::vector<NodeName> ofKind(const std::vector<std::string>& paths, NodeKind kind) {
    std::vector<NodeName> names;
    for (const std::string& path : paths) names.push_back({path, kind});
    return names;
}

engine::Node* nodeAtPath(engine::Node* root, const std::string& path) {
    engine::Node* node = root;
    std::stringstream parts(path);
    std::string name;
    while (node && std::getline(parts, name, '/')) node = node->childNamed(name);
    return node;
}

engine::Node* SceneChildren::node(const std::string& path) const {
    bool listed = std::any_of(names_.nodes.begin(), names_.nodes.end(),
                              [&](const NodeName& name) { return name.path == path; });
    if (!listed) logOnce(names_.file, path, "looked up but not in the screen's list of names");
    engine::Node* found = nodeAtPath(root_, path);
    if (!found) logOnce(names_.file, path, "no such node; left out");
    return found;
}

void SceneChildren::reportWrongType(const std::string& path) const {
    logOnce(names_.file, path, "not of the type the screen needs; left out");
}

}  // namespace kit
