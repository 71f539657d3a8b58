// JSON text to a checked Document. Every problem ends the parse with one
// LoadError naming the file and where in it the problem is.
#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/scenefile.h"
#include "scenefile/model.h"

namespace engine::scenefile {

// An empty place is left out along with its colon: "a.json: cannot be loaded" against "a.json:
// root/look: ...".
std::string errorLine(const std::string& file, const std::string& where, const std::string& what) {
    if (where.empty()) return file + ": " + what;
    return file + ": " + where + ": " + what;
}

namespace {

using nlohmann::json;

constexpr double kMaxCoordinate = 1e6;
// A double holds every int exactly, so these limits compare without rounding.
constexpr double kMaxInt = std::numeric_limits<int>::max();
constexpr double kMinInt = std::numeric_limits<int>::min();

std::string inQuotes(std::string_view key) { return '"' + std::string(key) + '"'; }

// std::to_string() writes six decimals, which are trimmed for the message: 255 becomes
// "255.000000", then "255.", then "255". The search for the last non-zero character stops at the
// point, so the zeros of a whole number such as 1000000 are kept.
std::string rangeText(double lo, double hi) {
    auto text = [](double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    return text(lo) + " to " + text(hi);
}

// Reads typed values out of one JSON object, failing with the object's place.
class Fields {
public:
    // Keeps references to the object and the file name, so both must outlive it, while the place
    // is owned because callers often pass a string built on the spot. Nothing is read here, so
    // callers can make a Fields first and use its fail() to report that the value is no object.
    Fields(const json& object, const std::string& file, std::string where)
        : object_(object), file_(file), where_(std::move(where)) {}

    // Never returns, so code after a failed check can rely on the value being good.
    [[noreturn]] void fail(const std::string& what) const { throw LoadError(errorLine(file_, where_, what)); }

    // Returns nullptr only for an absent key. A key written with null is present, so the typed
    // readers refuse it instead of treating it as left out.
    const json* find(const char* key) const {
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    const json& require(const char* key) const {
        const json* value = find(key);
        if (!value) fail("missing required key " + inQuotes(key));
        return *value;
    }

    // Both bounds are allowed values.
    double number(const json& v, const char* key, double lo, double hi) const {
        if (!v.is_number()) fail(inQuotes(key) + " must be a number");
        double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) fail(inQuotes(key) + " must be a number from " + rangeText(lo, hi));
        return d;
    }
    int integer(const json& v, const char* key, double lo, double hi) const {
        if (!v.is_number()) fail(inQuotes(key) + " must be an integer");
        // Reads through double so that 3.0 passes as 3 while 3.5 fails, as its floor is 3. The
        // range is tested before the cast because converting a double outside int's range is
        // undefined; callers must therefore pass bounds that fit an int.
        double d = v.get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || d < lo || d > hi)
            fail(inQuotes(key) + " must be an integer from " + rangeText(lo, hi));
        return static_cast<int>(d);
    }
    std::string string(const json& v, const char* key) const {
        if (!v.is_string()) fail(inQuotes(key) + " must be a string");
        return v.get<std::string>();
    }
    bool boolean(const json& v, const char* key) const {
        if (!v.is_boolean()) fail(inQuotes(key) + " must be true or false");
        return v.get<bool>();
    }
    Vec2 pair(const json& v, const char* key, double lo, double hi) const {
        // The size test must come before v[0] and v[1], since indexing a const array past its end
        // is undefined. Range errors are left to number(), which has its own message.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            fail(inQuotes(key) + " must be an array of 2 numbers");
        return {static_cast<float>(number(v[0], key, lo, hi)), static_cast<float>(number(v[1], key, lo, hi))};
    }
    // A single number s means [s, s].
    Vec2 scale(const json& v, const char* key) const {
        if (v.is_number()) {
            float s = static_cast<float>(number(v, key, -1e4, 1e4));
            return {s, s};
        }
        // pair() would refuse this as well, but its message does not mention that a single number
        // is allowed.
        if (!v.is_array()) fail(inQuotes(key) + " must be a number or an array of 2 numbers");
        return pair(v, key, -1e4, 1e4);
    }
    Color color(const json& v, const char* key) const {
        if (!v.is_array() || v.size() != 3) fail(inQuotes(key) + " must be an array of 3 integers from 0 to 255");
        // The range 0 to 255 makes each narrowing cast exact.
        return {static_cast<uint8_t>(integer(v[0], key, 0, 255)), static_cast<uint8_t>(integer(v[1], key, 0, 255)),
                static_cast<uint8_t>(integer(v[2], key, 0, 255))};
    }

    // As in the other opt readers, only a missing key gives the empty result; a value of the wrong
    // type or out of range still ends the parse.
    std::optional<std::string> optString(const char* key) const {
        if (const json* v = find(key)) return string(*v, key);
        return std::nullopt;
    }
    std::optional<double> optNumber(const char* key, double lo, double hi) const {
        if (const json* v = find(key)) return number(*v, key, lo, hi);
        return std::nullopt;
    }
    std::optional<int> optInteger(const char* key, double lo, double hi) const {
        if (const json* v = find(key)) return integer(*v, key, lo, hi);
        return std::nullopt;
    }
    std::optional<bool> optBool(const char* key) const {
        if (const json* v = find(key)) return boolean(*v, key);
        return std::nullopt;
    }
    std::optional<Vec2> optPair(const char* key, double lo, double hi) const {
        if (const json* v = find(key)) return pair(*v, key, lo, hi);
        return std::nullopt;
    }
    // The pointer leads into the parsed JSON, so it is good only while that document lives. An
    // empty array is returned as present.
    const json* optArray(const char* key) const {
        const json* v = find(key);
        if (v && !v->is_array()) fail(inQuotes(key) + " must be an array");
        return v;
    }

private:
    const json& object_;
    const std::string& file_;
    std::string where_;
};

json parseJson(std::string_view text, const std::string& file) {
    // Checked before parsing, so an oversized text costs no parsing work.
    if (text.size() > kMaxFileBytes)
        throw LoadError(errorLine(file, "document", "larger than " + std::to_string(kMaxFileBytes) + " bytes"));
    // The parser hands each value its depth; a file nested deeper than any
    // scene needs is refused there, before it is built.
    const json::parser_callback_t refuseDeepNesting = [&file](int depth, json::parse_event_t event, json&) {
        // The outermost object or array opens at depth 0, so 256 levels pass and the opening of
        // the 257th throws. LoadError is no json::exception, so it goes past the handler below
        // with its message unchanged.
        const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        if (opens && depth >= kMaxJsonNesting)
            throw LoadError(
                errorLine(file, "document", "nested deeper than " + std::to_string(kMaxJsonNesting) + " levels"));
        // Returning true keeps the value; false would make the parser drop it from the result.
        return true;
    };
    try {
        return json::parse(text.begin(), text.end(), refuseDeepNesting);
    } catch (const json::exception& e) {
        std::string what = e.what();
        // The library starts its messages with a bracketed identifier, so
        // "[json.exception.parse_error.101] parse error at ..." is logged from "parse error" on.
        // Without that mark the whole text is used.
        auto pos = what.find("] ");
        throw LoadError(errorLine(file, "document", "not valid JSON: " + what.substr(pos == std::string::npos ? 0 : pos + 2)));
    }
}

// Names match exactly, including case. An unknown name gives nullopt so that the caller, which
// knows the place, can report it.
std::optional<NodeType> nodeTypeFromName(const std::string& name) {
    static const std::pair<const char*, NodeType> kTypes[] = {
        {"node", NodeType::Node},         {"layer", NodeType::Layer},
        {"sprite", NodeType::Sprite},     {"button", NodeType::Button},
        {"loadingbar", NodeType::LoadingBar}, {"atlaslabel", NodeType::AtlasLabel},
        {"instance", NodeType::Instance},
    };
    for (const auto& [text, type] : kTypes)
        if (name == text) return type;
    return std::nullopt;
}

// Parses a tree depth first: parse() reads one node and readChildren() calls parse() for each
// child. count_ runs on through the whole recursion, so a file needs one parser for all its nodes.
class NodeParser {
public:
    explicit NodeParser(const std::string& file) : file_(file) {}

