// Transforms and bounding boxes in design points, y up.
#include "scene_fixture.h"

using namespace engine;

namespace {

// Adds nothing to DirectorTest but a suite name. The director reset before each case matters to
// the layer case at the end, which expects to start without a view.
class SceneGeometryTest : public scenetest::DirectorTest {};

// Each component is compared on its own, within 1e-3, because a rotation leaves small float
// remainders. EXPECT rather than ASSERT reports all four numbers of a wrong box at once, with the
// row's name.
void expectRectNear(const Rect& actual, const Rect& expected, const std::string& what) {
    constexpr float eps = 1e-3f;
    EXPECT_NEAR(actual.origin.x, expected.origin.x, eps) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, eps) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, eps) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, eps) << what;
}

void expectPointNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// One row of the box table. The anchor is a fraction of the content size, the rotation is in
// degrees with clockwise positive, and the expected box is upright in the parent's space.
struct BoxCase {
    const char* what;
    Vec2 position;
    Vec2 anchor;
    float scaleX;
    float scaleY;
    float rotation;
    Rect expected;
};

TEST_F(SceneGeometryTest, BoundingBoxFollowsPositionAnchorScaleAndRotation) {
    // Width and height differ so that a quarter turn shows: 100 by 50 becomes 50 by 100.
    const Size size{100, 50};
    // Unturned, the box starts at position minus anchor times scaled size: 568 - 50 = 518 and 320
    // - 25 = 295. The mirrored row runs from x 100 back to 0, yet its box must have a positive
    // width. In the clockwise corner row, local (100, 0) lands on (0, -100) and (0, 50) on (50,
    // 0).
    const BoxCase cases[] = {
        {"anchor at the corner", {10, 20}, {0, 0}, 1, 1, 0, {10, 20, 100, 50}},
        {"anchor at the centre", {568, 320}, {0.5f, 0.5f}, 1, 1, 0, {518, 295, 100, 50}},
        {"anchor at the top right", {0, 0}, {1, 1}, 1, 1, 0, {-100, -50, 100, 50}},
        {"scaled around the anchor", {100, 100}, {0.5f, 0.5f}, 2, 0.5f, 0, {0, 87.5f, 200, 25}},
        {"mirrored by a negative scale", {100, 100}, {0, 0}, -1, 1, 0, {0, 100, 100, 50}},
        {"quarter turn around the centre", {100, 100}, {0.5f, 0.5f}, 1, 1, 90, {75, 50, 50, 100}},
        {"quarter turn around the corner goes clockwise", {0, 0}, {0, 0}, 1, 1, 90, {0, -100, 50, 100}},
        {"half turn", {0, 0}, {0, 0}, 1, 1, 180, {-100, -50, 100, 50}},
    };
    for (const BoxCase& c : cases) {
        Node* node = Node::create();
        node->setContentSize(size);
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        expectRectNear(node->boundingBox(), c.expected, c.what);
    }
}

TEST_F(SceneGeometryTest, WorldAndNodeSpaceAreInversesThroughTheParents) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(20, 30);
    child->setRotation(90);
    // The child's offset is scaled by the parent before the parent's position is added: 100 + 2 *
    // 20 = 140 and 50 + 2 * 30 = 110.
    parent->addChild(child);

    // The child's centre sits at its position in the parent.
    expectPointNear(child->toWorld({5, 5}), {140, 110}, "centre");
    // Its local x axis points down the screen after a clockwise quarter turn.
    expectPointNear(child->toWorld({10, 5}), {140, 100}, "right edge");
    // The way back undoes the parent first, giving (20, 25), then the child's position, turn and
    // anchor.
    expectPointNear(child->fromWorld({140, 100}), {10, 5}, "back again");
}

TEST_F(SceneGeometryTest, OrbitFlipFoldsTheNodeAroundItsAnchor) {
    Node* node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 100);
    // Filled in the order bottom-left, bottom-right, top-left, top-right, so indices 0 and 3 are
    // opposite corners and enough to pin the rectangle.
    Vec2 corners[4];

    auto cornersWith = [&](float zAngle, float xAngle) {
        node->setOrbit({true, 10, zAngle, xAngle});
        transformCorners(node->drawTransformToParent(), Rect(0, 0, 40, 20), corners);
    };

    cornersWith(0, 0);
    expectPointNear(corners[0], {80, 90}, "face-on: unchanged bottom-left");
    expectPointNear(corners[3], {120, 110}, "face-on: unchanged top-right");

    // The x offsets of -20 and +20 from the anchor shrink to nothing, so both sides meet at x 100.
    cornersWith(90, 0);
    expectPointNear(corners[0], {100, 90}, "edge-on: x folded onto the anchor");
    expectPointNear(corners[3], {100, 110}, "edge-on: height kept");

    cornersWith(180, 0);
    expectPointNear(corners[0], {120, 90}, "turned over: left and right swap");
    expectPointNear(corners[3], {80, 110}, "turned over: top stays up");

    // The x angle chooses the axis that folds: now y 90 and 110 meet at 100 while x stays at 80
    // and 120.
    cornersWith(90, 90);
    expectPointNear(corners[0], {80, 100}, "x angle 90 folds the other axis");
    expectPointNear(corners[3], {120, 100}, "x angle 90 keeps the width");

    // The angles stay at a quarter turn, so only the false flag can keep the fold out. With it, a
    // would be about 0 and tx 100 instead of 1 and 80.
    node->setOrbit({false, 10, 90, 0});
    Affine plain = node->transformToParent();
    Affine drawn = node->drawTransformToParent();
    EXPECT_EQ(drawn.a, plain.a);
    EXPECT_EQ(drawn.tx, plain.tx);
    EXPECT_EQ(node->boundingBox(), Rect(80, 90, 40, 20)) << "the flip never changes the box";
}

TEST_F(SceneGeometryTest, LayerAndSceneCoverTheVisibleAreaFromTheCorner) {
    // Has to come before setView. Every step below makes a new layer, so what is checked is the
    // size a layer picks up on creation.
    EXPECT_EQ(Layer::create()->contentSize(), Size()) << "no view, no visible area";

    View* view = View::create("Zevrali", Rect(0, 0, 800, 480));
    director().setView(view);
    EXPECT_EQ(Layer::create()->contentSize(), Size(800, 480)) << "no design size: the frame";

    // The frame is 5:3 and the design 4:3, yet with ExactFit the whole design area counts as
    // visible.
    view->setDesignSize(1024, 768, ResolutionPolicy::ExactFit);
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->contentSize(), Size(1024, 768));
    EXPECT_EQ(layer->anchorPoint(), Vec2(0, 0));
    EXPECT_EQ(layer->boundingBox(), Rect(0, 0, 1024, 768));
    Scene* scene = Scene::create();
    EXPECT_EQ(scene->contentSize(), Size(1024, 768));
    EXPECT_EQ(scene->anchorPoint(), Vec2(0, 0));
}

}  // namespace
