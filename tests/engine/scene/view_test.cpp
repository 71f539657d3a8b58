// The view's sizes and the mapping of screen pixels to design points; the
// application object.
#include "scene_fixture.h"

using namespace engine;

namespace {

// Checks how a view turns its rectangle, zoom and design size into a frame size, a mapping between
// pixels and points, and pixel counts. Each view test holds its own view in a RefPtr and drains
// the autorelease pool at its end. Setters and conversions alternate on one view, because a
// conversion must follow the frame and design size set last. The last two tests cover static
// state: the context attributes and the registered application object.
TEST(ViewTest, FrameSizeIsTheRectangleTimesTheZoom) {
    RefPtr<View> view(View::create("Zevrali", Rect(0, 0, 800, 480), 1.5f));
    EXPECT_EQ(view->title(), "Zevrali");
    EXPECT_EQ(view->frameSize(), Size(1200, 720));
    EXPECT_EQ(view->frameZoom(), 1.5f);
    AutoreleasePool::instance().drain();
}

TEST(ViewTest, ExactFitStretchesEachAxisOnItsOwnAndFlipsY) {
    RefPtr<View> view(View::create("Zevrali", Rect(0, 0, 800, 480)));
    view->setDesignSize(1136, 640, ResolutionPolicy::ExactFit);
    EXPECT_EQ(view->visibleSize(), Size(1136, 640));

    struct Case {
        Vec2 pixel;
        Vec2 design;
    };
    // The scales are 1136 / 800 = 1.42 across and 640 / 480 = 1.333 down. Screen y grows downwards
    // and design y upwards, so pixel (100, 120) gives x = 142 and y = 640 - 160 = 480.
    const Case cases[] = {
        {{0, 0}, {0, 640}},        // top-left of the screen
        {{800, 480}, {1136, 0}},   // bottom-right
        {{400, 240}, {568, 320}},  // centre
        {{100, 120}, {142, 480}},
    };
    for (const Case& c : cases) {
        Vec2 got = view->screenToDesign(c.pixel);
        EXPECT_NEAR(got.x, c.design.x, 1e-3f) << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(got.y, c.design.y, 1e-3f) << c.pixel.x << "," << c.pixel.y;
        // The same pair is read backwards, so the two mappings must undo each other.
        Vec2 back = view->designToScreen(c.design);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3f) << "back to the screen";
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3f) << "back to the screen";
    }

    view->setFrameSize({2400, 1080});  // another aspect ratio: still the whole design area
    // This is the top right pixel of the new frame. A scale kept from the old width of 800 would
    // give x = 2400 * 1.42 = 3408 instead of 1136.
    Vec2 corner = view->screenToDesign({2400, 0});
    EXPECT_NEAR(corner.x, 1136, 1e-3f);
    EXPECT_NEAR(corner.y, 640, 1e-3f);
    AutoreleasePool::instance().drain();
}

// What a picture shown in a box needs: the screen pixels the box covers,
// each axis stretched on its own and rounded up.
TEST(ViewTest, PixelsCoveringABoxFollowTheStretchOfEachAxis) {
    RefPtr<View> view(View::create("Zevrali", Rect(0, 0, 800, 480)));
    view->setDesignSize(1136, 640, ResolutionPolicy::ExactFit);
    struct Case {
        Size frame;
        Size points;
        PixelSize pixels;
    };
    // In the third case x is 200 * 800 / 1136 = 140.8, which becomes 141, while y is exactly 75
    // and must not be pushed to 76 by float error. The 2400 by 1080 case guards the same edge, as
    // the full design area must give exactly the frame.
    const Case cases[] = {
        {{1136, 640}, {200, 100}, {200, 100}},  // point for pixel
        {{2272, 1280}, {200, 100}, {400, 200}},
        {{800, 480}, {200, 100}, {141, 75}},    // 140.8 and 75 rounded up
        {{2400, 1080}, {1136, 640}, {2400, 1080}},
        {{1136, 640}, {0, 0}, {0, 0}},
        {{0, 0}, {200, 100}, {200, 100}},       // no frame: a point a pixel
    };
    for (const Case& c : cases) {
        view->setFrameSize(c.frame);
        EXPECT_EQ(view->pixelsCovering(c.points), c.pixels) << c.frame.width << "x" << c.frame.height;
    }
    AutoreleasePool::instance().drain();
}

TEST(ViewTest, ImpossibleDesignSizeIsRefused) {
    RefPtr<View> view(View::create("Zevrali", Rect(0, 0, 800, 480)));
    EXPECT_EQ(view->designSize(), Size(800, 480)) << "until one is set, the design area is the frame";
    // A size is refused as a whole: the valid height of 640 is not taken over when the width is 0.
    view->setDesignSize(0, 640, ResolutionPolicy::ExactFit);
    EXPECT_EQ(view->designSize(), Size(800, 480));
    view->setDesignSize(1136, 640, ResolutionPolicy::ExactFit);
    view->setDesignSize(1136, -1, ResolutionPolicy::ExactFit);
    EXPECT_EQ(view->designSize(), Size(1136, 640)) << "a refused size keeps the old one";
    view->setFrameSize({0, 0});
    EXPECT_EQ(view->screenToDesign({10, 10}), Vec2(0, 0)) << "no division by a zero frame";
    AutoreleasePool::instance().drain();
}

TEST(ViewTest, ContextAttributesAreKeptForTheHost) {
    ContextAttributes attrs;
    attrs.depthBits = 16;
    attrs.multisamplingCount = 4;
    View::setContextAttributes(attrs);
    EXPECT_EQ(View::contextAttributes().depthBits, 16);
    EXPECT_EQ(View::contextAttributes().multisamplingCount, 4);
    // The attributes are static and would carry over into later tests, so the defaults are put
    // back.
    View::setContextAttributes(ContextAttributes{});
}

class TestApp : public Application {
public:
    bool launch() override { return true; }
    void enterBackground() override {}
    void enterForeground() override {}
};

TEST(SceneApplicationTest, TheApplicationObjectRegistersItselfWhileItLives) {
    // This holds only while no other application object lives in the test process. The inner block
    // then ends the life of app, so the last check sees the registration undone.
    EXPECT_EQ(Application::instance(), nullptr);
    {
        TestApp app;
        EXPECT_EQ(Application::instance(), &app);
    }
    EXPECT_EQ(Application::instance(), nullptr);
}

}  // namespace