    NodeModel parse(const json& j, const std::string& path, int depth) {
        Fields f(j, file_, path);
        if (!j.is_object()) f.fail("a node must be an object");
        // The root has depth 0, so nodes at depth 64 are accepted and those at 65 are not. This
        // bounds the recursion here and in the later walks over the tree.
        if (depth > kMaxNodeDepth) f.fail("nodes nested deeper than " + std::to_string(kMaxNodeDepth) + " levels");
        if (++count_ > kMaxNodesPerFile) f.fail("more than " + std::to_string(kMaxNodesPerFile) + " nodes in one file");

        NodeModel model;
        model.path = path;
        // The type must be known before readTypeSpecific(), which switches on it.
        std::string typeName = f.string(f.require("type"), "type");
        auto type = nodeTypeFromName(typeName);
        if (!type) f.fail("unknown node type " + inQuotes(typeName));
        model.type = *type;
        readCommon(f, model);
        readTypeSpecific(f, model);
        readChildren(f, model, depth);
        return model;
    }

private:
    // What the file leaves out stays nullopt instead of taking a default. The builder needs that
    // difference: on an instance, a filled-in default would override the value from the embedded
    // file's root.
    static void readCommon(const Fields& f, NodeModel& model) {
        model.name = f.optString("name");
        model.tag = f.optInteger("tag", kMinInt, kMaxInt);
        model.position = f.optPair("position", -kMaxCoordinate, kMaxCoordinate);
        model.anchor = f.optPair("anchor", -1e3, 1e3);
        if (auto size = f.optPair("size", 0, kMaxCoordinate)) model.size = Size(size->x, size->y);
        if (const json* s = f.find("scale")) model.scale = f.scale(*s, "scale");
        if (auto r = f.optNumber("rotation", -kMaxCoordinate, kMaxCoordinate)) model.rotation = static_cast<float>(*r);
        model.z = f.optInteger("z", -1e9, 1e9);
        if (auto g = f.optNumber("globalZ", -1e9, 1e9)) model.globalZ = static_cast<float>(*g);
        model.visible = f.optBool("visible");
        model.opacity = f.optInteger("opacity", 0, 255);
        if (const json* c = f.find("color")) model.color = f.color(*c, "color");
    }

