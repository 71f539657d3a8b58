// The validator on small asset trees written here: each broken tree yields
// exactly the one problem it was broken with, and a tree made from the game's
// own name table passes, through the library and the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "testing/run_command.h"
#include "engine/files.h"
#include "engine/capture.h"
#include "shell/all_screens.h"
#include "validate/validator.h"

namespace {

namespace fs = std::filesystem;
using validate::NodeKind;
using validate::Report;

// A marker, not picture data: put compares the content with it and writes a real PNG instead.
const std::string kPng = "<png>";

class TempTree {
public:
    // Process id and counter together keep trees apart, both within one run and between test
    // processes running side by side. A folder left under the same name is cleared first.
    TempTree() {
        root_ = fs::temp_directory_path() /
                ("zevrali-validate-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        fs::remove_all(root_);
        fs::create_directories(root_ / "res");
    }
    ~TempTree() { fs::remove_all(root_); }
    std::string root() const { return root_.string(); }

    // `content` kPng writes a real 4x4 picture; nullopt deletes the file.
    void put(const std::string& name, const std::optional<std::string>& content) {
        fs::path path = root_ / "res" / name;
        if (!content) {
            fs::remove(path);
            return;
        }
        // Names such as "sheet/F.png" need their folder made before the file can be written.
        fs::create_directories(path.parent_path());
        if (*content == kPng) {
            // Four bytes for each of 16 pixels, 64 in all. The 4x4 size is what the frame
            // rectangles in the sheets are measured against.
            engine::CapturedPixels pixels{4, 4, std::vector<uint8_t>(4 * 4 * 4, 200)};
            // A failed ASSERT leaves put alone; the calling test is marked as failed but runs on.
            ASSERT_TRUE(engine::writePngAtomically(pixels, path.string()));
        } else {
            // The stream is a temporary that closes at the end of the statement, so the file is
            // complete when put returns.
            std::ofstream(path, std::ios::binary) << *content;
        }
    }

private:
    static inline int counter_ = 0;
    fs::path root_;
};

// Pastes JSON text together. children is a comma-separated list without brackets, sheets a list of
// quoted names, and extra follows the root object, so it has to bring its own leading comma.
std::string scene(const std::string& children, const std::string& extra = "", const std::string& sheets = "") {
    return R"({"format":"zevrali-scene","version":1,)" + (sheets.empty() ? "" : R"("spriteSheets":[)" + sheets + "],") +
           R"("root":{"type":"layer","name":"R","children":[)" + children + "]}" + extra + "}";
}

// kPlay, kLook and kTimeline hold just what fixtureTable asks of A.csb; cases swap one of them to
// break a single thing.
const std::string kPlay = R"({"type":"button","name":"play","normal":"image/p.png"})";
const std::string kLook =
    R"({"type":"button","name":"look","normal":"image/p.png","children":[{"type":"sprite","name":"new","image":"image/p.png"}]})";
const std::string kTimeline = R"(,"timeline":{"fps":60,"duration":40,"events":[{"frame":30,"name":"go"}]})";

// A sheet with one frame. The rectangle is passed as text, so a case can push it past the 4x4
// picture, as "{{0,0},{8,8}}" does.
std::string plist(const std::string& frameName, const std::string& rect, const std::string& picture) {
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict><key>)" +
           frameName + "</key><dict><key>frame</key><string>" + rect +
           "</string></dict></dict><key>metadata</key><dict><key>textureFileName</key><string>" + picture +
           "</string></dict></dict></plist>";
}

using Files = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A clean tree: a screen "t" over A.csb, and a sheet used by an embedded file
// through the file that embeds it.
Files cleanTree() {
    return {
        {"image/p.png", kPng},
        {"sound/s.mp3", "mp3"},
        {"A.csb", scene(kPlay + "," + kLook, kTimeline)},
        {"sheet/F.png", kPng},
        {"sheet/F.plist", plist("f.png", "{{0,0},{2,2}}", "F.png")},
        {"Parent.csb", scene(R"({"type":"instance","name":"kid","file":"Child.csb"})", "", R"("sheet/F.plist")")},
        {"Child.csb", scene(R"({"type":"sprite","name":"pic","frame":"f.png"})")},
    };
}

// The range ends at frame 40, the same as the duration in kTimeline, and "go" stands at frame 30,
// inside it. A case can thus break the length or the event separately.
std::vector<validate::ScreenUse> fixtureTable() {
    return {
        {"t", {{"A.csb", {{"play", NodeKind::Button}, {"look/new"}}, validate::TimelineUse{40, {"go"}}}},
         {"image/p.png", "sound/s.mp3"}},
    };
}

// Changes are written after the clean tree, so an entry with the same name replaces the file and a
// nullopt removes it. The folder goes away on return; the report holds its own strings.
Report validateTree(const Files& changes) {
    TempTree tree;
    for (const auto& [name, content] : cleanTree()) tree.put(name, content);
    for (const auto& [name, content] : changes) tree.put(name, content);
    return validate::validateAssets(tree.root(), fixtureTable());
}

std::string allProblems(const Report& report) {
    std::string text;
    for (const auto& problem : report.problems) text += validate::formatProblem(problem) + "\n";
    return text;
}

TEST(Validator, CleanTreeHasNoProblems) {
    Report report = validateTree({});
    EXPECT_EQ(allProblems(report), "");
    // A.csb, Parent.csb and Child.csb. That the last of these passes shows that a frame is found
    // through the embedding file's sheet.
    EXPECT_EQ(report.sceneFiles, 3);
    EXPECT_EQ(report.spriteSheets, 1);
    EXPECT_EQ(report.screensChecked, std::vector<std::string>{"t"});
}

struct BrokenCase {
    const char* name;
    Files changes;
    std::string expected;  // the one problem line, or its start
};

// googletest finds this by argument lookup and shows the case's name in place of a dump of its
// bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenTree : public ::testing::TestWithParam<BrokenCase> {};

// The count is asserted first, so that reading problems[0] is valid. Comparing a prefix leaves the
// engine's own wording open, as in BadJson, where the expected text stops after the file name.
TEST_P(BrokenTree, ReportsExactlyTheOneProblem) {
    const BrokenCase& c = GetParam();
    Report report = validateTree(c.changes);
    ASSERT_EQ(report.problems.size(), 1u) << allProblems(report);
    EXPECT_EQ(validate::formatProblem(report.problems[0]).substr(0, c.expected.size()), c.expected);
}

// Each of these differs from the clean A.csb in one node: here "look" has lost its child "new",
// and below "play" is a sprite instead of a button.
const std::string kMissingNew = scene(kPlay + R"(,{"type":"button","name":"look","normal":"image/p.png"})", kTimeline);
const std::string kPlayAsSprite =
    scene(R"({"type":"sprite","name":"play","image":"image/p.png"},)" + kLook, kTimeline);

// Most cases add a separate B.csb, so the rest of the tree stays clean. Others are tuned to avoid
// a second problem: TimelineTooShort moves the event to frame 10 so that it fits the 20 frames,
// and EventPastTheRangePlayed has 60 frames so that just the event at 50 is wrong. MalformedSheet
// gives one line although Child.csb takes a frame from that sheet, because an unreadable sheet
// counts as having it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTree,
    ::testing::Values(
        BrokenCase{"MissingPicture",
                   {{"B.csb", scene(R"({"type":"sprite","name":"pic","image":"image/none.png"})")}},
                   R"(res/B.csb: root/pic: picture "image/none.png" not found)"},
        BrokenCase{"CorruptPicture",
                   {{"image/q.png", "not a png"}, {"B.csb", scene(R"({"type":"sprite","name":"pic","image":"image/q.png"})")}},
                   R"(res/B.csb: root/pic: picture "image/q.png" cannot be decoded)"},
        BrokenCase{"BadJson", {{"B.csb", R"({"format": "zevrali-scene", "root": {)"}}, "res/B.csb: "},
        BrokenCase{"MissingButtonImage",
                   {{"B.csb", scene(R"({"type":"button","name":"b","normal":"image/p.png","pressed":"image/pp.png"})")}},
                   R"(res/B.csb: root/b: picture "image/pp.png" not found (nor a frame of the file's sprite sheets))"},
        BrokenCase{"MissingInstance",
                   {{"B.csb", scene(R"({"type":"instance","name":"i","file":"Gone.csb"})")}},
                   R"(res/B.csb: root/i: instance file "Gone.csb" not found)"},
        BrokenCase{"MissingSheet",
                   {{"B.csb", scene(R"({"type":"node","name":"n"})", "", R"("none.plist")")}},
                   R"(res/B.csb: spriteSheets: sprite sheet "none.plist" not found)"},
        BrokenCase{"FrameNotInSheets",
                   {{"B.csb", scene(R"({"type":"sprite","name":"pic","frame":"f.png"})")}},
                   R"(res/B.csb: root/pic: frame "f.png" is in none of the file's sprite sheets (sheet/F.plist has it)"},
        BrokenCase{"SheetPictureMissing",
                   {{"sheet/F.png", std::nullopt}},
                   R"(res/sheet/F.plist: metadata/textureFileName: picture "sheet/F.png" not found)"},
        BrokenCase{"SheetFrameOutsidePicture",
                   {{"sheet/F.plist", plist("f.png", "{{0,0},{8,8}}", "F.png")}},
                   R"(res/sheet/F.plist: frames/f.png: lies outside the picture "sheet/F.png" (4x4))"},
        BrokenCase{"MalformedSheet", {{"sheet/F.plist", "<plist><dict>"}}, "res/sheet/F.plist: "},
        BrokenCase{"TrackOnMissingNode",
                   {{"A.csb", scene(kPlay + "," + kLook,
                                    R"(,"timeline":{"fps":60,"duration":40,"events":[{"frame":30,"name":"go"}],
                                      "tracks":[{"node":"ghost","property":"opacity","keys":[{"frame":0,"value":0}]}]})")}},
                   R"(res/A.csb: timeline: no node "ghost")"},
        BrokenCase{"TimelineImageMissing",
                   {{"A.csb", scene(kPlay + "," + kLook,
                                    R"(,"timeline":{"fps":60,"duration":40,"events":[{"frame":30,"name":"go"}],
                                      "tracks":[{"node":"look/new","property":"image","keys":[{"frame":0,"value":"image/gone.png"}]}]})")}},
                   R"(res/A.csb: timeline/tracks[0]/keys[0]: picture "image/gone.png" not found)"},
        BrokenCase{"LookedUpNodeMissing", {{"A.csb", kMissingNew}},
                   "res/A.csb: look/new: missing; the t screen looks it up"},
        BrokenCase{"LookedUpNodeOfWrongKind", {{"A.csb", kPlayAsSprite}},
                   "res/A.csb: play: is a Sprite; the t screen needs a Button"},
        BrokenCase{"LoadedSceneMissing", {{"A.csb", std::nullopt}}, "res/A.csb: missing; the t screen loads it"},
        BrokenCase{"LoadedFileMissing", {{"sound/s.mp3", std::nullopt}},
                   "res/sound/s.mp3: missing; the t screen loads it"},
        BrokenCase{"TimelineTooShort",
                   {{"A.csb", scene(kPlay + "," + kLook,
                                    R"(,"timeline":{"fps":60,"duration":20,"events":[{"frame":10,"name":"go"}]})")}},
                   "res/A.csb: timeline: ends at frame 20; the t screen plays frames 0 to 40"},
        BrokenCase{"NoTimeline", {{"A.csb", scene(kPlay + "," + kLook)}},
                   "res/A.csb: timeline: missing; the t screen plays frames 0 to 40"},
        BrokenCase{"EventMissing",
                   {{"A.csb", scene(kPlay + "," + kLook, R"(,"timeline":{"fps":60,"duration":40})")}},
                   R"(res/A.csb: timeline: no frame event "go"; the t screen waits for it)"},
        BrokenCase{"EventPastTheRangePlayed",
                   {{"A.csb", scene(kPlay + "," + kLook,
                                    R"(,"timeline":{"fps":60,"duration":60,"events":[{"frame":50,"name":"go"}]})")}},
                   R"(res/A.csb: timeline: frame event "go" is at frame 50; the t screen plays only frames 0 to 40)"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// The folder exists but has no res in it. The run stops after the listing, so the files named in
// the table add no problems and the count is one.
TEST(Validator, MissingAssetFolderIsAProblem) {
    fs::path empty = fs::temp_directory_path() / ("zevrali-validate-empty-" + std::to_string(::getpid()));
    fs::create_directories(empty);
    Report report = validate::validateAssets(empty.string(), fixtureTable());
    // Removed before the assertions, so that a failing one leaves no folder behind.
    fs::remove_all(empty);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0].file, "res");
}

// ------------------------------------------------------------ the game's table

// Writes every scene file and file the table names, each node of the kind
// the code needs, so that the tree is exactly what the table asks for.
void writeTreeFor(TempTree& tree, const std::vector<validate::ScreenUse>& table) {
    using nlohmann::ordered_json;
    tree.put("gen/p.png", kPng);
    // Builds the node for a lookup with its pictures all set to the one file written above, so no
    // picture is missing. Any breaks out of the switch and gets the plain node.
    auto nodeOfKind = [](NodeKind kind, const std::string& name) {
        switch (kind) {
            case NodeKind::Button: return ordered_json{{"type", "button"}, {"name", name}, {"normal", "gen/p.png"}};
            case NodeKind::Sprite: return ordered_json{{"type", "sprite"}, {"name", name}, {"image", "gen/p.png"}};
            case NodeKind::NumberLabel:
                return ordered_json{{"type", "atlaslabel"}, {"name", name},     {"charMap", "gen/p.png"},
                                    {"itemWidth", 1},       {"itemHeight", 1}, {"text", "1"}};
            case NodeKind::LoadingBar:
                return ordered_json{{"type", "loadingbar"}, {"name", name}, {"image", "gen/p.png"}};
            case NodeKind::Any: break;
        }
        return ordered_json{{"type", "node"}, {"name", name}};
    };
    // The pictures the face washing rubs, sized and drawn where they are hit.
    auto sizedIfRubbed = [](ordered_json node, const std::string& path) {
        // Tests the full path from the table, not the node's own name, so children of the face get
        // a size and a centred anchor and other nodes stay as built.
        if (path.starts_with("face/")) {
            node["size"] = {4, 4};
            node["anchor"] = {0.5, 0.5};
        }
        return node;
    };
    // A file that two screens look into holds the nodes of both.
    std::map<std::string, ordered_json> roots;
    for (const auto& screen : table) {
        for (const auto& use : screen.scenes) {
            // added is false when an earlier screen already used the file; its tree is then
            // extended rather than started afresh.
            auto [entry, added] = roots.try_emplace(use.file);
            ordered_json& root = entry->second;
            if (added) root = {{"type", "layer"}, {"name", "root"}, {"children", ordered_json::array()}};
            for (const auto& lookup : use.nodes) {
                ordered_json* parent = &root;
                std::string path = lookup.path;
                // Walks down the parents until path is the last segment. The table has to list a
                // parent before its children: if "look" were not there yet, "look/new" would leave
                // parent at the root and put "new" there.
                for (size_t slash; (slash = path.find('/')) != std::string::npos; path = path.substr(slash + 1)) {
                    for (auto& child : (*parent)["children"])
                        if (child["name"] == path.substr(0, slash)) parent = &child;
                }
                auto& children = (*parent)["children"];
                // A node looked up twice is kept as first built; a second one of the same name
                // would be hidden or ambiguous.
                if (std::any_of(children.begin(), children.end(), [&](const auto& c) { return c["name"] == path; }))
                    continue;
                // The node gets the last segment as its name, while the sizing needs the whole
                // path.
                children.push_back(sizedIfRubbed(nodeOfKind(lookup.kind, path), lookup.path));
                // The empty array lets later lookups descend into this node. Adding to an array
                // may move its elements, which is why parent is found anew from the root for each
                // lookup.
                children.back()["children"] = ordered_json::array();
            }
            // A file used by several screens is written again each time, and the later text
            // contains the nodes gathered before.
            ordered_json document = {{"format", "zevrali-scene"}, {"version", 1}, {"root", root}};
            if (use.timeline) {
                ordered_json events = ordered_json::array();
                for (const auto& name : use.timeline->events)
                    events.push_back({{"frame", use.timeline->lastFrame / 2}, {"name", name}});
                document["timeline"] = {{"fps", 60}, {"duration", use.timeline->lastFrame}, {"events", events}};
            }
            tree.put(use.file, document.dump());
        }
        for (const auto& file : screen.files) {
            if (file.ends_with(".png")) {
                tree.put(file, kPng);
            } else if (file.ends_with(".plist")) {
                // The picture is named after the sheet and put beside it: "sheet/F.plist" gets
                // "sheet/F.png". Its 2x2 frame fits the 4x4 picture.
                std::string picture = fs::path(file).stem().string() + ".png";
                tree.put(file, plist("gen.png", "{{0,0},{2,2}}", picture));
                tree.put((fs::path(file).parent_path() / picture).generic_string(), kPng);
            } else {
                // For files that are neither .png nor .plist the validator asks for existence
                // alone, so any content will do.
                tree.put(file, "sound");
            }
        }
    }
}

using tooltest::CommandResult;

CommandResult runValidator(const std::string& arguments) { return tooltest::runCommand(VALIDATE_EXE, arguments); }

// Runs the built program on the tree, so the exit code and the printed summary are tested along
// with the library.
TEST(GameTable, TreeWithEveryNameOfEveryScreenPasses) {
    TempTree tree;
    writeTreeFor(tree, shell::allScreens());
    CommandResult run = runValidator('\'' + tree.root() + '\'');
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("zevrali-validate: 0 problems in"), std::string::npos) << run.output;
}

// Every screen is checked whether or not its art looks finished: without any
// one of its scene files the tree fails, naming that file and the screen.
TEST(GameTable, EveryScreenSceneFileMissingIsAProblemNamingIt) {
    // One tree serves all rounds: a file is saved, deleted, checked for and put back, so that one
    // file at a time is missing.
    TempTree tree;
    writeTreeFor(tree, shell::allScreens());
    for (const auto& screen : shell::allScreens()) {
        for (const auto& use : screen.scenes) {
            SCOPED_TRACE(use.file);
            std::ifstream file(fs::path(tree.root()) / "res" / use.file, std::ios::binary);
            std::string saved{std::istreambuf_iterator<char>(file), {}};
            file.close();
            tree.put(use.file, std::nullopt);
            // Called many times in one process, which relies on validateAssets emptying the
            // engine's caches at its end.
            Report report = validate::validateAssets(tree.root(), shell::allScreens());
            // Searches for the line instead of counting problems, because a file used by several
            // screens is reported once for each of them.
            EXPECT_NE(allProblems(report).find("res/" + use.file + ": missing; the " + screen.screen + " screen loads it"),
                      std::string::npos)
                << allProblems(report);
            // Without this the next round would still lack the file and could no longer show which
            // one its problem came from.
            tree.put(use.file, saved);
        }
    }
}

TEST(GameTable, FaceWashingSceneDeletedFailsTheCommandLine) {
    TempTree tree;
    writeTreeFor(tree, shell::allScreens());
    tree.put("CleanScene.csb", std::nullopt);
    CommandResult run = runValidator('\'' + tree.root() + '\'');
    EXPECT_EQ(run.exitCode, 1);
    // The line break in the expected text makes sure that the line ends there.
    EXPECT_NE(run.output.find("res/CleanScene.csb: missing; the face washing screen loads it\n"), std::string::npos)
        << run.output;
}

TEST(GameTable, CommandLineExitsOneWithProblemLinesAndTwoOnWrongUsage) {
    TempTree tree;
    // The tree holds nothing but this broken file, so files the screens load, such as Exit/bg.png,
    // are reported as missing as well.
    tree.put("MainScene.csb", "{ not json");
    CommandResult broken = runValidator('\'' + tree.root() + '\'');
    EXPECT_EQ(broken.exitCode, 1);
    // The line break put in front lets the search demand a line start and still match the first
    // line of the output.
    EXPECT_NE(("\n" + broken.output).find("\nres/MainScene.csb: "), std::string::npos) << broken.output;
    EXPECT_NE(broken.output.find("res/Exit/bg.png: missing; the exit prompt screen loads it\n"), std::string::npos);

    // Without a root the exit code is 2, which keeps wrong usage apart from an asset tree with
    // problems.
    CommandResult usage = runValidator("");
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.output.find("usage: zevrali-validate ROOT"), std::string::npos);
}

}  // namespace
