/*
 * Writes small scene files and pictures to disk, has SceneLoader turn them into node trees, and
 * checks the nodes that come out. Files are written before the load, because the loader works from
 * names alone and finds pictures, sprite sheets and instanced scenes by those names. The fixture's
 * document() is given the JSON of the root node, in one test with a timeline as well. Its logs_
 * collects what is logged during a load, so tests can demand silence or an exact message.
 */
#include <algorithm>
// Building node trees from scene files on disk.
#include "engine/ui.h"
#include "scenefile_fixture.h"

namespace scenefile_test {
namespace {

using engine::SceneLoader;
using engine::Node;
using engine::Vec2;

// The pictures have known sizes, so a node whose size was not given in the scene can be checked
// against its picture: 40 by 20 for bg, 12 by 8 for btn.
class TreeTest : public SceneFileTest {
protected:
    void SetUp() override {
        SceneFileTest::SetUp();
        writePng("image/bg.png", 40, 20);
        writePng("image/btn.png", 12, 8);
        writePng("image/bar.png", 100, 10);
        writePng("image/num.png", 100, 10);
    }
};

// Loads one scene with a node of each plain type. Each child leaves out some properties, so the
// checks cover both the values given and the defaults that fill the gaps.
TEST_F(TreeTest, BuildsTypedTreeWithNamesOrderAndPerTypeDefaults) {
    writeFile("MainScene.csb", document(R"({
        "type": "layer", "name": "scene", "children": [
          {"type": "sprite", "name": "bg", "image": "image/bg.png", "z": -1},
          {"type": "button", "name": "play", "normal": "image/btn.png", "position": [300, 200], "tag": 7,
           "children": [{"type": "node", "name": "new", "visible": false}]},
          {"type": "button", "name": "off", "normal": "image/btn.png", "touchEnabled": false, "size": [50, 30]},
          {"type": "loadingbar", "name": "bar", "image": "image/bar.png", "percent": 40},
          {"type": "atlaslabel", "name": "item", "charMap": "image/num.png", "itemWidth": 10, "itemHeight": 10,
           "text": "15"},
          {"type": "node", "name": "group", "scale": [2, 3], "rotation": 45, "opacity": 128,
           "color": [10, 20, 30], "globalZ": 5, "anchor": [1, 1]},
          {"type": "sprite", "name": "front", "scale": 0.5, "z": 3}
        ]})"));

    // The frame (800 by 480) and the design size (1024 by 768) differ on purpose: the layer's size
    // then shows which of the two it took. The view has to be in place before the load.
    engine::View* view = engine::View::create("tree test", engine::Rect(0, 0, 800, 480));
    view->setDesignSize(1024, 768, engine::ResolutionPolicy::ExactFit);
    engine::Director::instance().setView(view);
    Node* root = SceneLoader::loadTree("MainScene.csb");
    ASSERT_NE(root, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(logs_.empty()) << logs_.front();
    EXPECT_EQ(root->typeName(), "Layer");
    EXPECT_EQ(root->name(), "scene");
    EXPECT_EQ(root->contentSize(), engine::Size(1024, 768)) << "a layer covers the view's design area";
    EXPECT_EQ(root->anchorPoint(), Vec2(0, 0));

    struct Expected {
        const char* name;
        const char* type;
        Vec2 anchor;
    };
    // The type names in the file are not those of the nodes: "atlaslabel" comes out as
    // NumberLabel. Only group gives an anchor; the others must get the centre, while the root
    // layer above has its anchor at the corner.
    const Expected expected[] = {
        {"bg", "Sprite", {0.5f, 0.5f}},      {"play", "Button", {0.5f, 0.5f}}, {"off", "Button", {0.5f, 0.5f}},
        {"bar", "LoadingBar", {0.5f, 0.5f}}, {"item", "NumberLabel", {0.5f, 0.5f}}, {"group", "Node", {1, 1}},
        {"front", "Sprite", {0.5f, 0.5f}},
    };
    // Seven direct children. The node "new" belongs to play and is not counted here.
    ASSERT_EQ(root->childCount(), std::size(expected));
    for (const auto& e : expected) {
        Node* child = root->childNamed(e.name);
        ASSERT_NE(child, nullptr) << e.name;
        EXPECT_EQ(child->typeName(), e.type) << e.name;
        EXPECT_EQ(child->anchorPoint(), e.anchor) << e.name;
    }

    auto* play = dynamic_cast<engine::ui::Button*>(root->childNamed("play"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->position(), Vec2(300, 200));
    EXPECT_EQ(play->tag(), 7);
    EXPECT_TRUE(play->isTouchable());
    // No size is given for play, so it takes that of btn.png. The button off uses the same
    // picture, but its own size of 50 by 30 wins.
    EXPECT_EQ(play->contentSize(), engine::Size(12, 8));
    ASSERT_NE(play->childNamed("new"), nullptr);
    EXPECT_FALSE(play->childNamed("new")->isVisible());

    auto* off = dynamic_cast<engine::ui::Button*>(root->childNamed("off"));
    EXPECT_FALSE(off->isTouchable());
    EXPECT_EQ(off->contentSize(), engine::Size(50, 30));

    EXPECT_EQ(root->childNamed("bg")->contentSize(), engine::Size(40, 20));
    EXPECT_FLOAT_EQ(dynamic_cast<engine::ui::LoadingBar*>(root->childNamed("bar"))->percent(), 40);
    EXPECT_EQ(dynamic_cast<engine::ui::NumberLabel*>(root->childNamed("item"))->text(), "15");

    Node* group = root->childNamed("group");
    EXPECT_FLOAT_EQ(group->scaleX(), 2);
    EXPECT_FLOAT_EQ(group->scaleY(), 3);
    EXPECT_FLOAT_EQ(group->rotation(), 45);
    EXPECT_EQ(group->opacity(), 128);
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(group->color(), (engine::Color{10, 20, 30}));
    EXPECT_FLOAT_EQ(group->globalZOrder(), 5);
    // A scale may be a single number, as here, or a pair of x and y, as in group.
    EXPECT_FLOAT_EQ(root->childNamed("front")->scaleX(), 0.5f);

    // z-order first, then the order in the file.
    std::vector<std::string> order;
    // bg at -1 comes first and front at 3 last; the five between them give no z, so they tie and
    // stay in file order.
    for (Node* child : root->sortedChildren()) order.push_back(child->name());
    EXPECT_EQ(order, (std::vector<std::string>{"bg", "play", "off", "bar", "item", "group", "front"}));
    EXPECT_EQ(root->childNamed("front")->zOrder(), 3);
}

// The z in the file must outlive addChild without a z argument: the root has 4 from the load and
// still has 4 once it has a parent.
TEST_F(TreeTest, RootKeepsItsOwnZOrderForTheCallerToUse) {
    writeFile("Clean.csb", document(R"({"type": "node", "z": 4})"));
    Node* root = SceneLoader::loadTree("Clean.csb");
    ASSERT_NE(root, nullptr);
    scene_->addChild(root);
    EXPECT_EQ(root->zOrder(), 4);
}

// An instance and the root it embeds end up as one node: shou has the embedded root's scale of 2
// and child hand, next to its own position, name and child extra. Where both give a value, the
// instance wins, so opacity is 200 and not 100.
TEST_F(TreeTest, InstanceEmbedsTheOtherFilesRootAndKeepsItsOwnProperties) {
    writeFile("FingerNode.csb", document(R"({"type": "node", "name": "fingerRoot", "scale": 2, "opacity": 100,
        "children": [{"type": "sprite", "name": "hand", "image": "image/btn.png"}]})"));
    // The second instance gives nothing but the file, to show what is taken over when nothing is
    // overridden.
    writeFile("Clean.csb", document(R"({"type": "node", "children": [
        {"type": "instance", "name": "shou", "file": "FingerNode.csb", "position": [10, 20], "opacity": 200,
         "z": 9, "children": [{"type": "node", "name": "extra"}]},
        {"type": "instance", "file": "FingerNode.csb"}]})"));

    Node* root = SceneLoader::loadTree("Clean.csb");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childCount(), 2u);
    Node* shou = root->childNamed("shou");
    ASSERT_NE(shou, nullptr);
    EXPECT_EQ(shou->position(), Vec2(10, 20));
    EXPECT_EQ(shou->opacity(), 200);
    EXPECT_EQ(shou->zOrder(), 9);
    EXPECT_FLOAT_EQ(shou->scaleX(), 2);  // not given by the instance: the embedded root's
    ASSERT_NE(shou->childNamed("hand"), nullptr);
    EXPECT_EQ(shou->childNamed("hand")->typeName(), "Sprite");
    EXPECT_NE(shou->childNamed("extra"), nullptr);

    // Without a name of its own the instance keeps the embedded root's.
    EXPECT_NE(root->childNamed("fingerRoot"), nullptr);
    // Each instance is a tree of its own.
    EXPECT_NE(root->childNamed("fingerRoot")->childNamed("hand"), shou->childNamed("hand"));
}

// A cycle makes the whole load fail with nullptr and one log line. The line starts with the file
// and node path of the instance that closes the cycle, then lists the files from the one loaded to
// the one met again.
TEST_F(TreeTest, InstanceCyclesAreReportedWithTheChain) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> files;
        std::string expected;
    };
    // In the second case A.csb is loaded, its node b opens B.csb, and there node a asks for A.csb
    // again. The message is therefore filed under B.csb, though the load began with A.csb.
    const Case cases[] = {
        {"self", {{"A.csb", R"({"type": "node", "children": [{"type": "instance", "name": "me", "file": "A.csb"}]})"}},
         "A.csb: root/me: instance cycle: A.csb -> A.csb"},
        {"two files",
         {{"A.csb", R"({"type": "node", "children": [{"type": "instance", "name": "b", "file": "B.csb"}]})"},
          {"B.csb", R"({"type": "node", "children": [{"type": "instance", "name": "a", "file": "A.csb"}]})"}},
         "B.csb: root/a: instance cycle: A.csb -> B.csb -> A.csb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one fixture, so the lines of the case before must go for the count of
        // one to hold.
        logs_.clear();
        // The second case writes A.csb anew under the same name, so it relies on the loader
        // reading changed files again.
        for (const auto& [name, root] : c.files) writeFile(name, document(root));
        EXPECT_EQ(SceneLoader::loadTree("A.csb"), nullptr);
        ASSERT_EQ(logs_.size(), 1u);
        EXPECT_EQ(logs_[0], c.expected);
    }
}

// A missing picture costs only the picture: the sprite is there without a texture, and the button
// is there too.
TEST_F(TreeTest, MissingPictureStillGivesTheTree) {
    writeFile("Scene.csb", document(R"({"type": "node", "children": [
        {"type": "sprite", "name": "ghost", "image": "image/none.png"},
        {"type": "button", "name": "b", "normal": "image/none.png"}]})"));
    Node* root = SceneLoader::loadTree("Scene.csb");
    ASSERT_NE(root, nullptr);
    auto* ghost = dynamic_cast<engine::Sprite*>(root->childNamed("ghost"));
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->texture(), nullptr);
    EXPECT_NE(root->childNamed("b"), nullptr);
    // Lines about the picture are allowed. None may name the scene file, which has nothing wrong
    // in it.
    for (const auto& line : logs_) EXPECT_EQ(line.find("Scene.csb"), std::string::npos) << line;
}

