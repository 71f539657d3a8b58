// How nodes combine on screen: tint and opacity down the tree, transforms of
// parents, draw order by z-order and global z-order, hidden subtrees and the
// orbit flip.
#include <vector>

#include "render_fixture.h"

namespace engine::render_test {
namespace {

// A node of our own that fills its content rectangle through the canvas.
class FilledBox : public Node {
public:
    static FilledBox* create(Size size, Color color) {
        auto* box = makeAutoreleased<FilledBox>();
        box->setContentSize(size);
        box->setColor(color);
        return box;
    }
    // The box never reads its own opacity: what setOpacity() sets arrives in alpha. The colour, by
    // contrast, is taken from the node itself.
    void draw(Canvas& canvas, const Affine& world, float alpha) override {
        Vec2 corners[4];
        // The rectangle starts at (0, 0) whatever the anchor point is, because world already
        // accounts for the anchor.
        transformCorners(world, Rect(0, 0, contentSize().width, contentSize().height), corners);
        canvas.fillQuad(corners, color(), alpha);
    }
};

// The position is in the parent's coordinates. Each sprite is added after those already there, so
// at equal z-order a later call ends up on top.
Sprite* spriteAt(Node* parent, const std::string& file, Vec2 position) {
    Sprite* sprite = Sprite::create(file);
    EXPECT_NE(sprite, nullptr) << file;
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

struct OpacityCase {
    uint8_t parentOpacity;
    uint8_t childOpacity;
    Color tint;
    Rgba expected;
};

// Opacities multiply as fractions of 255 and the tint scales each channel. For 128 and 128 that is
// 128 * 128 / 255 = 64, so a blue tint gives a blue of 64. The background is black, so
// transparency shows as a darker colour while the frame itself keeps alpha 255.
TEST_F(RenderTest, TintAndOpacityMultiplyDownTheTree) {
    writeSolidPng("white.png", 40, 40, kWhite);
    useOutput(1136, 640);
    const OpacityCase cases[] = {
        {255, 255, {255, 255, 255}, kWhite},
        {255, 255, {255, 128, 0}, {255, 128, 0, 255}},
        {255, 128, {255, 255, 255}, {128, 128, 128, 255}},
        {128, 255, {255, 255, 255}, {128, 128, 128, 255}},
        {128, 128, {0, 0, 255}, {0, 0, 64, 255}},
        {0, 255, {255, 255, 255}, kBlack},
    };
    for (const OpacityCase& c : cases) {
        SCOPED_TRACE("parent " + std::to_string(c.parentOpacity) + ", child " + std::to_string(c.childOpacity));
        // A new scene for each case, so nothing drawn for the previous one lies underneath.
        Scene* scene = freshScene();
        Node* parent = Node::create();
        parent->setOpacity(c.parentOpacity);
        scene->addChild(parent);
        Sprite* sprite = spriteAt(parent, "white.png", {200, 200});
        sprite->setOpacity(c.childOpacity);
        sprite->setColor(c.tint);
        EXPECT_TRUE(colorNear(atDesign(drawFrame(), {200, 200}), c.expected, 3));
    }
}

TEST_F(RenderTest, TranslucentQuadBlendsOverWhatIsBelow) {
    useOutput(1136, 640);
    Scene* scene = freshScene();
    scene->addChild(FilledBox::create({100, 100}, {0, 255, 0}));
    // Half as wide as the green box, so one frame shows a blended, a plain and an empty part.
    FilledBox* top = FilledBox::create({50, 100}, {255, 0, 0});
    top->setOpacity(128);
    scene->addChild(top);
    CapturedPixels pixels = drawFrame();
    // Red gives 255 * 128 / 255 = 128, and the green below keeps the remaining 127.
    EXPECT_TRUE(colorNear(atDesign(pixels, {25, 50}), {128, 127, 0, 255}, 3));
    EXPECT_TRUE(colorNear(atDesign(pixels, {75, 50}), kGreen, 2));
    EXPECT_TRUE(colorNear(atDesign(pixels, {125, 50}), kBlack, 2));
}

TEST_F(RenderTest, ChildIsPlacedThroughItsParentsTransform) {
    useOutput(568, 320);
    Scene* scene = freshScene();
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    // Scale and rotation are set on the parent alone, so the box can end up in the right place
    // only if its parent's transform reaches it.
    parent->setScale(2);
    parent->setRotation(90);
    scene->addChild(parent);
    // Local (10..30, 0..10) of the parent: scaled to 20..60 x 0..20, turned a
    // quarter clockwise about the parent's origin, then moved to (100, 100).
    FilledBox* box = FilledBox::create({20, 10}, {0, 0, 255});
    box->setPosition(10, 0);
    parent->addChild(box);
    CapturedPixels pixels = drawFrame();
    // The box covers x 100 to 120 and y 40 to 80, so the first two points lie inside it, the
    // second near its lower edge.
    EXPECT_TRUE(colorNear(atDesign(pixels, {110, 60}), kBlue, 2));
    EXPECT_TRUE(colorNear(atDesign(pixels, {110, 45}), kBlue, 2));
    EXPECT_TRUE(colorNear(atDesign(pixels, {110, 90}), kBlack, 2));
    EXPECT_TRUE(colorNear(atDesign(pixels, {130, 60}), kBlack, 2));
    // The middle of the box if the parent's rotation were left out, which would cover x 120 to 160
    // and y 100 to 120.
    EXPECT_TRUE(colorNear(atDesign(pixels, {140, 110}), kBlack, 2));
}

TEST_F(RenderTest, TurnedFillCoversItsDiamondOnly) {
    for (auto [width, height] : {std::pair{1136, 640}, std::pair{800, 480}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        useOutput(width, height);
        Scene* scene = freshScene();
        FilledBox* box = FilledBox::create({100, 100}, {255, 255, 0});
        // Turns the box about its middle, so that its position is the centre of the diamond.
        box->setAnchorPoint({0.5f, 0.5f});
        box->setPosition(300, 300);
        box->setRotation(45);
        scene->addChild(box);
        CapturedPixels pixels = drawFrame();
        // The diamond reaches about 70 points out along the axes, not into the corners.
        EXPECT_TRUE(colorNear(atDesign(pixels, {300, 300}), {255, 255, 0, 255}, 2));
        EXPECT_TRUE(colorNear(atDesign(pixels, {360, 300}), {255, 255, 0, 255}, 2));
        EXPECT_TRUE(colorNear(atDesign(pixels, {300, 240}), {255, 255, 0, 255}, 2));
        // A point is inside when its x and y distances from the centre add up to at most 70.7.
        // Here they add up to 90, yet the box without rotation, reaching 50 each way, would cover
        // it. The same holds for the next point.
        EXPECT_TRUE(colorNear(atDesign(pixels, {345, 345}), kBlack, 2));
        EXPECT_TRUE(colorNear(atDesign(pixels, {255, 255}), kBlack, 2));
    }
}

// Local and global z-order of both sprites, and the colour expected where they overlap.
struct OrderCase {
    const char* name;
    int redZ;
    float redGlobalZ;
    int greenZ;
    float greenGlobalZ;
    Rgba onTop;
};

// Global z-order is compared first, then local z-order, then the order of adding. In the fifth
// case red has local z 5 but green has global z 1, so green wins.
TEST_F(RenderTest, LocalAndGlobalZOrderDecideWhatIsOnTop) {
    writeSolidPng("red.png", 40, 40, kRed);
    writeSolidPng("green.png", 40, 40, kGreen);
    useOutput(1136, 640);
    // Red is always added first, green second, at the same place.
    const OrderCase cases[] = {
        {"later arrival on top", 0, 0, 0, 0, kGreen},
        {"higher local z on top", 1, 0, 0, 0, kRed},
        {"negative local z below", 0, 0, -1, 0, kRed},
        {"higher global z on top", 0, 1, 0, 0, kRed},
        {"global z beats local z", 5, 0, 0, 1, kGreen},
        {"negative global z below", 0, 0, 0, -1, kRed},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = freshScene();
        Sprite* red = spriteAt(scene, "red.png", {200, 200});
        // Set after the sprite was added, so a later change of the order has to take effect as
        // well.
        red->setZOrder(c.redZ);
        red->setGlobalZOrder(c.redGlobalZ);
        Sprite* green = spriteAt(scene, "green.png", {200, 200});
        green->setZOrder(c.greenZ);
        green->setGlobalZOrder(c.greenGlobalZ);
        EXPECT_TRUE(colorNear(atDesign(drawFrame(), {200, 200}), c.onTop, 2));
    }
}

TEST_F(RenderTest, GlobalZOrderLiftsANodeAboveItsParentsLaterSiblings) {
    writeSolidPng("red.png", 40, 40, kRed);
    writeSolidPng("green.png", 40, 40, kGreen);
    useOutput(1136, 640);
    Scene* scene = freshScene();
    Node* group = Node::create();
    scene->addChild(group);
    // By tree order the whole group would lie under the green sprite added after it. The global
    // z-order takes this one sprite out of that order, while its position still comes from the
    // group.
    spriteAt(group, "red.png", {200, 200})->setGlobalZOrder(1);
    spriteAt(scene, "green.png", {200, 200});
    EXPECT_TRUE(colorNear(atDesign(drawFrame(), {200, 200}), kRed, 2));
}

TEST_F(RenderTest, ChildWithNegativeZDrawsUnderItsParent) {
    writeSolidPng("red.png", 40, 40, kRed);
    writeSolidPng("green.png", 40, 40, kGreen);
    useOutput(1136, 640);
    for (int childZ : {-1, 1}) {
        SCOPED_TRACE("child z " + std::to_string(childZ));
        Scene* scene = freshScene();
        Sprite* parent = spriteAt(scene, "red.png", {200, 200});
        Sprite* child = Sprite::create("green.png");
        // Puts the child's lower left corner on the parent's, so that both cover the same 40 x 40
        // area. Anchored at its middle, the child would just touch the point examined with its
        // corner.
        child->setAnchorPoint({0, 0});
        parent->addChild(child, childZ);
        EXPECT_TRUE(colorNear(atDesign(drawFrame(), {200, 200}), childZ < 0 ? kRed : kGreen, 2));
    }
}

TEST_F(RenderTest, HiddenNodeTakesItsSubtreeWithItButNotItsSiblings) {
    writeSolidPng("red.png", 40, 40, kRed);
    writeSolidPng("green.png", 40, 40, kGreen);
    useOutput(1136, 640);
    Scene* scene = freshScene();
    Node* parent = Node::create();
    scene->addChild(parent);
    spriteAt(parent, "red.png", {100, 100});
    Sprite* sibling = spriteAt(scene, "green.png", {300, 100});

    // Hides the parent alone; the red sprite's own flag stays as it is, so its disappearance has
    // to come from the parent.
    parent->setVisible(false);
    CapturedPixels pixels = drawFrame();
    EXPECT_TRUE(colorNear(atDesign(pixels, {100, 100}), kBlack, 2));
    EXPECT_TRUE(colorNear(atDesign(pixels, {300, 100}), kGreen, 2));

    // The same scene is drawn again with the roles swapped, so showing a node again must bring
    // back its children.
    parent->setVisible(true);
    sibling->setVisible(false);
    pixels = drawFrame();
    EXPECT_TRUE(colorNear(atDesign(pixels, {100, 100}), kRed, 2));
    EXPECT_TRUE(colorNear(atDesign(pixels, {300, 100}), kBlack, 2));
}

TEST_F(RenderTest, OrbitFlipIsEdgeOnAtNinetyAndMirroredAtOneEighty) {
    writeQuadrantPng("quad.png", 40);
    useOutput(1136, 640);
    struct FlipCase {
        float zAngle;
        Rgba left;
        Rgba right;
    };
    // The width follows the cosine of the angle: full at 0 and 360, nothing at 90, and mirrored at
    // 180, where the red and green quarters change sides.
    const FlipCase cases[] = {{0, kRed, kGreen}, {90, kBlack, kBlack}, {180, kGreen, kRed}, {360, kRed, kGreen}};
    for (const FlipCase& c : cases) {
        SCOPED_TRACE("z angle " + std::to_string(c.zAngle));
        Scene* scene = freshScene();
        Sprite* sprite = spriteAt(scene, "quad.png", {200, 200});
        sprite->setOrbit({true, 1, c.zAngle, 0});
        CapturedPixels pixels = drawFrame();
        // The two points lie 10 left and 10 right of the centre in the upper half of the sprite,
        // one in each quarter.
        EXPECT_TRUE(colorNear(atDesign(pixels, {190, 210}), c.left, 2));
        EXPECT_TRUE(colorNear(atDesign(pixels, {210, 210}), c.right, 2));
        // The sprite reaches 20 up from its centre, so a point 30 above must stay empty at each
        // angle.
        EXPECT_TRUE(colorNear(atDesign(pixels, {200, 230}), kBlack, 2));
    }
}

TEST_F(RenderTest, DegenerateTransformsDrawNothingAndSpareTheRest) {
    writeSolidPng("red.png", 40, 40, kRed);
    writeSolidPng("green.png", 40, 40, kGreen);
    useOutput(568, 320);
    Scene* scene = freshScene();
    spriteAt(scene, "red.png", {500, 500})->setScale(std::nanf(""));
    // A finite scale, but far too large for screen coordinates. If it were drawn it would flood
    // the frame with red.
    spriteAt(scene, "red.png", {500, 500})->setScale(1e30f);
    spriteAt(scene, "red.png", {500, 500})->setScale(0);
    // Added last, so it appears only if the drawing goes on after the three sprites before it.
    spriteAt(scene, "green.png", {200, 200});
    CapturedPixels pixels = drawFrame();
    EXPECT_TRUE(colorNear(atDesign(pixels, {200, 200}), kGreen, 2));
    // The place all three red sprites share; a red pixel would mean that one of them was drawn
    // after all.
    EXPECT_TRUE(colorNear(atDesign(pixels, {500, 500}), kBlack, 2));
}

}  // namespace
}  // namespace engine::render_test
