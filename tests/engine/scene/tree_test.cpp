// Child look-up and the order nodes are drawn (and touched) in.
#include "case_names.h"
#include "scene_fixture.h"

using namespace engine;

namespace {

// Builds small node trees by hand and checks how a node finds its children and in which order a
// tree is drawn. The helper named() makes the nodes, and names() turns a list of nodes into
// strings, so that an expectation reads as a plain list. Look-up and sortedChildren are checked on
// one level of children. drawOrder is checked on whole trees, where the local z-order sorts
// siblings and the global z-order then regroups the flat result. The fixture adds nothing to its
// base; the parameterised draw-order suite derives from it.
class SceneTreeTest : public scenetest::DirectorTest {};

// The z given here lasts only if the node is then added by the one-argument addChild. The overload
// with a z-order sets it anew, so "top" below passes 1 in both places.
Node* named(const std::string& name, int z = 0, float globalZ = 0) {
    Node* n = Node::create();
    n->setName(name);
    n->setZOrder(z);
    n->setGlobalZOrder(globalZ);
    return n;
}

std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* n : nodes) out.push_back(n->name());
    return out;
}

TEST_F(SceneTreeTest, LookUpByNameAndTagSeesDirectChildrenOnly) {
    Node* root = named("root");
    Node* button = named("play");
    button->setTag(7);
    // Name "deep" and tag 8 sit one level down, so a look-up that descended into grandchildren
    // would find them from the root and fail here.
    Node* deep = named("deep");
    deep->setTag(8);
    button->addChild(deep);
    root->addChild(button);
    Node* twin = named("play");
    root->addChild(twin);

    EXPECT_EQ(root->childNamed("play"), button) << "the first of equal names wins";
    EXPECT_EQ(root->childNamed("deep"), nullptr);
    EXPECT_EQ(button->childNamed("deep"), deep);
    EXPECT_EQ(root->childTagged(7), button);
    EXPECT_EQ(root->childTagged(8), nullptr);
    EXPECT_EQ(root->childNamed("missing"), nullptr);
    EXPECT_EQ(root->childNamed(""), nullptr);
    // The twin was never given a tag, so asking for -1 must not match such a node.
    EXPECT_EQ(root->childTagged(-1), nullptr) << "-1 is no tag";
}

TEST_F(SceneTreeTest, AddChildWithNameAndZOrderSetsBoth) {
    Node* root = named("root");
    Node* child = Node::create();
    root->addChild(child, 9999, "exit");
    EXPECT_EQ(child->name(), "exit");
    EXPECT_EQ(child->zOrder(), 9999);
    EXPECT_EQ(root->childNamed("exit"), child);

    Node* kept = Node::create();
    kept->setZOrder(-3);
    root->addChild(kept);
    EXPECT_EQ(kept->zOrder(), -3) << "plain addChild keeps the node's own z-order";
}

// Going by z-order gives b (-1), then d (0), then a tie at 1, which arrival settles: a came before
// c.
TEST_F(SceneTreeTest, SortedChildrenGoByZOrderThenArrival) {
    Node* root = named("root");
    root->addChild(named("a"), 1);
    root->addChild(named("b"), -1);
    root->addChild(named("c"), 1);
    root->addChild(named("d"), 0);
    EXPECT_EQ(names(root->sortedChildren()), (std::vector<std::string>{"b", "d", "a", "c"}));

    // Setting the z-order again counts as arriving again: "a" moves behind "c".
    root->childNamed("a")->setZOrder(1);
    EXPECT_EQ(names(root->sortedChildren()), (std::vector<std::string>{"b", "d", "c", "a"}));
}

using test_support::PrintTo;

// The first field becomes the suffix of the test's name, so it must be unique and hold only
// characters that GoogleTest allows there. The second is printed when the case fails.
struct DrawOrderCase {
    const char* name;
    const char* what;
    std::vector<std::string> expected;
    bool visibleOnly;
};

// root
//   back   z -1
//     backChild z 0
//   mid    z 0, hidden
//     midChild z 0
//   front  z 2
//     frontBehind z -5
//   top    z 1, global z 10000  (drawn last although it arrived among the others)
//   late   z 0
class SceneDrawOrderTest : public SceneTreeTest, public ::testing::WithParamInterface<DrawOrderCase> {};

// Children below zero come before their parent, the others after it: back (-1) precedes root, and
// frontBehind (-5) precedes front. By local z alone the list ends late, top, frontBehind, front;
// the stable sort by global z then moves only top to the end.
TEST_P(SceneDrawOrderTest, InOrderByZThenStableByGlobalZ) {
    Node* root = named("root");
    Node* back = named("back");
    back->addChild(named("backChild"));
    root->addChild(back, -1);
    Node* mid = named("mid");
    mid->addChild(named("midChild"));
    // midChild keeps its own visible flag, yet it must vanish with its parent in the VisibleOnly
    // case.
    mid->setVisible(false);
    root->addChild(mid, 0);
    Node* front = named("front");
    front->addChild(named("frontBehind"), -5);
    root->addChild(front, 2);
    root->addChild(named("top", 1, 10000), 1);
    root->addChild(named("late"), 0);

    EXPECT_EQ(names(drawOrder(root, GetParam().visibleOnly)), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneDrawOrderTest,
    ::testing::Values(
        DrawOrderCase{"EveryNode", "every node",
                      {"back", "backChild", "root", "mid", "midChild", "late", "frontBehind", "front", "top"},
                      false},
        DrawOrderCase{"VisibleOnly", "hidden subtrees left out",
                      {"back", "backChild", "root", "late", "frontBehind", "front", "top"},
                      true}),
    [](const ::testing::TestParamInfo<DrawOrderCase>& info) { return std::string(info.param.name); });

TEST_F(SceneTreeTest, GlobalZOrderLiftsANodeAboveLaterSiblingsAndKeepsTiesInTreeOrder) {
    Node* root = named("root");
    Node* box = named("box");
    root->addChild(box);
    Node* piece1 = named("piece1");
    Node* piece2 = named("piece2");
    box->addChild(piece1);
    box->addChild(piece2);
    root->addChild(named("cover"));
    EXPECT_EQ(names(drawOrder(root, true)), (std::vector<std::string>{"root", "box", "piece1", "piece2", "cover"}));

    // Global z is not passed on or inherited: box stays at 0, below cover, while its two pieces
    // rise above it. Both have 10000, so they keep their tree order.
    piece1->setGlobalZOrder(10000);
    piece2->setGlobalZOrder(10000);
    EXPECT_EQ(names(drawOrder(root, true)), (std::vector<std::string>{"root", "box", "cover", "piece1", "piece2"}));
    // A negative global z sorts before the default 0, which puts cover even before its own parent.
    root->childNamed("cover")->setGlobalZOrder(-1);
    EXPECT_EQ(names(drawOrder(root, true)), (std::vector<std::string>{"cover", "root", "box", "piece1", "piece2"}));
}

TEST_F(SceneTreeTest, DrawOrderOfHiddenRootIsEmptyWhenOnlyVisibleCount) {
    Node* root = named("root");
    root->addChild(named("child"));
    root->setVisible(false);
    EXPECT_TRUE(drawOrder(root, true).empty());
    EXPECT_EQ(drawOrder(root, false).size(), 2u);
    EXPECT_TRUE(drawOrder(nullptr, false).empty());
    // The child's own flag was never changed; the hidden root above it decides the answer.
    EXPECT_FALSE(root->childNamed("child")->isVisibleInTree());
}

}  // namespace
