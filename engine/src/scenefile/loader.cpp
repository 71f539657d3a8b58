// SceneLoader: the entry points; every failure becomes one log line and nullptr.
#include <exception>
#include <set>

#include "engine/textures.h"
#include "engine/scenefile.h"
#include "scenefile/model.h"
#include "scenefile/node_builder.h"

namespace engine {
namespace {

// The load's own return type is kept, so it must be one that nullptr converts to. The LoadError
// handler has to stand before the one for std::exception, its base class, or it would never be
// reached.
template <class Load>
auto reportingFailures(const std::string& file, Load load) -> decltype(load()) {
    try {
        return load();
    } catch (const scenefile::LoadError& e) {
        // A LoadError already carries the file and place, so its text is logged as it is.
        logError(e.what());
    } catch (const std::exception& e) {
        // Other exceptions know nothing of the file, so its name is put in front here.
        logError(scenefile::errorLine(file, "", std::string("cannot be loaded: ") + e.what()));
    }
    return nullptr;
}

// Every picture a document's nodes and timeline name, and those of the
// files it instances; a file that cannot be read adds nothing (building it
// reports it).
class PictureCollector {
public:
    // The visited set ends cycles and skips a file instanced a second time. Depth is tested first,
    // so a file refused for its depth is not marked visited and can still be collected from a
    // shallower place. The first document runs at depth 0, which allows 16 nested documents, the
    // same number NodeBuilder accepts.
    void collect(const scenefile::Document& doc) {
        if (depth_ >= scenefile::kMaxInstanceDepth || !visited_.insert(doc.file).second) return;
        ++depth_;
        collectNode(doc.root);
        if (doc.timeline)
            for (const scenefile::Track& track : doc.timeline->tracks)
                for (const scenefile::Key& key : track.keys)
                    if (!key.image.empty()) pictures_.push_back(key.image);
        --depth_;
    }
    // Moves the list out, so it is meant to be called once, after collect().
    std::vector<std::string> take() { return std::move(pictures_); }

private:
    // Walks the tree parent first and keeps duplicates: a picture used by three sprites is listed
    // three times.
    void collectNode(const scenefile::NodeModel& model) {
        for (const std::string* name : {&model.image, &model.normal, &model.pressed, &model.disabled, &model.charMap})
            if (!name->empty()) pictures_.push_back(*name);
        // collect() would turn a visited file away too, but testing here saves loadDocument() from
        // reading it from disk again.
        if (model.type == scenefile::NodeType::Instance && !visited_.count(model.file)) {
            try {
                collect(*scenefile::loadDocument(model.file));
            } catch (const std::exception&) {
            }
        }
        for (const scenefile::NodeModel& child : model.children) collectNode(child);
    }

    std::vector<std::string> pictures_;
    std::set<std::string> visited_;
    int depth_ = 0;
};

std::vector<std::string> picturesOf(const scenefile::Document& doc) {
    PictureCollector collector;
    collector.collect(doc);
    return collector.take();
}

// Decodes the file's pictures side by side before the nodes ask for them.
Node* buildTree(const scenefile::Document& doc) {
    // Must run before the build to be of use. Failures stay quiet because a listed button image
    // may be the name of a sprite frame and not of a file.
    TextureCache::instance().request({.pictures = picturesOf(doc), .logFailures = false});
    return scenefile::NodeBuilder().build(doc);
}

// parseDocument() fills doc.timeline even when the file has none, so a file without a timeline
// gives an empty Timeline and not nullptr.
Timeline* makeTimeline(const scenefile::Document& doc) {
    return makeAutoreleased<Timeline>(doc.timeline, doc.file);
}

}  // namespace

Node* SceneLoader::loadTree(const std::string& file) {
    // The temporary shared pointer lives until buildTree() returns, so the document stays alive
    // even if the cache drops it meanwhile.
    return reportingFailures(file, [&] { return buildTree(*scenefile::loadDocument(file)); });
}

Timeline* SceneLoader::loadTimeline(const std::string& file) {
    return reportingFailures(file, [&] { return makeTimeline(*scenefile::loadDocument(file)); });
}

// Also runs on the loading worker through readAhead(), so it only reads and parses and leaves the
// texture cache alone. Failure gives an empty list and no log line.
std::vector<std::string> SceneLoader::pictureNames(const std::string& file) {
    try {
        return picturesOf(*scenefile::loadDocument(file));
    } catch (const std::exception&) {
        return {};
    }
}

namespace {

// Reads the files on the loading worker, then hands their pictures and
// `pictures` to the texture cache on the game thread: in place of what it
// keeps ahead, or added to it.
enum class AheadList { Replaced, Added };

void readAhead(const std::vector<std::string>& files, const std::vector<std::string>& pictures, AheadList list) {
    // Shared by both callbacks: the worker appends the files' pictures after the given ones, then
    // the second callback reads the finished list. The files are captured by copy because the
    // caller's vector may be gone by then.
    auto wanted = std::make_shared<std::vector<std::string>>(pictures);
    TextureCache::instance().runOnLoadingWorker(
        [files, wanted] {
            for (const std::string& file : files)
                for (std::string& picture : SceneLoader::pictureNames(file)) wanted->push_back(std::move(picture));
        },
        [wanted, list] {
            using Keep = PictureRequest::Keep;
            TextureCache::instance().request({.pictures = *wanted,
                                              .when = PictureRequest::When::Background,
                                              .keep = list == AheadList::Replaced ? Keep::AheadInstead : Keep::Ahead,
                                              .logFailures = false});
        });
}

}  // namespace

void SceneLoader::keepAhead(const std::vector<std::string>& files, const std::vector<std::string>& pictures) {
    readAhead(files, pictures, AheadList::Replaced);
}

void SceneLoader::addAhead(const std::vector<std::string>& files, const std::vector<std::string>& pictures) {
    readAhead(files, pictures, AheadList::Added);
}

// The name serves for more than messages: it becomes doc.file, which the cycle check compares with
// instance names, so a text that instances a file of this same name is refused.
Node* SceneLoader::loadTreeFromString(const std::string& json, const std::string& fileNameForMessages) {
    return reportingFailures(fileNameForMessages,
                             [&] { return buildTree(scenefile::parseDocument(json, fileNameForMessages)); });
}

Timeline* SceneLoader::loadTimelineFromString(const std::string& json, const std::string& fileNameForMessages) {
    return reportingFailures(fileNameForMessages,
                             [&] { return makeTimeline(scenefile::parseDocument(json, fileNameForMessages)); });
}

}  // namespace engine