// No file called box.png is written; the name exists only as a frame in the sheet. The sprite can
// get its texture only if the sheet was loaded before the nodes were built.
TEST_F(TreeTest, SpriteSheetsAreLoadedBeforeTheTree) {
    writePng("Loading/Plist.png", 64, 32);
    // The frame covers 20 by 10 of the 64 by 32 picture. The sheet names its picture without a
    // folder, while the scene names the sheet with one.
    writeFile("Loading/Plist.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>box.png</key><dict><key>frame</key><string>{{0,0},{20,10}}</string></dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>Plist.png</string><key>format</key><integer>2</integer></dict>
</dict></plist>)");
    // Written out in full, because spriteSheets stands beside the root and not inside it.
    writeFile("Loading/Box.csb", R"({"format": "zevrali-scene", "version": 1,
        "spriteSheets": ["Loading/Plist.plist"],
        "root": {"type": "node", "children": [{"type": "sprite", "name": "box", "frame": "box.png"}]}})");
    Node* root = SceneLoader::loadTree("Loading/Box.csb");
    ASSERT_NE(root, nullptr);
    auto* box = dynamic_cast<engine::Sprite*>(root->childNamed("box"));
    ASSERT_NE(box, nullptr);
    EXPECT_NE(engine::SpriteFrameCache::instance().frameNamed("box.png"), nullptr) << ::testing::PrintToString(logs_);
    EXPECT_NE(box->texture(), nullptr);
    // The size is that of the frame, not of the whole sheet.
    EXPECT_EQ(box->contentSize(), engine::Size(20, 10));
}

