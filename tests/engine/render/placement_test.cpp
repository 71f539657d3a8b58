// Where a sprite lands on screen: anchor, scale, rotation, mirroring and the
// exact-fit stretch of the design area, at several output sizes.
#include <functional>
#include <vector>

#include "render_fixture.h"

namespace engine::render_test {
namespace {

// A point to read, in design points with y growing upwards, and the colour expected there.
// atDesign turns the point into a pixel of the captured frame, so the same probes serve for each
// output size.
struct Probe {
    Vec2 design;
    Rgba color;
};

// The anchor is a fraction of the picture counted from its bottom-left corner. That spot lands on
// the position, and scale and rotation work about it. Rotation is in degrees, clockwise.
struct PlacementCase {
    const char* name;
    Vec2 anchor;
    Vec2 position;
    float scaleX;
    float scaleY;
    float rotation;
    std::vector<Probe> probes;
};

// The picture is 40x40: red top-left, green top-right, blue bottom-left,
// white bottom-right.
const std::vector<PlacementCase> kPlacements = {
    {"centred anchor", {0.5f, 0.5f}, {200, 200}, 1, 1, 0,
     {{{190, 210}, kRed}, {{210, 210}, kGreen}, {{190, 190}, kBlue}, {{210, 190}, kWhite},
      {{175, 200}, kBlack}, {{225, 200}, kBlack}, {{200, 225}, kBlack}, {{200, 175}, kBlack}}},
    {"corner anchor", {0, 0}, {200, 200}, 1, 1, 0,
     {{{210, 230}, kRed}, {{230, 230}, kGreen}, {{210, 210}, kBlue}, {{230, 210}, kWhite},
      {{195, 220}, kBlack}, {{220, 195}, kBlack}, {{220, 245}, kBlack}}},
    {"scale 2 about the anchor", {0.5f, 0.5f}, {200, 200}, 2, 2, 0,
     {{{180, 220}, kRed}, {{220, 220}, kGreen}, {{170, 170}, kBlue}, {{230, 170}, kWhite},
      {{155, 200}, kBlack}, {{245, 200}, kBlack}}},
    {"rotation 90 turns clockwise", {0.5f, 0.5f}, {200, 200}, 1, 1, 90,
     {{{210, 210}, kRed}, {{210, 190}, kGreen}, {{190, 190}, kWhite}, {{190, 210}, kBlue}}},
    {"negative scale x mirrors", {0.5f, 0.5f}, {200, 200}, -1, 1, 0,
     {{{210, 210}, kRed}, {{190, 210}, kGreen}, {{210, 190}, kBlue}, {{190, 190}, kWhite}}},
    {"negative scale y mirrors", {0.5f, 0.5f}, {200, 200}, 1, -1, 0,
     {{{190, 190}, kRed}, {{210, 190}, kGreen}, {{190, 210}, kBlue}, {{210, 210}, kWhite}}},
    {"stretched over the whole design area", {0, 0}, {0, 0}, 1136 / 40.0f, 640 / 40.0f, 0,
     {{{2, 638}, kRed}, {{1134, 638}, kGreen}, {{2, 2}, kBlue}, {{1134, 2}, kWhite},
      {{560, 330}, kRed}, {{576, 310}, kWhite}}},
};

struct OutputSize {
    int width;
    int height;
};

// The factors across and up differ at some sizes: 800x480 gives 0.704 and 0.75, 1024x768 gives
// 0.901 and 1.2. A mix-up of the two axes therefore shows, which it would not at 568x320, where
// both are 0.5.
const OutputSize kOutputs[] = {{1136, 640}, {800, 480}, {568, 320}, {1024, 768}};
// The design's own size and a smaller one of the same shape.
const OutputSize kTwoOutputs[] = {{1136, 640}, {800, 480}};

// "1136x640", for the name of a case drawn at that size.
std::string sizeName(const OutputSize& output) {
    return std::to_string(output.width) + "x" + std::to_string(output.height);
}

TEST_F(RenderTest, SpriteLandsWhereItsTransformPutsItAtEveryOutputSize) {
    writeQuadrantPng("quad.png", 40);
    for (const OutputSize& output : kOutputs) {
        useOutput(output.width, output.height);
        // With a centred anchor at (200, 200) the 40-point picture covers 180 to 220 both ways:
        // (190, 210) is the middle of its top-left quarter, and (175, 200) lies 5 points outside.
        // After a clockwise quarter turn the red quarter has moved from (190, 210) to (210, 210).
        for (const PlacementCase& c : kPlacements) {
            SCOPED_TRACE(std::string(c.name) + " at " + sizeName(output));
            // Each case gets its own scene, so the black probes cannot hit a sprite left over from
            // the case before.
            Scene* scene = freshScene();
            Sprite* sprite = Sprite::create("quad.png");
            ASSERT_NE(sprite, nullptr);
            sprite->setAnchorPoint(c.anchor);
            sprite->setPosition(c.position);
            sprite->setScaleX(c.scaleX);
            sprite->setScaleY(c.scaleY);
            sprite->setRotation(c.rotation);
            scene->addChild(sprite);
            CapturedPixels pixels = drawFrame();
            ASSERT_EQ(pixels.width, output.width);
            ASSERT_EQ(pixels.height, output.height);
            for (const Probe& probe : c.probes) {
                EXPECT_TRUE(colorNear(atDesign(pixels, probe.design), probe.color, 2))
                    << "at design point (" << probe.design.x << ", " << probe.design.y << ")";
            }
        }
    }
}

TEST_F(RenderTest, ExactFitFillsEveryPixelCornerToCornerWithoutBars) {
    writeQuadrantPng("quad.png", 40);
    for (const OutputSize& output : kOutputs) {
        SCOPED_TRACE(sizeName(output));
        useOutput(output.width, output.height);
        Scene* scene = freshScene();
        Sprite* sprite = Sprite::create("quad.png");
        sprite->setAnchorPoint({0, 0});
        // The scales are 28.4 and 16, which make the 40-point picture exactly 1136x640. With the
        // anchor in the corner and the position left at the origin, it covers the whole design
        // area.
        sprite->setScaleX(1136 / 40.0f);
        sprite->setScaleY(640 / 40.0f);
        scene->addChild(sprite);
        CapturedPixels pixels = drawFrame();
        // Pixels count from the top-left corner with y growing downwards, so the last ones are at
        // size minus one, for example (799, 479) at 800x480. A bar of even one pixel along an edge
        // would show at a corner.
        int right = output.width - 1, bottom = output.height - 1;
        EXPECT_TRUE(colorNear(pixelAt(pixels, 0, 0), kRed, 2));
        EXPECT_TRUE(colorNear(pixelAt(pixels, right, 0), kGreen, 2));
        EXPECT_TRUE(colorNear(pixelAt(pixels, 0, bottom), kBlue, 2));
        EXPECT_TRUE(colorNear(pixelAt(pixels, right, bottom), kWhite, 2));
    }
}

TEST_F(RenderTest, DesignSizeOfTheViewDecidesTheStretch) {
    writeSolidPng("white.png", 10, 10, kWhite);
    useOutput(800, 480);
    // This replaces the design size for the view already in use, so it has to come after
    // useOutput. A point is now 2 pixels both ways.
    Director::instance().view()->setDesignSize(400, 240, ResolutionPolicy::ExactFit);
    Scene* scene = runScene();
    Sprite* sprite = Sprite::create("white.png");
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(200, 120);
    scene->addChild(sprite);
    CapturedPixels pixels = drawFrame();
    // Design (200, 120) of a 400x240 area is the middle of the output; the
    // 10-point picture covers 20 pixels up and to the right of it.
    EXPECT_TRUE(colorNear(pixelAt(pixels, 410, 230), kWhite, 2));
    // The picture covers pixels 400 to 420 across and 220 to 240 down. These probes lie left of
    // it, below it, and beyond its top-right corner; the last would turn white if the picture were
    // drawn much too large.
    EXPECT_TRUE(colorNear(pixelAt(pixels, 390, 230), kBlack, 2));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 410, 250), kBlack, 2));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 425, 210), kBlack, 2));
}

}  // namespace
}  // namespace engine::render_test

