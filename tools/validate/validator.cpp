/*
 * Lists the scene files and sprite sheets under res, reads and loads them through the engine, and
 * gathers what is wrong into one Report. The passes of Validator::run build on each other through
 * shared maps: first the sheets, then the names each scene file holds, then the built trees and
 * timelines, and last the checks that compare these with each other and with the screens' tables.
 * Verdicts on pictures and sheets are kept by name, so a file named in many places is judged once.
 * validateAssets sets the engine up before the run and empties its caches after it.
 */
#include "validate/validator.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "engine/base.h"
#include "engine/files.h"
#include "engine/textures.h"
#include "engine/plist.h"
#include "engine/scenefile.h"
#include "engine/ui.h"
#include "validate/rubbing.h"
#include "validate/scene_refs.h"

namespace validate {
namespace {

namespace fs = std::filesystem;
using engine::RefPtr;

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length is tested first because the unsigned subtraction would wrap round for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string folderOf(const std::string& path) {
    // The slash stays on the result, so a file name can be appended directly: "sheet/F.plist"
    // gives "sheet/", and "F.plist" gives "".
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Where the sprite-frame cache looks for the picture of a sheet.
std::string sheetPicture(const std::string& plist, const engine::SpriteSheetDescription& sheet) {
    // The name inside the sheet is taken relative to the sheet's own folder: "F.png" in
    // "sheet/F.plist" means "sheet/F.png".
    if (!sheet.textureFileName.empty()) return folderOf(plist) + sheet.textureFileName;
    size_t dot = plist.rfind('.');
    size_t slash = plist.rfind('/');
    // A dot counts as the start of an extension only after the last slash; "a.b/F" becomes
    // "a.b/F.png", not "a.png".
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? plist.substr(0, dot) : plist) + ".png";
}

const char* kindName(NodeKind kind) {
    switch (kind) {
        case NodeKind::Button: return "Button";
        case NodeKind::Sprite: return "Sprite";
        case NodeKind::NumberLabel: return "NumberLabel";
        case NodeKind::LoadingBar: return "LoadingBar";
        case NodeKind::Any: return "Node";
    }
    return "Node";
}

// Goes down one child per segment, so "look/new" asks the root for "look" and that node for "new".
// A missing segment makes node null and ends the walk.
engine::Node* findPath(engine::Node* root, const std::string& path) {
    engine::Node* node = root;
    size_t begin = 0;
    // The <= lets an empty last segment be looked up too. After the last segment begin is size +
    // 1, which ends the loop.
    while (node && begin <= path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        node = node->childNamed(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return node;
}

// Collects the engine's log lines while it lives; outside of it the engine's
// complaints are dropped, since every one of them is also found and reported
// by the checks themselves.
class LogCapture {
public:
    // The sink holds this object's address, which is why copying is ruled out below.
    LogCapture() {
        engine::setLogSink([this](engine::LogLevel, const std::string&, const std::string& text) {
            lines.push_back(text);
        });
    }
    // Installs a sink that drops lines instead of bringing back the earlier one, so captures must
    // follow one another and not be nested.
    ~LogCapture() { engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;
};

struct Sheet {
    // Whether the frame list could be read; a sheet that is missing or
    // broken is reported once, not again by every frame taken from it.
    bool known = false;
    std::set<std::string> frames;
};

// What is known of one scene file. A null tree can mean a failed load or none yet; attempted tells
// the two apart.
struct Scene {
    bool attempted = false;
    std::optional<SceneRefs> refs;
    RefPtr<engine::Node> tree;
    RefPtr<engine::Timeline> timeline;
};

class Validator {
public:
    // The two tables are kept as references and must outlive the Validator; root is copied.
    Validator(const std::string& root, const std::vector<ScreenUse>& uses, const std::vector<RubbingUse>& rubbing)
        : root_(root), uses_(uses), rubbing_(rubbing) {}

    // Good for one call, since the report is moved out at the end. The order of the passes
    // matters: sheetHolding searches just the sheets read so far, and checkScreen needs the trees
    // that loadScene leaves in scenes_.
    Report run() {
        std::vector<std::string> sceneFiles, sheetFiles;
        if (!listAssets(sceneFiles, sheetFiles)) return std::move(report_);
        report_.sceneFiles = static_cast<int>(sceneFiles.size());
        report_.spriteSheets = static_cast<int>(sheetFiles.size());
        for (const std::string& plist : sheetFiles) sheet(plist);
        // This loop has to finish before the first checkRefs: a file's sheets include those of the
        // files that embed it, and these may sort after it.
        for (const std::string& file : sceneFiles) readRefs(file);
        for (const std::string& file : sceneFiles) loadScene(file);
        for (const std::string& file : sceneFiles) checkRefs(file);
        for (const ScreenUse& use : uses_) checkScreen(use);
        for (const RubbingUse& use : rubbing_) checkRubbingUse(use);
        removeDuplicates();
        return std::move(report_);
    }

private:
    // Names inside the validator are relative to res; the prefix is added here, so callers must
    // not pass it.
    void problem(const std::string& file, const std::string& where, const std::string& what) {
        report_.problems.push_back({"res/" + file, where, what});
    }

    // An engine log line "<file>: <rest>" as a problem of that file.
    void problemFromLog(const std::string& line, const std::string& fallbackFile) {
        // Splits at the first ": ", so "A.csb: timeline: no node" becomes file "A.csb" and text
        // "timeline: no node". A line without that mark goes whole to the fallback file.
        size_t colon = line.find(": ");
        if (colon == std::string::npos) return problem(fallbackFile, "", line);
        problem(line.substr(0, colon), "", line.substr(colon + 2));
    }

    bool listAssets(std::vector<std::string>& scenes, std::vector<std::string>& sheets) {
        fs::path res = fs::path(root_) / "res";
        std::error_code error;
        if (!fs::is_directory(res, error)) {
            report_.problems.push_back({"res", "", "the asset folder " + inQuotes(res.string()) + " is missing"});
            return false;
        }
        // The error_code overloads report failures instead of throwing. When the iterator fails
        // the walk ends, one problem is noted, and the files found so far are still checked.
        for (auto it = fs::recursive_directory_iterator(res, error); !error && it != fs::recursive_directory_iterator();
             it.increment(error)) {
            if (!it->is_regular_file(error)) continue;
            // generic_string gives forward slashes on any platform, matching the way scene files
            // write their names.
            std::string name = fs::relative(it->path(), res, error).generic_string();
            if (endsWith(name, ".csb")) scenes.push_back(name);
            else if (endsWith(name, ".plist")) sheets.push_back(name);
        }
        if (error) problem("", "", "cannot list the asset folder: " + error.message());
        // Directory order is unspecified; sorting gives the same report order on each run.
        std::sort(scenes.begin(), scenes.end());
        std::sort(sheets.begin(), sheets.end());
        return true;
    }

    // The picture's problem, or "" when it exists and decodes.
    const std::string& pictureProblem(const std::string& name) {
        // Answers are cached, "" standing for a good picture. The returned reference stays valid
        // because std::map does not move its entries when others are added.
        auto known = pictures_.find(name);
        if (known != pictures_.end()) return known->second;
        std::string what;
        if (!engine::Files::instance().exists(name)) {
            what = "picture " + inQuotes(name) + " not found";
        } else {
            engine::PictureAnswer answer =
                engine::TextureCache::instance().request({.pictures = {name}, .logFailures = false});
            if (!answer.first()) what = "picture " + inQuotes(name) + " cannot be decoded: " + answer.errors.front();
        }
        return pictures_[name] = what;
    }

    // Reads a sheet once, reporting its problems under its own name.
    const Sheet& sheet(const std::string& plist) {
        auto known = sheets_.find(plist);
        if (known != sheets_.end()) return known->second;
        // The entry exists before the file is read, with known still false, so a sheet that fails
        // below is remembered as unknown and not read or reported again.
        Sheet& result = sheets_[plist];
        std::optional<std::string> xml = engine::Files::instance().readFile(plist);
        if (!xml) return result;  // the reference to it says so
        std::string error;
        std::optional<engine::SpriteSheetDescription> description = engine::parseSpriteSheetPlist(*xml, error);
        if (!description) {
            problem(plist, "", error);
            return result;
        }
        result.known = true;
        for (const auto& frame : description->frames) result.frames.insert(frame.name);
        std::string picture = sheetPicture(plist, *description);
        if (const std::string& what = pictureProblem(picture); !what.empty()) {
            // A picture that is missing or broken has no size, so the frames are measured only
            // when it decoded.
            problem(plist, "metadata/textureFileName", what);
        } else if (engine::Texture* texture = engine::TextureCache::instance().request({.pictures = {picture}}).first()) {
            // A frame may touch the edge: in a 4x4 picture a maxX of 4 fits and 8 does not.
            for (const auto& frame : description->frames)
                if (frame.rect.maxX() > float(texture->width()) || frame.rect.maxY() > float(texture->height()))
                    problem(plist, "frames/" + frame.name,
                            "lies outside the picture " + inQuotes(picture) + " (" + std::to_string(texture->width()) +
                                "x" + std::to_string(texture->height()) + ")");
        }
        return result;
    }

    // Stays silent when the text cannot be read or parsed, because loadScene reports that. The
    // links are stored reversed: Parent.csb embedding Child.csb adds Parent.csb to the set of
    // Child.csb.
    void readRefs(const std::string& file) {
        Scene& scene = scenes_[file];
        std::optional<std::string> text = engine::Files::instance().readFile(file);
        if (text) scene.refs = collectSceneRefs(*text);
        if (!scene.refs) return;
        for (const std::string& instance : scene.refs->instances) instancedBy_[instance].insert(file);
    }

    void loadScene(const std::string& file) {
        Scene& scene = scenes_[file];
        // Set before the load, so that checkSceneUse does not try a failed file a second time.
        scene.attempted = true;
        {
            LogCapture log;
            scene.tree = engine::SceneLoader::loadTree(file);
            if (!scene.tree) {
                // Takes just the last log line, so a file that does not load gives one problem
                // however much was logged.
                problemFromLog(log.lines.empty() ? file + ": cannot be loaded" : log.lines.back(), file);
                engine::AutoreleasePool::instance().drain();
                return;
            }
        }
        // The capture above has ended with its block, so lines logged by this call are dropped.
        scene.timeline = engine::SceneLoader::loadTimeline(file);
        if (scene.timeline) {
            // Binding the tracks to the file's own tree is what the game does
            // when it runs the timeline; a track whose node is not there is logged.
            LogCapture log;
            scene.timeline->start(scene.tree.get());
            scene.timeline->stop();
            for (const std::string& line : log.lines) problemFromLog(line, file);
        }
        // Releases the temporary objects file by file; the tree and timeline live on through the
        // RefPtrs in scene.
        engine::AutoreleasePool::instance().drain();
    }

    // Sheets in force while `file` is built: its own and those of every file
    // that embeds it (the sprite-frame cache keeps what they loaded).
    void sheetsFor(const std::string& file, std::set<std::string>& sheets, std::set<std::string>& visited) {
        // Stops files that embed each other from recursing without end, and visits a file reached
        // by two routes once.
        if (!visited.insert(file).second) return;
        auto scene = scenes_.find(file);
        if (scene != scenes_.end() && scene->second.refs)
            sheets.insert(scene->second.refs->spriteSheets.begin(), scene->second.refs->spriteSheets.end());
        // The subscript may add an empty set deeper in the recursion while this loop runs;
        // std::map keeps the set being walked in place.
        for (const std::string& parent : instancedBy_[file]) sheetsFor(parent, sheets, visited);
    }

    // Unknown sheets count as having the frame.
    bool hasFrame(const std::set<std::string>& sheetNames, const std::string& frame) {
        // With no sheets any_of gives false, so a file without sheets of its own or from its
        // embedders has no frames at all.
        return std::any_of(sheetNames.begin(), sheetNames.end(),
                           [&](const std::string& plist) {
                               const Sheet& info = sheet(plist);
                               return !info.known || info.frames.count(frame) > 0;
                           });
    }

    // Used for the hint in a message. Goes through the sheets in name order and returns the first
    // match, or "" when none has the frame.
    std::string sheetHolding(const std::string& frame) {
        for (const auto& [plist, info] : sheets_)
            if (info.frames.count(frame)) return plist;
        return "";
    }

    void checkRefs(const std::string& file) {
        const std::optional<SceneRefs>& refs = scenes_[file].refs;
        if (!refs) return;
        std::set<std::string> sheetNames, visited;
        // For a file such as Child.csb that lists no sheets itself, this brings in those of
        // Parent.csb, so its frames are found.
        sheetsFor(file, sheetNames, visited);
        for (const AssetRef& ref : refs->refs) checkRef(file, ref, sheetNames);
    }

    void checkRef(const std::string& file, const AssetRef& ref, const std::set<std::string>& sheetNames) {
        engine::Files& files = engine::Files::instance();
        switch (ref.kind) {
            case RefKind::Picture:
                if (const std::string& what = pictureProblem(ref.name); !what.empty()) problem(file, ref.where, what);
                break;
            case RefKind::Frame:
                if (!hasFrame(sheetNames, ref.name)) {
                    std::string holder = sheetHolding(ref.name);
                    problem(file, ref.where,
                            "frame " + inQuotes(ref.name) + " is in none of the file's sprite sheets" +
                                (holder.empty() ? "" : " (" + holder + " has it; list it under \"spriteSheets\")"));
                }
                break;
            // The frame is tried first. As an unreadable sheet counts as holding it, no picture
            // problem is added on top of the sheet's own.
            case RefKind::PictureOrFrame:
                if (!hasFrame(sheetNames, ref.name)) {
                    if (const std::string& what = pictureProblem(ref.name); !what.empty())
                        problem(file, ref.where, what + " (nor a frame of the file's sprite sheets)");
                }
                break;
            // Asks for existence alone; an embedded file found by the listing has its contents
            // checked under its own name.
            case RefKind::Instance:
                if (!files.exists(ref.name))
                    problem(file, ref.where, "instance file " + inQuotes(ref.name) + " not found");
                break;
            case RefKind::SpriteSheet:
                if (!files.exists(ref.name)) problem(file, ref.where, "sprite sheet " + inQuotes(ref.name) + " not found");
                break;
        }
    }

    void checkScreen(const ScreenUse& use) {
        engine::Files& files = engine::Files::instance();
        report_.screensChecked.push_back(use.screen);
        // The middle of the messages: "missing" + by + "loads it" reads "missing; the t screen
        // loads it".
        const std::string by = "; the " + use.screen + " screen ";
        for (const SceneUse& scene : use.scenes) checkSceneUse(scene, by);
        for (const std::string& name : use.files) {
            if (!files.exists(name)) {
                problem(name, "", "missing" + by + "loads it");
            } else if (endsWith(name, ".png")) {
                if (const std::string& what = pictureProblem(name); !what.empty()) problem(name, "", what);
            } else if (endsWith(name, ".plist")) {
                // Called for the problems it reports; the result is not needed here.
                sheet(name);
            }
        }
    }

    void checkSceneUse(const SceneUse& use, const std::string& by) {
        if (!engine::Files::instance().exists(use.file)) return problem(use.file, "", "missing" + by + "loads it");
        Scene& scene = scenes_[use.file];
        if (!scene.attempted) {
            // Found through the asset root instead of res/, so not scanned.
            readRefs(use.file);
            // Same order as in run: names, then tree, then references.
            loadScene(use.file);
            checkRefs(use.file);
        }
        // loadScene has already reported the failure, and looking up nodes in a null tree would
        // blame each of them too.
        if (!scene.tree) return;
        for (const NodeLookup& lookup : use.nodes) {
            engine::Node* node = findPath(scene.tree.get(), lookup.path);
            if (!node) problem(use.file, lookup.path, "missing" + by + "looks it up");
            else if (!kit::hasKind(node, lookup.kind))
                problem(use.file, lookup.path,
                        "is a " + node->typeName() + by + "needs a " + kindName(lookup.kind));
        }
        if (use.timeline) checkTimelineUse(use.file, scene, *use.timeline, by);
    }

    void checkTimelineUse(const std::string& file, const Scene& scene, const TimelineUse& use, const std::string& by) {
        const std::string range = "frames 0 to " + std::to_string(use.lastFrame);
        // Without a timeline the range and event checks have nothing to compare, so this one
        // problem stands for them.
        if (!scene.refs || !scene.refs->hasTimeline) return problem(file, "timeline", "missing" + by + "plays " + range);
        // Ending exactly on the last frame is enough: a duration of 40 satisfies a lastFrame of
        // 40, while 20 is reported.
        if (scene.timeline && scene.timeline->duration() < use.lastFrame)
            problem(file, "timeline",
                    "ends at frame " + std::to_string(scene.timeline->duration()) + by + "plays " + range);
        for (const std::string& event : use.events) {
            std::vector<int> frames;
            for (const EventRef& ref : scene.refs->events)
                if (ref.name == event) frames.push_back(ref.frame);
            if (frames.empty()) {
                // An event may occur at several frames and the earliest decides: with lastFrame
                // 40, frames 50 and 30 pass, 50 alone does not.
                problem(file, "timeline", "no frame event " + inQuotes(event) + by + "waits for it");
            } else if (*std::min_element(frames.begin(), frames.end()) > use.lastFrame) {
                problem(file, "timeline",
                        "frame event " + inQuotes(event) + " is at frame " +
                            std::to_string(*std::min_element(frames.begin(), frames.end())) + by + "plays only " +
                            range);
            }
        }
    }

    void checkRubbingUse(const RubbingUse& use) {
        // Uses find, not the subscript, so that a file that was not found leaves no empty entry
        // behind.
        auto scene = scenes_.find(use.file);
        if (scene == scenes_.end() || !scene->second.tree) return;
        for (Problem& p : checkRubbing(use.file, scene->second.tree.get(), use)) report_.problems.push_back(std::move(p));
    }

    // Two problems are the same when their printed lines are equal; the first stays in its place.
    // A file missing for two screens keeps both lines, since the screen's name is part of the
    // text.
    void removeDuplicates() {
        std::set<std::string> seen;
        std::vector<Problem> unique;
        for (Problem& p : report_.problems)
            if (seen.insert(formatProblem(p)).second) unique.push_back(std::move(p));
        report_.problems = std::move(unique);
    }

    std::string root_;
    const std::vector<ScreenUse>& uses_;
    const std::vector<RubbingUse>& rubbing_;
    Report report_;
    std::map<std::string, std::string> pictures_;
    std::map<std::string, Sheet> sheets_;
    std::map<std::string, Scene> scenes_;
    // Embedded file to the files that embed it, filled by readRefs and followed upwards by
    // sheetsFor.
    std::map<std::string, std::set<std::string>> instancedBy_;
};

std::string joinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "none" : text;
}

}  // namespace

std::string formatProblem(const Problem& problem) {
    return problem.file + ": " + (problem.where.empty() ? "" : problem.where + ": ") + problem.what;
}

Report validateAssets(const std::string& root, const std::vector<ScreenUse>& uses,
                      const std::vector<RubbingUse>& rubbing) {
    engine::Files& files = engine::Files::instance();
    files.reset();
    files.setAssetRoot(root);
    // Makes names relative to res resolve, as the scene files and tables write them.
    files.addSearchPath("res");
    // Covers the engine calls made outside a LogCapture, from here to the end of the clean-up.
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    Report report = Validator(root, uses, rubbing).run();
    // The Validator was a temporary and is gone by now, so the trees it held are released before
    // the caches are emptied.
    engine::AutoreleasePool::instance().drain();
    engine::SpriteFrameCache::instance().removeAll();
    engine::TextureCache::instance().removeAll();
    engine::setLogSink(nullptr);
    return report;
}

std::string summaryLine(const Report& report) {
    std::string line = std::to_string(report.problems.size()) +
                       (report.problems.size() == 1 ? " problem" : " problems") + " in " +
                       std::to_string(report.sceneFiles) + " scene files and " + std::to_string(report.spriteSheets) +
                       " sprite sheets; names checked for: " + joinedNames(report.screensChecked);
    return line;
}

}  // namespace validate
