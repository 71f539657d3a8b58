/*
 * Reads a sprite sheet's XML property list into the name of its picture and the pixel rectangle of
 * each frame. parseSpriteSheetPlist() finds the dictionaries, readFrames() walks their key and
 * value pairs, and readFrame() checks one frame and hands its rectangle text to parsePlistRect().
 * The parse is all or nothing: the first problem puts a message in the caller's error text and no
 * description is returned.
 */
#include <charconv>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "engine/plist.h"

namespace engine {
namespace {

// Larger values cannot be pixel positions in any picture we load.
constexpr double kMaxCoordinate = 1 << 20;

// The number at the start of [begin, end) in plain decimal notation; returns
// where it ends, or nullptr when there is none. Some standard libraries (the
// WebAssembly build's) have std::from_chars for integers only; there the
// digits are copied out and read with strtod, which the "C" locale the game
// runs in makes exact.
const char* readDouble(const char* begin, const char* end, double& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // std::from_chars skips no leading spaces, so the caller does that first. It accepts "inf" and
    // "nan", which number() then refuses.
    auto [next, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() ? next : nullptr;
#else
    const char* stop = begin;
    while (stop != end && (std::isdigit(static_cast<unsigned char>(*stop)) || std::strchr(".eE+-", *stop))) ++stop;
    // strtod would accept a leading plus sign and std::from_chars does not; refusing it keeps both
    // branches alike.
    if (stop == begin || *begin == '+') return nullptr;
    std::string digits(begin, stop);
    char* parsedEnd = nullptr;
    value = std::strtod(digits.c_str(), &parsedEnd);
    // strtod may stop before the copied run ends: of "1.5-2" it reads 1.5, and the result points
    // at the minus sign in the original text.
    return parsedEnd == digits.c_str() ? nullptr : begin + (parsedEnd - digits.c_str());
#endif
}

// A cursor over the text that moves past each item read. Nothing moves it back after a failure, so
// a failed read has to end the parse. It points into the string it was given, which must outlive
// it.
class RectReader {
public:
    explicit RectReader(const std::string& text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool expect(char c) {
        skipSpaces();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    bool number(float& out) {
        skipSpaces();
        double value = 0;
        const char* next = readDouble(p_, end_, value);
        // NaN would pass both comparisons, so finiteness is checked separately. Up to the limit of
        // 1048576 a float still holds every whole number exactly.
        if (!next || !std::isfinite(value) || value < 0 || value > kMaxCoordinate) return false;
        p_ = next;
        out = static_cast<float>(value);
        return true;
    }
    bool pair(float& a, float& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }
    bool atEnd() {
        skipSpaces();
        return p_ == end_;
    }

private:
    void skipSpaces() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }
    const char* p_;
    const char* end_;
};

std::string text(const pugi::xml_node& node) { return node.text().get(); }

// Looks `key` up in a <dict>: the element right after <key>key</key>.
pugi::xml_node dictValue(const pugi::xml_node& dict, const char* key) {
    // Only direct children are searched, so a key of the same name in a nested dictionary is not
    // found. The first match decides.
    for (pugi::xml_node child = dict.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && std::string(child.name()) == "key" && text(child) == key) {
            pugi::xml_node value = child.next_sibling();
            while (value && value.type() != pugi::node_element) value = value.next_sibling();
            return value;
        }
    }
    return {};
}

// A property list writes a boolean as an element named true or false, so the name is the value; an
// absent key counts as false.
bool isTrue(const pugi::xml_node& node) { return node && std::string(node.name()) == "true"; }

bool readFrame(const std::string& name, const pugi::xml_node& dict, SpriteSheetFrame& frame, std::string& error) {
    if (std::string(dict.name()) != "dict") {
        error = "frame \"" + name + "\" is not a <dict>";
        return false;
    }
    if (isTrue(dictValue(dict, "rotated")) || isTrue(dictValue(dict, "textureRotated"))) {
        error = "frame \"" + name + "\" is rotated; rotated frames are not supported";
        return false;
    }
    // Sheets name the rectangle in one of two ways; "frame" wins when both are there.
    pugi::xml_node rect = dictValue(dict, "frame");
    if (!rect) rect = dictValue(dict, "textureRect");
    if (!rect || std::string(rect.name()) != "string") {
        error = "frame \"" + name + "\" has no \"frame\" or \"textureRect\" string";
        return false;
    }
    if (!parsePlistRect(text(rect), frame.rect)) {
        error = "frame \"" + name + "\" has a bad rectangle \"" + text(rect) + "\"";
        return false;
    }
    frame.name = name;
    return true;
}

bool readFrames(const pugi::xml_node& frames, std::vector<SpriteSheetFrame>& out, std::string& error) {
    std::set<std::string> seen;
    for (pugi::xml_node child = frames.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string(child.name()) != "key") {
            error = "\"frames\" holds a <" + std::string(child.name()) + "> where a <key> belongs";
            return false;
        }
        const std::string name = text(child);
        pugi::xml_node value = child.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        if (name.empty() || !value) {
            error = name.empty() ? "a frame has an empty name" : "frame \"" + name + "\" has no value";
            return false;
        }
        // A repeated name is refused, since frames are looked up by name alone and one of the two
        // would be lost.
        if (!seen.insert(name).second) {
            error = "frame \"" + name + "\" appears twice";
            return false;
        }
        SpriteSheetFrame frame;
        if (!readFrame(name, value, frame, error)) return false;
        out.push_back(std::move(frame));
        // Moves on to the value, so that the loop's own step reaches the next key. Otherwise the
        // value's <dict> would be met where a <key> belongs and be refused.
        child = value;
    }
    if (out.empty()) {
        error = "\"frames\" is empty";
        return false;
    }
    return true;
}

}  // namespace

// Takes "{{x,y},{w,h}}" with spaces allowed between the items: "{{2,4},{30,16}}" gives Rect(2, 4,
// 30, 16). An empty rectangle or text after the last brace is refused, and `rect` is changed only
// on success.
bool parsePlistRect(const std::string& text, Rect& rect) {
    RectReader reader(text);
    float x = 0, y = 0, w = 0, h = 0;
    if (!(reader.expect('{') && reader.pair(x, y) && reader.expect(',') && reader.pair(w, h) && reader.expect('}') &&
          reader.atEnd()))
        return false;
    if (w <= 0 || h <= 0) return false;
    rect = Rect(x, y, w, h);
    return true;
}

std::optional<SpriteSheetDescription> parseSpriteSheetPlist(const std::string& xml, std::string& error) {
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = std::string("not a well-formed XML document (") + parsed.description() + " at byte " +
                std::to_string(parsed.offset) + ")";
        return std::nullopt;
    }
    // A child of an empty pugixml node is an empty node again, so one check covers both levels.
    pugi::xml_node root = document.child("plist").child("dict");
    if (!root) {
        error = "no <plist><dict> at the top";
        return std::nullopt;
    }
    pugi::xml_node frames = dictValue(root, "frames");
    if (!frames || std::string(frames.name()) != "dict") {
        error = "no \"frames\" dictionary";
        return std::nullopt;
    }
    SpriteSheetDescription sheet;
    if (!readFrames(frames, sheet.frames, error)) return std::nullopt;
    // The metadata and the picture's name are optional. Without them the name stays empty, and the
    // caller has to choose the picture.
    if (pugi::xml_node metadata = dictValue(root, "metadata")) {
        pugi::xml_node picture = dictValue(metadata, "textureFileName");
        if (picture && std::string(picture.name()) != "string") {
            error = "\"textureFileName\" is not a <string>";
            return std::nullopt;
        }
        sheet.textureFileName = text(picture);
    }
    return sheet;
}

}  // namespace engine