namespace engine::render_test {
namespace {

// SDL's own rasteriser overflows on triangles this large (and crashed on
// them); they must draw, and correctly.
TEST_F(RenderTest, ScreenSizedPicturesDrawTurnedMirroredAndSkewed) {
    // Here y counts picture rows from the top, so y < 320 is the upper half. The quarters have the
    // same colours as in the small picture.
    writePng("big.png", 1136, 640, [](int x, int y) {
        bool left = x < 568, top = y < 320;
        if (top) return left ? kRed : kGreen;
        return left ? kBlue : kWhite;
    });
    struct BigCase {
        const char* name;
        // Receives the parent as well as the sprite, because a skew arises only when an uneven
        // scale on the parent acts on a rotated child.
        std::function<void(Node* parent, Sprite* sprite)> arrange;
        Vec2 offsetFromCentre;
        Rgba expected;
    };
    // To check a row, undo its transform on the offset. In the skewed case (60, 60) becomes (30,
    // 60) without the parent's scale, then about (-21, 64) without the 45 degree turn: upper left,
    // so red. At scale 400 the picture is 454400 points wide and the probe lies within a tenth of
    // a picture pixel of its centre, so a small loss of precision would change the colour.
    const BigCase cases[] = {
        {"upright", [](Node*, Sprite*) {}, {-200, 100}, kRed},
        {"mirrored by scale", [](Node*, Sprite* s) { s->setScaleX(-1); }, {-200, 100}, kGreen},
        {"mirrored by scale y", [](Node*, Sprite* s) { s->setScaleY(-1); }, {-200, 100}, kBlue},
        {"orbit flip", [](Node*, Sprite* s) { s->setOrbit({true, 1, 180, 0}); }, {-200, 100}, kGreen},
        {"half turn", [](Node*, Sprite* s) { s->setRotation(180); }, {-200, 100}, kWhite},
        {"quarter turn", [](Node*, Sprite* s) { s->setRotation(90); }, {-200, 100}, kBlue},
        {"turned and enlarged", [](Node*, Sprite* s) { s->setRotation(30); s->setScale(3); }, {50, 50}, kGreen},
        {"skewed by the parent",
         [](Node* p, Sprite* s) { p->setScaleX(2); s->setRotation(45); }, {60, 60}, kRed},
        {"enlarged far beyond the screen", [](Node*, Sprite* s) { s->setScale(400); s->setRotation(10); },
         {-30, 30}, kRed},
    };
    for (const OutputSize& output : kTwoOutputs) {
        useOutput(output.width, output.height);
        for (const BigCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + sizeName(output));
            Scene* scene = freshScene();
            // The parent sits at the centre of the design area and the sprite at the parent's
            // origin, so the offsets in the table are measured from the picture's own centre.
            Node* parent = Node::create();
            parent->setPosition(568, 320);
            scene->addChild(parent);
            Sprite* sprite = Sprite::create("big.png");
            parent->addChild(sprite);
            c.arrange(parent, sprite);
            CapturedPixels pixels = drawFrame();
            EXPECT_TRUE(colorNear(atDesign(pixels, Vec2(568, 320) + c.offsetFromCentre), c.expected, 2));
        }
    }
}

// Pictures wholly outside the output are left out (SDL would turn and scale
// them in full before clipping them away); one reaching in by a few points
// must still show, however it is turned, scaled or mirrored.
TEST_F(RenderTest, APictureReachingInOverAnEdgeShowsHoweverItIsPlaced) {
    writeSolidPng("red.png", 40, 40, kRed);
    writeSolidPng("bar.png", 12, 300, kRed);
    writeSolidPng("soft.png", 4, 4, {255, 0, 0, 128});
    // Red with alpha 128 over the black clear gives 255 * 128 / 255 = 128, and the frame itself
    // stays opaque.
    constexpr Rgba kHalfRed{128, 0, 0, 255};
    struct EdgeCase {
        const char* name;
        const char* picture;
        Vec2 position;
        std::function<void(Sprite*)> arrange;
        Vec2 probe;
        Rgba expected;
    };
    // Most rows reach in by 4 points: a 40-point picture centred at x = -16 covers -36 to 4, and
    // the probe reads x = 1. In the others the plain picture lies outside. The mirrored one would
    // start at 1136, but at scale 1.5 starts at 1126; the 300-point bar at x = -60 reaches x = 90
    // once turned a quarter. A test for visibility that ignored scale or rotation would drop them.
    const EdgeCase cases[] = {
        {"over the left edge", "red.png", {-16, 320}, [](Sprite*) {}, {1, 320}, kRed},
        {"over the right edge", "red.png", {1152, 320}, [](Sprite*) {}, {1135, 320}, kRed},
        {"over the top edge", "red.png", {568, 656}, [](Sprite*) {}, {568, 639}, kRed},
        {"over the bottom edge", "red.png", {568, -16}, [](Sprite*) {}, {568, 1}, kRed},
        {"mirrored over the right edge", "red.png", {1156, 500}, [](Sprite* s) { s->setScaleX(-1.5f); },
         {1134, 500}, kRed},
        {"a bar outside while upright, turned a quarter into view", "bar.png", {-60, 320},
         [](Sprite* s) { s->setRotation(90); }, {40, 320}, kRed},
        {"a bar outside while upright, turned into a corner", "bar.png", {-60, -60},
         [](Sprite* s) { s->setRotation(45); }, {24.9f, 24.9f}, kRed},
        {"a small translucent picture scaled up over the left edge", "soft.png", {-16, 100},
         [](Sprite* s) { s->setScale(10); }, {1, 100}, kHalfRed},
    };
    for (const OutputSize& output : kTwoOutputs) {
        useOutput(output.width, output.height);
        for (const EdgeCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + sizeName(output));
            Scene* scene = freshScene();
            Sprite* sprite = Sprite::create(c.picture);
            ASSERT_NE(sprite, nullptr);
            sprite->setPosition(c.position);
            // The transform is set before the drawing, so the choice to leave a picture out has to
            // rest on its final placement and not on its plain size.
            c.arrange(sprite);
            scene->addChild(sprite);
            EXPECT_TRUE(colorNear(atDesign(drawFrame(), c.probe), c.expected, 2));
        }
    }
}

