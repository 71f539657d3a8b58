// The UI widgets as they appear on screen: the button's pressed picture while
// held, the loading bar's filled part and the atlas label's digit cells.
#include <cmath>

#include "engine/event.h"
#include "engine/ui.h"
#include "render_fixture.h"

namespace engine::render_test {
namespace {

TEST_F(RenderTest, ButtonShowsItsPressedPictureOnlyWhileHeld) {
    writeSolidPng("button/normal.png", 60, 30, kRed);
    writeSolidPng("button/pressed.png", 60, 30, kGreen);
    useOutput(800, 480);
    Scene* scene = freshScene();
    ui::Button* button = ui::Button::create("button/normal.png", "button/pressed.png");
    button->setPosition(300, 300);
    scene->addChild(button);
    EventDispatcher& events = EventDispatcher::instance();

    EXPECT_TRUE(colorNear(atDesign(drawFrame(), {300, 300}), kRed, 2));
    events.dispatchTouchBegan(0, {300, 300});
    EXPECT_TRUE(colorNear(atDesign(drawFrame(), {300, 300}), kGreen, 2));
    events.dispatchTouchEnded(0, {300, 300});
    EXPECT_TRUE(colorNear(atDesign(drawFrame(), {300, 300}), kRed, 2));
}

TEST_F(RenderTest, LoadingBarFillsFromTheLeftByItsPercent) {
    writeSolidPng("bar.png", 100, 20, kWhite);
    useOutput(1136, 640);
    struct BarCase {
        float percent;
        Rgba leftQuarter;
        Rgba rightQuarter;
    };
    const BarCase cases[] = {{0, kBlack, kBlack}, {50, kWhite, kBlack}, {100, kWhite, kWhite}};
    for (const BarCase& c : cases) {
        SCOPED_TRACE("percent " + std::to_string(c.percent));
        Scene* scene = freshScene();
        ui::LoadingBar* bar = ui::LoadingBar::create("bar.png", c.percent);
        bar->setPosition(300, 300);
        scene->addChild(bar);
        // The bar covers x 250..350.
        CapturedPixels pixels = drawFrame();
        EXPECT_TRUE(colorNear(atDesign(pixels, {260, 300}), c.leftQuarter, 2));
        EXPECT_TRUE(colorNear(atDesign(pixels, {340, 300}), c.rightQuarter, 2));
        EXPECT_TRUE(colorNear(atDesign(pixels, {245, 300}), kBlack, 2));
    }
    // The fill ends at the middle, not one cell off.
    Scene* scene = freshScene();
    ui::LoadingBar* bar = ui::LoadingBar::create("bar.png", 50);
    bar->setPosition(300, 300);
    scene->addChild(bar);
    CapturedPixels pixels = drawFrame();
    EXPECT_TRUE(colorNear(atDesign(pixels, {298, 300}), kWhite, 2));
    EXPECT_TRUE(colorNear(atDesign(pixels, {302, 300}), kBlack, 2));
}

// Scaled to a window that is not the design size, the filled part is one
// unbroken run of the bar's colour at every percent: no column of what lies
// beneath shows through it.
TEST_F(RenderTest, ScaledLoadingBarHasNoGapInsideItsFill) {
    writeSolidPng("bar.png", 500, 24, kWhite);
    useOutput(800, 480);
    const float scale = 800.0f / 1136.0f;
    // The bar covers x 200..700 in design points.
    for (float percent = 1; percent <= 100; percent += 0.7f) {
        Scene* scene = freshScene();
        ui::LoadingBar* bar = ui::LoadingBar::create("bar.png", percent);
        bar->setPosition(450, 300);
        scene->addChild(bar);
        CapturedPixels pixels = drawFrame();
        const int row = static_cast<int>(480 - 300 * (480.0f / 640.0f));
        const int first = static_cast<int>(std::ceil(200 * scale)) + 2;
        const int last = static_cast<int>(std::floor((200 + 5 * percent) * scale)) - 2;
        for (int x = first; x <= last; ++x) {
            ASSERT_TRUE(colorNear(pixelAt(pixels, x, row), kWhite, 2))
                << "column " << x << " of the fill at " << percent << "%";
        }
    }
}

TEST_F(RenderTest, NumberLabelDrawsEachDigitFromItsCellOfTheStrip) {
    // Cells for '0'..'3', 10x20 pixels each.
    const Rgba cells[] = {kRed, kGreen, kBlue, kWhite};
    writePng("digits.png", 40, 20, [&cells](int x, int) { return cells[x / 10]; });
    useOutput(1136, 640);
    Scene* scene = freshScene();
    ui::NumberLabel* label = ui::NumberLabel::create("2130", "digits.png", 10, 20, "0");
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 100);
    scene->addChild(label);
    CapturedPixels pixels = drawFrame();
    EXPECT_TRUE(colorNear(atDesign(pixels, {105, 110}), kBlue, 2));
    EXPECT_TRUE(colorNear(atDesign(pixels, {115, 110}), kGreen, 2));
    EXPECT_TRUE(colorNear(atDesign(pixels, {125, 110}), kWhite, 2));
    EXPECT_TRUE(colorNear(atDesign(pixels, {135, 110}), kRed, 2));
    EXPECT_TRUE(colorNear(atDesign(pixels, {145, 110}), kBlack, 2));
}

}  // namespace
}  // namespace engine::render_test