    // Looks up just the keys that belong to the type, so a "percent" on a sprite is passed over
    // without an error.
    static void readTypeSpecific(const Fields& f, NodeModel& model) {
        switch (model.type) {
            case NodeType::Sprite:
                model.image = f.optString("image").value_or("");
                model.frame = f.optString("frame").value_or("");
                // An empty string counts as not given, so an empty "image" beside a "frame" is
                // accepted.
                if (!model.image.empty() && !model.frame.empty()) f.fail("a sprite takes \"image\" or \"frame\", not both");
                break;
            case NodeType::Button:
                model.normal = f.optString("normal").value_or("");
                model.pressed = f.optString("pressed").value_or("");
                model.disabled = f.optString("disabled").value_or("");
                model.touchEnabled = f.optBool("touchEnabled").value_or(true);
                break;
            case NodeType::LoadingBar:
                model.image = f.optString("image").value_or("");
                model.percent = static_cast<float>(f.optNumber("percent", 0, 100).value_or(0));
                break;
            case NodeType::AtlasLabel:
                model.charMap = f.string(f.require("charMap"), "charMap");
                // At least 1, so a label cell cannot have zero width or height.
                model.itemWidth = f.integer(f.require("itemWidth"), "itemWidth", 1, 4096);
                model.itemHeight = f.integer(f.require("itemHeight"), "itemHeight", 1, 4096);
                model.startChar = f.optString("startChar").value_or("0");
                // size() counts bytes, so a character that takes more than one byte in UTF-8 is
                // refused too.
                if (model.startChar.size() != 1) f.fail("\"startChar\" must be a string of one character");
                model.text = f.optString("text").value_or("");
                break;
            case NodeType::Instance:
                model.file = f.string(f.require("file"), "file");
                if (model.file.empty()) f.fail("\"file\" must name a scene file");
                break;
            case NodeType::Node:
            case NodeType::Layer:
                break;
        }
    }

    void readChildren(const Fields& f, NodeModel& model, int depth) {
        const json* children = f.optArray("children");
        if (!children) return;
        // Reserving up front keeps the vector from moving finished subtrees as it grows.
        model.children.reserve(children->size());
        for (size_t i = 0; i < children->size(); ++i) {
            const json& child = (*children)[i];
            // The place of a child is its name, or its index among all children when it has none:
            // a first child "look" and an unnamed second give "root/look" and "root/#1". The name
            // is only peeked at here; one that is not a string falls back to the index, and
            // readCommon() then reports it under that path.
            std::string segment = '#' + std::to_string(i);
            if (child.is_object()) {
                auto name = child.find("name");
                if (name != child.end() && name->is_string() && !name->get<std::string>().empty())
                    segment = name->get<std::string>();
            }
            // A child that is no object is passed on as well, so that parse() fails with its full
            // path.
            model.children.push_back(parse(child, model.path + "/" + segment, depth + 1));
        }
    }

