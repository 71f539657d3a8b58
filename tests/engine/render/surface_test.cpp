// The two surfaces behind SdlRenderer: a window (SDL's dummy video driver
// here) and the offscreen one, and the renderer's life with the director and
// the textures it uploaded.
#include <SDL.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "case_names.h"
#include "engine/testing.h"
#include "render_fixture.h"

namespace engine::render_test {
namespace {

// The capture lives only as long as this call, so lines logged earlier in a test are not counted.
// The texts are copied out before it ends.
std::vector<std::string> linesLoggedBy(const std::function<void()>& action) {
    engine::testing::LogCapture log;
    action();
    std::vector<std::string> lines;
    for (const auto& line : log.lines()) lines.push_back(line.text);
    return lines;
}

TEST_F(RenderTest, OffscreenRejectsAnEmptySize) {
    // Zero width, zero height and a negative size are tried separately, so a check of just one
    // dimension would not pass.
    for (std::pair<int, int> size : {std::pair{0, 480}, std::pair{800, 0}, std::pair{-1, -1}}) {
        const int width = size.first, height = size.second;  // clang 14 lambdas cannot capture bindings
        std::unique_ptr<SdlRenderer> made;
        auto lines = linesLoggedBy([&] { made = SdlRenderer::offscreen(width, height); });
        EXPECT_EQ(made, nullptr);
        // Stops the test here, because lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(std::to_string(width) + "x" + std::to_string(height)), std::string::npos)
            << lines[0];
    }
}

TEST_F(RenderTest, OffscreenUsesTheSoftwareRendererAtTheAskedSize) {
    useOutput(568, 320);
    EXPECT_TRUE(renderer_->isSoftware());
    EXPECT_EQ(renderer_->outputWidth(), 568);
    EXPECT_EQ(renderer_->outputHeight(), 320);
    // No scene is started in this test, so the frame holds just the background: opaque black at
    // the first pixel and at (567, 319), the last one.
    CapturedPixels pixels = drawFrame();
    ASSERT_EQ(pixels.rgba.size(), 568u * 320 * 4);
    EXPECT_EQ(pixelAt(pixels, 0, 0), kBlack);
    EXPECT_EQ(pixelAt(pixels, 567, 319), kBlack);
}

using test_support::PrintTo;

// Both ways a window can draw (on the dummy driver the accelerated one falls
// back to software) draw the same pixels as offscreen.
struct WindowDrawingCase {
    // Becomes the test's name suffix, so it must be unique among the cases and made of letters and
    // digits.
    const char* name;
    WindowDrawing drawing;
};

// RenderTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class WindowRendererTest : public RenderTest, public ::testing::WithParamInterface<WindowDrawingCase> {};

TEST_P(WindowRendererTest, DrawsThroughTheSamePath) {
    // The hint has to be set before the video subsystem starts, which is when SDL picks its
    // driver. The dummy driver needs no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("render test", 0, 0, 800, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    writeQuadrantPng("quad.png", 40);
    {
        // Declared in an inner block so that the renderer is destroyed before its window.
        std::unique_ptr<SdlRenderer> renderer;
        auto lines = linesLoggedBy([&] { renderer = SdlRenderer::forWindow(window, GetParam().drawing); });
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->isSoftware());
        ASSERT_FALSE(lines.empty());
        // Only the last line is compared, which leaves room for other lines logged before it.
        EXPECT_EQ(lines.back(), "the window draws with SDL's software renderer");
        EXPECT_EQ(renderer->outputWidth(), 800);
        EXPECT_EQ(renderer->outputHeight(), 480);
        // This renderer is local and renderer_ stays empty, so drawFrame cannot be used; the
        // picture is read through a screen capture instead.
        Director::instance().setFrameRenderer(renderer.get());
        Scene* scene = runScene();
        Sprite* sprite = Sprite::create("quad.png");
        sprite->setPosition(300, 300);
        scene->addChild(sprite);

        // Stays empty until the callback runs, which tells "never called" apart from "called with
        // false".
        std::optional<bool> captured;
        std::string path = assetRoot_ + "/window.png";
        captureScreen([&captured](bool ok, const std::string&) { captured = ok; }, path);
        // The order matters: the frame draws what is captured, waitIdle lets the capture queue
        // finish, and runPending runs the tasks waiting in the queue. The callback must have run
        // by the check below.
        Director::instance().runFrame(1.0f / 60);
        CaptureQueue::instance().waitIdle();
        TaskQueue::instance().runPending();
        ASSERT_EQ(captured, std::optional<bool>(true));
        std::optional<CapturedPixels> written = loadPng(path);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->width, 800);
        EXPECT_EQ(written->height, 480);
        // The 40-point sprite centred on (300, 300) covers 280 to 320 both ways. Design y goes up,
        // so (290, 310) is in its top-left red quarter, (310, 290) in the bottom-right white one,
        // and x = 330 lies outside.
        EXPECT_TRUE(colorNear(atDesign(*written, {290, 310}), kRed, 2));
        EXPECT_TRUE(colorNear(atDesign(*written, {310, 290}), kWhite, 2));
        EXPECT_TRUE(colorNear(atDesign(*written, {330, 300}), kBlack, 2));
        // Takes the scene down while the renderer and window still exist.
        Director::instance().reset();
    }
    SDL_DestroyWindow(window);
    // Balances the SDL_InitSubSystem call above, so the subsystem does not stay initialised for
    // later tests.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowRendererTest,
                         ::testing::Values(WindowDrawingCase{"Gpu", WindowDrawing::Gpu},
                                           WindowDrawingCase{"Software", WindowDrawing::Software}),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame with what the game draws: an opaque backdrop, opaque pictures
// between pixels and over the edge, a translucent, tinted picture, turned
// and scaled ones, and a half-transparent fill.
void buildMixedFrame(Scene* scene) {
    // Expects backdrop.png, tile.png and quad.png to be written already. At 1136x640 and centred
    // here, the backdrop covers the design area exactly.
    Sprite* backdrop = Sprite::create("backdrop.png");
    backdrop->setPosition(568, 320);
    scene->addChild(backdrop);
    // The first position has fractions, so the tile falls between pixels. The second puts the
    // 60x40 tile over x 1090 to 1150 and y 610 to 650, past the right and top edges at 1136 and
    // 640.
    for (Vec2 at : {Vec2(700.5f, 100.25f), Vec2(1120, 630)}) {
        Sprite* tile = Sprite::create("tile.png");
        tile->setPosition(at);
        scene->addChild(tile);
    }
    // The last piece, i = 4, sits at (950, 360), turned 148 degrees at scale 2, with green 220 and
    // opacity 240. A sixth piece would need opacity 270, which does not fit in a byte.
    for (int i = 0; i < 5; ++i) {
        Sprite* piece = Sprite::create("quad.png");
        piece->setPosition(150 + 200 * i, 200 + 40 * i);
        piece->setRotation(37.0f * i);
        piece->setScale(0.6f + 0.35f * i);
        piece->setColor(Color{255, uint8_t(140 + 20 * i), 200});
        piece->setOpacity(uint8_t(120 + 30 * i));
        scene->addChild(piece);
    }
}

// SDL's software renderer drawing into a window's own pixels (another
// format than offscreen) draws the same pixels as offscreen, also once the
// window is resized; at the design size the opaque pictures are copied
// pixel for pixel.
TEST_F(RenderTest, SoftwareWindowDrawsTheOffscreenPixelsAtEverySize) {
    // Neighbouring pixels differ in both directions, so a picture shifted by one pixel changes the
    // bytes. The moduli keep the values within a byte.
    writePng("backdrop.png", 1136, 640, [](int x, int y) { return Rgba{uint8_t(x % 251), uint8_t(y % 241), 90, 255}; });
    writePng("tile.png", 60, 40, [](int x, int y) { return Rgba{uint8_t(7 * x), uint8_t(11 * y), uint8_t(x ^ y), 255}; });
    // Alpha runs from 0 at the top-left corner to 2 * 126 = 252 at the opposite one, so every
    // pixel is at least slightly translucent.
    writePng("quad.png", 64, 64,
             [](int x, int y) { return Rgba{uint8_t(4 * x), 200, uint8_t(4 * y), uint8_t(2 * (x + y))}; });
    // One scene serves every renderer in this test, so differences between frames cannot come from
    // how it was built.
    Scene* scene = runScene();
    buildMixedFrame(scene);
    const std::pair<int, int> sizes[] = {{800, 480}, {568, 320}, {1136, 640}};
    std::vector<CapturedPixels> offscreen;
    for (auto [width, height] : sizes) {
        useOutput(width, height);
        offscreen.push_back(drawFrame());
    }
    renderer_.reset();
    ASSERT_EQ(offscreen[0].rgba.size(), 800u * 480 * 4);
    // Guards the comparisons below: blank frames would match each other too.
    EXPECT_NE(pixelAt(offscreen[0], 400, 240), pixelAt(offscreen[0], 10, 10)) << "the frame should show the pictures";

    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("render test", 0, 0, 800, 480, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        std::unique_ptr<SdlRenderer> renderer;
        linesLoggedBy([&] { renderer = SdlRenderer::forWindow(window, WindowDrawing::Software); });
        ASSERT_NE(renderer, nullptr);
        for (size_t i = 0; i < std::size(sizes); ++i) {
            auto [width, height] = sizes[i];
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            // The first size equals the one the window was created with; the later two really
            // resize it. Pumping events lets SDL handle the change before the frame is drawn.
            SDL_SetWindowSize(window, width, height);
            SDL_PumpEvents();
            renderer->renderFrame(scene);
            renderer->renderFrame(scene);  // the second time with every copy already made
            CapturedPixels drawn = renderer->readPixels();
            EXPECT_EQ(drawn.width, width);
            EXPECT_EQ(drawn.height, height);
            // Compared byte for byte, without the tolerance that colorNear allows.
            EXPECT_TRUE(drawn.rgba == offscreen[i].rgba) << "the window's frame differs from the offscreen one";
        }
    }
    // The scene has outlived the window's renderer, destroyed at the end of the block above, and
    // is released here.
    Director::instance().reset();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(RenderTest, WindowRendererNeedsAWindow) {
    std::unique_ptr<SdlRenderer> made;
    auto lines = linesLoggedBy([&] { made = SdlRenderer::forWindow(nullptr); });
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(RenderTest, DestroyedRendererLeavesTheDirectorAndItsTexturesBehindCleanly) {
    writeQuadrantPng("quad.png", 40);
    useOutput(568, 320);
    Scene* scene = freshScene();
    Sprite* sprite = Sprite::create("quad.png");
    sprite->setPosition(200, 200);
    scene->addChild(sprite);
    drawFrame();
    // freshScene resets the director, so this also shows that it installed the renderer again.
    ASSERT_EQ(Director::instance().frameRenderer(), renderer_.get());

    // Destroying the renderer must clear the director's plain pointer to it; the frame run next
    // would otherwise draw through a dangling one.
    renderer_.reset();
    EXPECT_EQ(Director::instance().frameRenderer(), nullptr);
    Director::instance().runFrame(1.0f / 60);

    // The same picture, uploaded again for a new renderer.
    useOutput(1136, 640);
    // The sprite is the one made for the first renderer; the test neither creates it nor loads its
    // picture again.
    CapturedPixels pixels = drawFrame();
    EXPECT_TRUE(colorNear(atDesign(pixels, {190, 210}), kRed, 2));
    EXPECT_TRUE(colorNear(atDesign(pixels, {210, 190}), kWhite, 2));
}

}  // namespace
}  // namespace engine::render_test