// None of the pictures named here exist on disk, so the names must come from the scene files
// alone. Gone.csb is not there either, and must not cost the names found elsewhere.
TEST_F(TreeTest, PictureNamesTakeInTheInstancedFilesAndTheTimelinesPictures) {
    writeFile("Finger.csb", document(R"({"type": "node", "children": [{"type": "sprite", "image": "image/hand.png"}]})"));
    writeFile("Screen.csb",
              document(R"({"type": "node", "children": [
        {"type": "sprite", "name": "s", "image": "image/a.png"},
        {"type": "button", "normal": "image/up.png", "pressed": "image/down.png"},
        {"type": "instance", "file": "Finger.csb"}, {"type": "instance", "file": "Finger.csb"},
        {"type": "instance", "file": "Gone.csb"}]})",
                       R"({"duration": 10, "tracks": [{"node": "s", "property": "image",
        "keys": [{"frame": 0, "value": "image/a.png"}, {"frame": 10, "value": "image/b.png"}]}]})"));
    std::vector<std::string> names = SceneLoader::pictureNames("Screen.csb");
    // Order and repeats are left open: image/a.png is named by the sprite and by a key, and
    // Finger.csb is instanced twice. Sorting has to come first, since unique drops only equal
    // neighbours.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"image/a.png", "image/b.png", "image/down.png", "image/hand.png",
                                               "image/up.png"}));
    EXPECT_TRUE(SceneLoader::pictureNames("Nowhere.csb").empty());
}

// Both rounds use the same file name, so a tree or text remembered by name would answer "first" in
// the second round.
TEST_F(TreeTest, AFileChangedBetweenLoadsIsReadAgain) {
    for (const char* name : {"first", "second"}) {
        writeFile("Clean.csb", document(std::string(R"({"type": "node", "name": ")") + name + "\"}"));
        engine::Node* root = SceneLoader::loadTree("Clean.csb");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), name);
    }
}

}  // namespace
}  // namespace scenefile_test
