/*
 * Parses a scene file's JSON and walks it without building nodes, noting each picture, frame,
 * instance and sheet name with the place where it stands. collectSceneRefs gives one Walker the
 * "spriteSheets", "root" and "timeline" values in turn, and these walks do nothing but add to the
 * one SceneRefs it refers to. Values of an unexpected type are passed over in silence, so a
 * half-readable document still yields the rest of its names.
 */
#include "validate/scene_refs.h"

#include <nlohmann/json.hpp>

#include "engine/scenefile.h"

namespace validate {
namespace {

using nlohmann::json;

// The walk over the node tree stops this deep.
constexpr int kMaxNesting = 256;

// The pointer leads into the document itself, so it must not outlive the json or a change to it.
// Absent, non-string and empty values all give null.
const std::string* stringAt(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() && !it->get_ref<const std::string&>().empty()
               ? &it->get_ref<const std::string&>()
               : nullptr;
}

class Walker {
public:
    explicit Walker(SceneRefs& out) : out_(out) {}

    // The root has depth 0, so nodes at depths 0 to 256 are read and deeper ones are dropped,
    // which bounds the recursion.
    void node(const json& j, const std::string& path, int depth) {
        if (!j.is_object() || depth > kMaxNesting) return;
        static const std::pair<const char*, RefKind> kFileKeys[] = {
            {"image", RefKind::Picture},           {"frame", RefKind::Frame},
            {"normal", RefKind::PictureOrFrame},   {"pressed", RefKind::PictureOrFrame},
            {"disabled", RefKind::PictureOrFrame}, {"charMap", RefKind::Picture},
            {"file", RefKind::Instance},
        };
        for (const auto& [key, kind] : kFileKeys) {
            if (const std::string* name = stringAt(j, key)) {
                out_.refs.push_back({kind, *name, path});
                // An instance goes into both lists: refs for the check that it exists, instances
                // to tell which file embeds which.
                if (kind == RefKind::Instance) out_.instances.push_back(*name);
            }
        }
        auto children = j.find("children");
        if (children == j.end() || !children->is_array()) return;
        for (size_t i = 0; i < children->size(); ++i) {
            const json& child = (*children)[i];
            // A child without a name is known by its index: the third child of the root becomes
            // "root/#2".
            std::string segment = '#' + std::to_string(i);
            if (const std::string* name = child.is_object() ? stringAt(child, "name") : nullptr) segment = *name;
            node(child, path + "/" + segment, depth + 1);
        }
    }

    void timeline(const json& j) {
        if (!j.is_object()) return;
        out_.hasTimeline = true;
        if (auto tracks = j.find("tracks"); tracks != j.end() && tracks->is_array()) {
            for (size_t i = 0; i < tracks->size(); ++i) imageTrack((*tracks)[i], "timeline/tracks[" + std::to_string(i) + "]");
        }
        if (auto events = j.find("events"); events != j.end() && events->is_array()) {
            for (const json& event : *events) {
                if (!event.is_object()) continue;
                auto frame = event.find("frame");
                const std::string* name = stringAt(event, "name");
                // A frame written as 30.0 parses as a float, so such an event is left out.
                if (name && frame != event.end() && frame->is_number_integer())
                    out_.events.push_back({frame->get<int>(), *name});
            }
        }
    }

    void spriteSheets(const json& j) {
        if (!j.is_array()) return;
        for (const json& sheet : j) {
            if (!sheet.is_string()) continue;
            out_.spriteSheets.push_back(sheet.get<std::string>());
            out_.refs.push_back({RefKind::SpriteSheet, sheet.get<std::string>(), "spriteSheets"});
        }
    }

private:
    void imageTrack(const json& track, const std::string& where) {
        if (!track.is_object()) return;
        const std::string* property = stringAt(track, "property");
        auto keys = track.find("keys");
        // Tracks of other properties, such as opacity, carry no file names in their keys.
        if (!property || *property != "image" || keys == track.end() || !keys->is_array()) return;
        for (size_t i = 0; i < keys->size(); ++i) {
            const json& key = (*keys)[i];
            if (!key.is_object()) continue;
            if (const std::string* image = stringAt(key, "value"))
                out_.refs.push_back({RefKind::PictureOrFrame, *image, where + "/keys[" + std::to_string(i) + "]"});
        }
    }

    SceneRefs& out_;
};

}  // namespace

std::optional<SceneRefs> collectSceneRefs(const std::string& text) {
    // The last argument turns exceptions off; broken text comes back as a discarded value, tested
    // next.
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    SceneRefs refs;
    Walker walker(refs);
    if (auto sheets = document.find("spriteSheets"); sheets != document.end()) walker.spriteSheets(*sheets);
    if (auto root = document.find("root"); root != document.end()) walker.node(*root, "root", 0);
    if (auto timeline = document.find("timeline"); timeline != document.end()) walker.timeline(*timeline);
    return refs;
}

}  // namespace validate
