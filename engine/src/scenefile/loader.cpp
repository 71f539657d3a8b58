// SceneLoader: the entry points; every failure becomes one log line and nullptr.
#include <exception>

#include "engine/files.h"
#include "engine/scenefile.h"
#include "scenefile/model.h"
#include "scenefile/node_builder.h"

namespace engine {
namespace {

template <class Load>
auto reportingFailures(const std::string& file, Load load) -> decltype(load()) {
    try {
        return load();
    } catch (const scenefile::LoadError& e) {
        logError(e.what());
    } catch (const std::exception& e) {
        logError(scenefile::errorLine(file, "", std::string("cannot be loaded: ") + e.what()));
    }
    return nullptr;
}

void collectPictures(const scenefile::NodeSpec& spec, std::vector<std::string>& out) {
    for (const std::string* name : {&spec.image, &spec.normal, &spec.pressed, &spec.disabled, &spec.charMap})
        if (!name->empty()) out.push_back(*name);
    for (const scenefile::NodeSpec& child : spec.children) collectPictures(child, out);
}

// Decodes the file's pictures side by side before the nodes ask for them.
Node* buildTree(const scenefile::Document& doc) {
    std::vector<std::string> pictures;
    collectPictures(doc.root, pictures);
    TextureCache::instance().preload(pictures);
    return scenefile::NodeBuilder().build(doc);
}

Timeline* makeTimeline(const scenefile::Document& doc) {
    return makeAutoreleased<Timeline>(doc.timeline, doc.file);
}

}  // namespace

Node* SceneLoader::loadTree(const std::string& file) {
    return reportingFailures(file, [&] { return buildTree(scenefile::loadDocument(file)); });
}

Timeline* SceneLoader::loadTimeline(const std::string& file) {
    return reportingFailures(file, [&] { return makeTimeline(scenefile::loadDocument(file)); });
}

Node* SceneLoader::loadTreeFromString(const std::string& json, const std::string& fileNameForMessages) {
    return reportingFailures(fileNameForMessages,
                             [&] { return buildTree(scenefile::parseDocument(json, fileNameForMessages)); });
}

Timeline* SceneLoader::loadTimelineFromString(const std::string& json, const std::string& fileNameForMessages) {
    return reportingFailures(fileNameForMessages,
                             [&] { return makeTimeline(scenefile::parseDocument(json, fileNameForMessages)); });
}

}  // namespace engine