    const std::string& file_;
    int count_ = 0;
};

std::optional<Property> propertyFromName(const std::string& name) {
    static const std::pair<const char*, Property> kProperties[] = {
        {"position", Property::Position}, {"scale", Property::Scale},     {"rotation", Property::Rotation},
        {"opacity", Property::Opacity},   {"visible", Property::Visible}, {"image", Property::Image},
        {"color", Property::Color},
    };
    for (const auto& [text, property] : kProperties)
        if (name == text) return property;
    return std::nullopt;
}

std::optional<Ease> easeFromName(const std::string& name) {
    if (name == "linear") return Ease::Linear;
    if (name == "step") return Ease::Step;
    if (name == "sineInOut") return Ease::SineInOut;
    return std::nullopt;
}

// Fills the fields that the property uses and leaves the others at their zero or empty defaults.
// The limits are the ones readCommon() sets for the same properties, so a key cannot hold a value
// that the node itself could not be given.
void readKeyValue(const Fields& f, const json& v, Property property, Key& key) {
    switch (property) {
        case Property::Position: {
            Vec2 p = f.pair(v, "value", -kMaxCoordinate, kMaxCoordinate);
            key.numbers = {p.x, p.y, 0};
            break;
        }
        case Property::Scale: {
            // A single number fills both axes, so a value of 2 is stored as {2, 2, 0}.
            Vec2 s = f.scale(v, "value");
            key.numbers = {s.x, s.y, 0};
            break;
        }
        case Property::Rotation:
            key.numbers[0] = static_cast<float>(f.number(v, "value", -kMaxCoordinate, kMaxCoordinate));
            break;
        case Property::Opacity:
            // Read as an integer, so 127.5 is refused, but stored as a float like the other
            // numeric properties.
            key.numbers[0] = static_cast<float>(f.integer(v, "value", 0, 255));
            break;
        case Property::Visible:
            key.flag = f.boolean(v, "value");
            break;
        case Property::Image:
            key.image = f.string(v, "value");
            break;
        case Property::Color: {
            Color c = f.color(v, "value");
            key.numbers = {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
            break;
        }
    }
}

// The property comes from the track, because a key's "value" cannot be checked without knowing
// what it is for.
Key parseKey(const json& j, const std::string& file, const std::string& where, Property property) {
    Fields f(j, file, where);
    if (!j.is_object()) f.fail("a key must be an object");
    Key key;
    key.frame = f.integer(f.require("frame"), "frame", 0, kMaxFrame);
    readKeyValue(f, f.require("value"), property, key);
    if (auto easeName = f.optString("ease")) {
        auto ease = easeFromName(*easeName);
        if (!ease) f.fail("unknown ease " + inQuotes(*easeName));
        key.ease = *ease;
    }
    // There is nothing between two pictures or between shown and hidden, so these keys step
    // whatever the file says. The override comes after the lookup, so a misspelt ease is still
    // reported.
    if (property == Property::Visible || property == Property::Image) key.ease = Ease::Step;
    return key;
}

Track parseTrack(const json& j, const std::string& file, const std::string& where) {
    Fields f(j, file, where);
    if (!j.is_object()) f.fail("a track must be an object");
    Track track;
    // A missing "node" and an empty one are not told apart; both give an empty path.
    track.nodePath = f.optString("node").value_or("");
    std::string propertyName = f.string(f.require("property"), "property");
    auto property = propertyFromName(propertyName);
    if (!property) f.fail("unknown track property " + inQuotes(propertyName));
    track.property = *property;
    const json& keys = f.require("keys");
    // parseTimeline() takes keys.back() of each track, which is undefined on an empty vector.
    if (!keys.is_array() || keys.empty()) f.fail("\"keys\" must be an array of at least one key");
    for (size_t i = 0; i < keys.size(); ++i) {
        // Builds places such as "timeline/tracks[0]/keys[2]", with indexes counted from 0.
        std::string keyWhere = where + "/keys[" + std::to_string(i) + "]";
        Key key = parseKey(keys[i], file, keyWhere, track.property);
        // Frames must rise strictly: 0, 10, 10 fails at keys[2]. This also keeps the gap between
        // neighbouring keys above zero. The error is thrown directly because f.fail() would name
        // the track and not the key.
        if (!track.keys.empty() && key.frame <= track.keys.back().frame)
            throw LoadError(errorLine(file, keyWhere,
                                      "frame " + std::to_string(key.frame) + " must come after the previous key's frame " +
                                          std::to_string(track.keys.back().frame)));
        track.keys.push_back(std::move(key));
    }
    return track;
}

// Events may come in any order and may share a frame; parseTimeline() sorts them afterwards.
EventModel parseEvent(const json& j, const std::string& file, const std::string& where) {
    Fields f(j, file, where);
    if (!j.is_object()) f.fail("an event must be an object");
    EventModel event;
    event.frame = f.integer(f.require("frame"), "frame", 0, kMaxFrame);
    event.name = f.string(f.require("name"), "name");
    if (event.name.empty()) f.fail("\"name\" must not be empty");
    return event;
}

std::shared_ptr<TimelineModel> parseTimeline(const json& j, const std::string& file) {
    const std::string where = "timeline";
    Fields f(j, file, where);
    if (!j.is_object()) f.fail("the timeline must be an object");
    auto timeline = std::make_shared<TimelineModel>();
    timeline->fps = static_cast<float>(f.optNumber("fps", 0, 1000).value_or(60));
    // The range above lets 0 through, so it is refused here. Testing after the conversion to float
    // also catches a tiny positive number that rounds to 0.
    if (timeline->fps <= 0) f.fail("\"fps\" must be above 0");
    int lastFrame = 0;
    if (const json* tracks = f.optArray("tracks")) {
        for (size_t i = 0; i < tracks->size(); ++i) {
            timeline->tracks.push_back(parseTrack((*tracks)[i], file, where + "/tracks[" + std::to_string(i) + "]"));
            // A track's keys are in rising order, so its last key has its greatest frame.
            lastFrame = std::max(lastFrame, timeline->tracks.back().keys.back().frame);
        }
    }
    if (const json* events = f.optArray("events")) {
        for (size_t i = 0; i < events->size(); ++i) {
            timeline->events.push_back(parseEvent((*events)[i], file, where + "/events[" + std::to_string(i) + "]"));
            // Events are not sorted yet, so each one has to be compared.
            lastFrame = std::max(lastFrame, timeline->events.back().frame);
        }
    }
    // Stability keeps events of one frame in file order: a at 5, b at 2 and c at 5 become b, a, c.
    std::stable_sort(timeline->events.begin(), timeline->events.end(),
                     [](const EventModel& a, const EventModel& b) { return a.frame < b.frame; });
    // Without a "duration" the timeline ends at its last key or event: tracks ending at frame 30
    // and an event at 45 give 45, and no tracks or events give 0. A given duration is taken as it
    // stands and not compared with that frame.
    timeline->duration = f.optInteger("duration", 0, kMaxFrame).value_or(lastFrame);
    return timeline;
}

}  // namespace

Document parseDocument(std::string_view text, const std::string& file) {
    // Owns the JSON that the Fields objects and pointers below refer to, so it must live until the
    // end of the function. What goes into the Document is copied out of it.
    json j = parseJson(text, file);
    Fields f(j, file, "document");
    if (!j.is_object()) f.fail("the document must be a JSON object");
    // Format and version are checked before any content, so a file of another kind fails with that
    // reason and not with a complaint about some key.
    if (f.string(f.require("format"), "format") != "zevrali-scene") f.fail("\"format\" must be \"zevrali-scene\"");
    // Any int is let through so that a wrong version gets the message about support and not one
    // about a range.
    int version = f.integer(f.require("version"), "version", kMinInt, kMaxInt);
    if (version != 1) f.fail("unsupported version " + std::to_string(version) + " (this engine reads version 1)");

    Document doc;
    doc.file = file;
    if (const json* sheets = f.optArray("spriteSheets")) {
        // A wrong entry is reported under the name of the array, without its index.
        for (const json& sheet : *sheets) doc.spriteSheets.push_back(f.string(sheet, "spriteSheets"));
    }
    NodeParser nodes(file);
    doc.root = nodes.parse(f.require("root"), "root", 0);
    // A "timeline" of null counts as present and fails in parseTimeline(); leaving the key out
    // gives an empty model, so doc.timeline is set either way.
    if (const json* timeline = f.find("timeline")) doc.timeline = parseTimeline(*timeline, file);
    else doc.timeline = std::make_shared<TimelineModel>();
    return doc;
}

}  // namespace engine::scenefile
