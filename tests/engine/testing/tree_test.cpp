// Reads of the running scene: nodes by path, their world centres, the
// screen's class and the dump of the tree.
#include <sstream>

#include "driver_fixture.h"

namespace engine::testing_test {
namespace {

// Keeps the order of the nodes, so comparing the strings also checks the order of the search.
std::vector<std::string> pathsOf(const std::vector<Node*>& nodes) {
    std::vector<std::string> paths;
    for (Node* node : nodes) paths.push_back(testing::Driver::pathOf(node));
    return paths;
}

// findAll() gives every match, hidden ones included, in reverse drawing order; findVisible() gives
// the topmost match that is hidden neither itself nor through a parent.
TEST_F(DriverTest, APathMatchesTheEndOfTheChainOfNamesTopmostDrawnFirst) {
    testing::Driver& d = start();
    using Paths = std::vector<std::string>;
    // The branches are drawn in the order x, tf, cover, so the topmost comes first as cover, tf,
    // x. With cover hidden, probe/tf/0 is the first visible match.
    const Paths allZeros = {"probe/cover/tf/0", "probe/tf/0", "probe/x/tf/0"};
    // Names match whole, so "f/0" does not find "tf/0", and a path must reach the end of the
    // chain, so "tf/0/extra" finds nothing. An empty path matches no node.
    const struct {
        const char* path;
        Paths all;
        const char* visible;  // "" for none
    } cases[] = {
        {"0", allZeros, "probe/tf/0"},
        {"tf/0", allZeros, "probe/tf/0"},
        {"x/tf/0", {"probe/x/tf/0"}, "probe/x/tf/0"},
        {"probe/tf/0", {"probe/tf/0"}, "probe/tf/0"},
        {"probe/cover/tf/0", {"probe/cover/tf/0"}, ""},
        {"cover/tf/0", {"probe/cover/tf/0"}, ""},
        {"solo", {"probe/solo"}, ""},
        {"1", {"probe/tf/1"}, "probe/tf/1"},
        {"f/0", {}, ""},
        {"y/tf/0", {}, ""},
        {"tf/0/extra", {}, ""},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pathsOf(d.findAll(c.path)), c.all) << "path \"" << c.path << "\"";
        Node* visible = d.findVisible(c.path);
        EXPECT_EQ(visible ? testing::Driver::pathOf(visible) : "", c.visible) << "path \"" << c.path << "\"";
    }
}

TEST_F(DriverTest, ATapAtANodeAimsAtTheWorldCentreOfItsBox) {
    const struct {
        const char* path;
        Vec2 centre;
    } cases[] = {{"tf/0", {300, 140}}, {"tf/1", {540, 140}}, {"x/tf/0", {800, 500}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh start empties phases, so a size of 1 after the tap shows that the touch reached
        // this button alone. That matters for tf/0 and tf/1, which at scale 2 are just 40 units
        // apart (x 200..400 and 440..640).
        testing::Driver& d = start();
        Node* node = d.findVisible(c.path);
        ASSERT_NE(node, nullptr);
        Vec2 centre = testing::Driver::worldCentre(node);
        EXPECT_NEAR(centre.x, c.centre.x, 1e-3);
        EXPECT_NEAR(centre.y, c.centre.y, 1e-3);
        d.tap(centre);
        EXPECT_EQ(phases.size(), 1u);
        const std::vector<ui::TouchPhase> tapped = {ui::TouchPhase::Began, ui::TouchPhase::Ended};
        EXPECT_EQ(phases[testing::Driver::pathOf(node)], tapped);
    }
}

class Room : public Scene {
public:
    // Overriding the name is what sets this scene apart from the engine's plain Scene in the
    // screen test.
    std::string typeName() const override { return "Room"; }
};

// makeAutoreleased<Room>() is not followed by an init() of its own, as Probe::create() does it, so
// the scene is initialised here before it takes children.
Scene* sceneWith(Scene* scene, const std::vector<Node*>& children) {
    scene->init();
    for (Node* child : children) scene->addChild(child);
    return scene;
}

// A scene of the application's own class names the screen even when it holds a Probe. Under a
// plain Scene the children are searched in order, passing over engine classes such as Layer and
// Button; if none is left, the answer is "Scene".
TEST_F(DriverTest, TheScreenIsTheScenesOwnClassOrThatOfItsFirstScreenChild) {
    const struct {
        const char* name;
        std::function<Scene*()> build;
        const char* screen;
    } cases[] = {
        {"a screen scene", [] { return sceneWith(makeAutoreleased<Room>(), {Probe::create()}); }, "Room"},
        {"a layer in a scene", [] { return sceneWith(Scene::create(), {Probe::create()}); }, "Probe"},
        {"after engine nodes",
         [] { return sceneWith(Scene::create(), {Layer::create(), ui::Button::create(), Probe::create()}); }, "Probe"},
        {"engine nodes only", [] { return sceneWith(Scene::create(), {Layer::create(), Sprite::create()}); }, "Scene"},
    };
    for (const auto& c : cases) {
        // Has to come before start(), whose launch calls build.
        app.build = c.build;
        testing::Driver& d = start();
        EXPECT_EQ(d.screenName(), c.screen) << c.name;
    }
    EXPECT_EQ(start(1136, 640, false).screenName(), "") << "no running scene";
}

TEST_F(DriverTest, TheDumpHasOneLineANodeInDrawingOrder) {
    testing::Driver& d = start();
    // Has no name, to show how the dump writes one: as a pair of quotes. Added after the probe, it
    // comes last.
    d.runningScene()->addChild(Sprite::create());
    std::vector<std::string> lines;
    std::istringstream in(d.dump());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Positions are relative to the parent and sizes are unscaled: probe/tf/0 reads 50,20 100x40
    // although its parent doubles it. Visibility does take in the parents, so cover/tf and its
    // button read hidden though only cover was switched off.
    const std::vector<std::string> expected = {
        "/ Scene visible 0,0 1136x640",
        "probe Probe visible 0,0 1136x640",
        "probe/x Node visible 700,400 0x0",
        "probe/x/tf Node visible 0,0 0x0",
        "probe/x/tf/0 Button visible 100,100 100x40 red.png",
        "probe/tf Node visible 200,100 0x0",
        "probe/tf/0 Button visible 50,20 100x40 red.png",
        "probe/tf/1 Button visible 170,20 100x40 red.png",
        "probe/cover Node hidden 0,0 0x0",
        "probe/cover/tf Node hidden 0,0 0x0",
        "probe/cover/tf/0 Button hidden 300,100 100x40 red.png",
        "probe/solo Button hidden 900,100 100x40 red.png",
        "\"\" Sprite visible 0,0 0x0",
    };
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace engine::testing_test