// Before the game sets a design size (or without any view) the engine
// assumes none: a design point is one output pixel.
TEST_F(RenderTest, WithoutADesignSizeAPointIsAPixel) {
    writeSolidPng("red.png", 10, 10, kRed);
    useOutput(400, 200);
    for (bool withView : {false, true}) {
        SCOPED_TRACE(withView ? "a view without a design size" : "no view");
        // useOutput has set up the output, and the reset then clears the director, so the first
        // pass runs without a view. The renderer has to be set again afterwards in both passes.
        Director::instance().reset();
        if (withView) Director::instance().setView(View::create("render test", Rect(0, 0, 400, 200)));
        Director::instance().setFrameRenderer(renderer_.get());
        Sprite* sprite = Sprite::create("red.png");
        sprite->setAnchorPoint({0, 0});
        runScene()->addChild(sprite);
        CapturedPixels pixels = drawFrame();
        // Counts red pixels along the bottom row from the left, stopping at the frame's edge at
        // the latest. The 10-point picture must give exactly 10; stretched from a 1136-point
        // design to 400 pixels, it would cover only about 3.5.
        int across = 0;
        while (across < pixels.width && pixelAt(pixels, across, pixels.height - 1) == kRed) ++across;
        EXPECT_EQ(across, 10);
    }
}

}  // namespace
}  // namespace engine::render_test
