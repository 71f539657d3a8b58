// Broken scene files: nullptr and exactly one log line naming the file and
// the place of the problem.
#include "scenefile_fixture.h"

namespace scenefile_test {
namespace {

using engine::SceneLoader;

// Feeds broken scene documents to the tree and timeline loaders and checks that they give null and
// log one line that points to the fault. Small helpers wrap a faulty fragment in an otherwise
// valid document, so that the fragment is the only thing to complain about. A table pairs each
// text with the start and a part of its message, and one loop runs the table through the loaders.
// The other tests cover files on disk, the limit on tree size and a document without a timeline.
// The log lines gather in the fixture's logs_, which has to be cleared before a load whose lines
// are counted.
std::string nested(const std::string& open, const std::string& close, int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += open;
    for (int i = 0; i < levels; ++i) s += close;
    return s;
}

// Gives one chain of nodes named "n" with a nameless leaf inside: two levels make three nodes.
// Each level adds an object and an array, so 70 levels in a document nest about 140 deep as JSON.
// That must stay within the limit on JSON nesting, or the case would never reach the limit of 64
// node levels.
std::string deepNodes(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"type": "node", "name": "n", "children": [)";
    s += R"({"type": "node"})";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

// The start is compared as a prefix and expectedWhat as a substring. An empty expectedWhat
// therefore accepts any message, and then only the start is checked.
struct BrokenCase {
    const char* label;
    std::string text;
    std::string expectedStart;  // "<file>: <where>: "
    std::string expectedWhat;   // a part of what is wrong
    bool treeOnly = false;      // found only while building nodes
};

// The argument is pasted in as it is, so it must be JSON text itself; a string value needs its own
// quotes.
std::string withRoot(const std::string& root) {
    return R"({"format": "zevrali-scene", "version": 1, "root": )" + root + "}";
}
// The root is a minimal valid node, which leaves the timeline as the only possible fault.
std::string withTimeline(const std::string& timeline) {
    return R"({"format": "zevrali-scene", "version": 1, "root": {"type": "node"}, "timeline": )" + timeline + "}";
}
// The text lands between array brackets, so it may hold several nodes parted by commas. The
// "unnamed child path" case passes two, and the second becomes root/#1.
std::string child(const std::string& node) { return withRoot(R"({"type": "node", "children": [)" + node + "]}"); }

// The place in a message is "document" for faults outside the nodes and the timeline, else a path.
// A named child adds its name, a nameless one its index from 0, as in root/#0. Two keys on the
// same frame 5 are refused, so key frames must strictly rise. The number 1e400 is too large for a
// double, and its case leaves open which place is named.
const std::vector<BrokenCase>& brokenCases() {
    // The table is built once, on the first call, and lives until the program ends, so the
    // returned reference stays valid.
    static const std::vector<BrokenCase> cases = {
        {"not json", "{\"format\": ", "bad.csb: document: ", "not valid JSON"},
        {"empty", "", "bad.csb: document: ", "not valid JSON"},
        {"not an object", "[1, 2]", "bad.csb: document: ", "must be a JSON object"},
        {"wrong format", R"({"format": "another-format", "version": 1, "root": {"type": "node"}})", "bad.csb: document: ",
         "\"format\""},
        {"future version", R"({"format": "zevrali-scene", "version": 2, "root": {"type": "node"}})",
         "bad.csb: document: ", "unsupported version 2"},
        {"no root", R"({"format": "zevrali-scene", "version": 1})", "bad.csb: document: ",
         "missing required key \"root\""},
        {"sheets not strings", R"({"format": "zevrali-scene", "version": 1, "spriteSheets": [3], "root": {"type": "node"}})",
         "bad.csb: document: ", "\"spriteSheets\" must be a string"},
        {"deep json", withRoot(nested("[", "]", 500)), "bad.csb: document: ", "nested deeper than"},
        {"root without type", withRoot(R"({"name": "x"})"), "bad.csb: root: ", "missing required key \"type\""},
        {"unknown type", child(R"({"type": "circle", "name": "c"})"), "bad.csb: root/c: ", "unknown node type \"circle\""},
        {"type not a string", child(R"({"type": 3, "name": "c"})"), "bad.csb: root/c: ", "\"type\" must be a string"},
        {"unnamed child path", child(R"({"type": "node", "name": "a"}, {"type": "node", "position": "x"})"),
         "bad.csb: root/#1: ", "\"position\" must be an array of 2 numbers"},
        {"position of 3", child(R"({"type": "node", "name": "p", "position": [1, 2, 3]})"), "bad.csb: root/p: ",
         "\"position\" must be an array of 2 numbers"},
        {"opacity out of range", child(R"({"type": "node", "name": "o", "opacity": 300})"), "bad.csb: root/o: ",
         "\"opacity\" must be an integer from 0 to 255"},
        {"tag not integral", child(R"({"type": "node", "name": "t", "tag": 1.5})"), "bad.csb: root/t: ",
         "\"tag\" must be an integer"},
        {"huge number", child(R"({"type": "node", "name": "h", "rotation": 1e400})"), "bad.csb: ", ""},
        {"negative size", child(R"({"type": "node", "name": "s", "size": [-1, 4]})"), "bad.csb: root/s: ",
         "\"size\" must be a number from 0"},
        {"color of 2", child(R"({"type": "node", "name": "c", "color": [1, 2]})"), "bad.csb: root/c: ",
         "\"color\" must be an array of 3 integers"},
        {"visible not bool", child(R"({"type": "node", "name": "v", "visible": 1})"), "bad.csb: root/v: ",
         "\"visible\" must be true or false"},
        {"children not array", withRoot(R"({"type": "node", "children": {}})"), "bad.csb: root: ",
         "\"children\" must be an array"},
        {"child not object", withRoot(R"({"type": "node", "children": [7]})"), "bad.csb: root/#0: ",
         "a node must be an object"},
        {"nested path", child(R"({"type": "node", "name": "look", "children": [{"type": "node", "name": "new", "scale": "big"}]})"),
         "bad.csb: root/look/new: ", "\"scale\" must be a number or an array"},
        {"atlas without charMap", child(R"({"type": "atlaslabel", "name": "item", "itemWidth": 1, "itemHeight": 1})"),
         "bad.csb: root/item: ", "missing required key \"charMap\""},
        {"atlas zero width",
         child(R"({"type": "atlaslabel", "name": "item", "charMap": "n.png", "itemWidth": 0, "itemHeight": 1})"),
         "bad.csb: root/item: ", "\"itemWidth\" must be an integer from 1 to 4096"},
        {"sprite image and frame", child(R"({"type": "sprite", "name": "s", "image": "a.png", "frame": "b.png"})"),
         "bad.csb: root/s: ", "not both"},
        {"percent over 100", child(R"({"type": "loadingbar", "name": "bar", "percent": 120})"), "bad.csb: root/bar: ",
         "\"percent\" must be a number from 0 to 100"},
        {"instance without file", child(R"({"type": "instance", "name": "i"})"), "bad.csb: root/i: ",
         "missing required key \"file\""},
        {"instance file missing", child(R"({"type": "instance", "name": "i", "file": "Nope.csb"})"),
         "bad.csb: root/i: ", "instance file \"Nope.csb\" not found", true},
        {"deep nodes", withRoot(deepNodes(70)), "bad.csb: root/n/n", "nodes nested deeper than 64 levels"},
        {"timeline not object", withTimeline("[]"), "bad.csb: timeline: ", "must be an object"},
        {"bad fps", withTimeline(R"({"fps": 0})"), "bad.csb: timeline: ", "\"fps\" must be above 0"},
        {"unknown property",
         withTimeline(R"({"tracks": [{"node": "", "property": "size", "keys": [{"frame": 0, "value": 1}]}]})"),
         "bad.csb: timeline/tracks[0]: ", "unknown track property \"size\""},
        {"no keys", withTimeline(R"({"tracks": [{"property": "rotation", "keys": []}]})"),
         "bad.csb: timeline/tracks[0]: ", "\"keys\" must be an array of at least one key"},
        {"keys out of order",
         withTimeline(R"({"tracks": [{"property": "rotation", "keys": [{"frame": 5, "value": 1}, {"frame": 5, "value": 2}]}]})"),
         "bad.csb: timeline/tracks[0]/keys[1]: ", "must come after the previous key's frame 5"},
        {"value of wrong type",
         withTimeline(R"({"tracks": [{"property": "visible", "keys": [{"frame": 0, "value": "yes"}]}]})"),
         "bad.csb: timeline/tracks[0]/keys[0]: ", "\"value\" must be true or false"},
        {"unknown ease",
         withTimeline(R"({"tracks": [{"property": "rotation", "keys": [{"frame": 0, "value": 1, "ease": "bouncy"}]}]})"),
         "bad.csb: timeline/tracks[0]/keys[0]: ", "unknown ease \"bouncy\""},
        {"negative frame", withTimeline(R"({"events": [{"frame": -1, "name": "x"}]})"), "bad.csb: timeline/events[0]: ",
         "\"frame\" must be an integer from 0"},
        {"event without name", withTimeline(R"({"events": [{"frame": 3}]})"), "bad.csb: timeline/events[0]: ",
         "missing required key \"name\""},
    };
    return cases;
}

class ErrorsTest : public SceneFileTest {};

TEST_F(ErrorsTest, EveryBrokenDocumentGivesNullAndOneLineNamingFileAndPlace) {
    for (const auto& c : brokenCases()) {
        SCOPED_TRACE(c.label);
        // Lines from the case before would spoil the count of exactly one.
        logs_.clear();
        EXPECT_EQ(SceneLoader::loadTreeFromString(c.text, "bad.csb"), nullptr);
        // This must be an ASSERT, because the next lines read logs_[0]. A failure here also ends
        // the loop, so later cases are not run.
        ASSERT_EQ(logs_.size(), 1u) << ::testing::PrintToString(logs_);
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // line begins with the expected text.
        EXPECT_EQ(logs_[0].rfind(c.expectedStart, 0), 0u) << logs_[0];
        EXPECT_NE(logs_[0].find(c.expectedWhat), std::string::npos) << logs_[0];

        // The timeline loader checks the same document.
        if (c.treeOnly) continue;
        // A fault in a node, such as an opacity of 300, must stop the timeline loader too, even
        // though it builds no nodes. The one case skipped above concerns a missing instance file,
        // which comes to light only when the tree is built.
        logs_.clear();
        EXPECT_EQ(SceneLoader::loadTimelineFromString(c.text, "bad.csb"), nullptr);
        EXPECT_EQ(logs_.size(), 1u);
    }
}

TEST_F(ErrorsTest, FilesOnDiskAreNamedInTheirMessages) {
    // The outer file is valid and the fault lies in the file it pulls in. The single message must
    // name Inner.csb, with a path that starts again at that file's own root, and the outer load
    // must not add a line of its own.
    writeFile("Outer.csb", withRoot(R"({"type": "node", "children": [{"type": "instance", "name": "in", "file": "Inner.csb"}]})"));
    writeFile("Inner.csb", withRoot(R"({"type": "node", "children": [{"type": "node", "name": "x", "opacity": -1}]})"));

    EXPECT_EQ(SceneLoader::loadTree("Outer.csb"), nullptr);
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_EQ(logs_[0].rfind("Inner.csb: root/x: ", 0), 0u) << logs_[0];

    logs_.clear();
    EXPECT_EQ(SceneLoader::loadTree("Missing.csb"), nullptr);
    EXPECT_EQ(SceneLoader::loadTimeline("Missing.csb"), nullptr);
    // The logs are not cleared between the two loads, so two lines mean one from each loader.
    ASSERT_EQ(logs_.size(), 2u);
    EXPECT_EQ(logs_[0], "Missing.csb: cannot read the scene file (missing or unreadable)");
}

TEST_F(ErrorsTest, InstancesThatMultiplyPastTheNodeLimitAreRefused) {
    // Ten instances of the next file, four files deep: 10^4 leaves.
    for (int level = 0; level < 4; ++level) {
        std::string children;
        // The comma goes before every entry but the first, which keeps the array valid JSON.
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? "," : "") + R"({"type": "instance", "file": "L)" + std::to_string(level + 1) +
                        R"(.csb"})";
        // A char plus a std::string gives a string, here "L0" to "L3". Adding the char to the bare
        // int would give a number.
        writeFile('L' + std::to_string(level) + ".csb", withRoot(R"({"type": "node", "children": [)" + children + "]}"));
    }
    // L4.csb holds no instances and so ends the chain. Its two children alone would make 20,000
    // nodes in a full tree. Without this file the load would fail for a missing instance file and
    // never test the limit.
    writeFile("L4.csb", withRoot(R"({"type": "node", "children": [{"type": "node"}, {"type": "node"}]})"));
    EXPECT_EQ(SceneLoader::loadTree("L0.csb"), nullptr);
    // The limit is hit several files deep, yet the files around it must not each add a line.
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("the tree grows past"), std::string::npos) << logs_[0];
}

// A document without a timeline is valid: the loader gives a timeline of duration 0 and logs
// nothing. Callers can thus tell it from a broken file, which gives null.
TEST_F(ErrorsTest, FileWithoutTimelineGivesAnEmptyOne) {
    engine::Timeline* timeline = SceneLoader::loadTimelineFromString(withRoot(R"({"type": "node"})"), "plain.csb");
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->duration(), 0);
    EXPECT_TRUE(logs_.empty());
}

}  // namespace
}  // namespace scenefile_test
