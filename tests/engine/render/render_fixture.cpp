/*
 * Gives render tests a reset engine, writes the PNGs they need into a temporary asset folder,
 * draws scenes offscreen and reads pixels back. The fixture owns the renderer and the director is
 * handed a plain pointer to it, so the two are always set together. A test writes its pictures,
 * calls useOutput, starts a scene, then passes what drawFrame returns to atDesign and colorNear.
 * drawFrame dereferences the renderer, so useOutput has to come first.
 */
#include "engine/files.h"
#include "engine/testing.h"
#include "render_fixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/event.h"

namespace engine::render_test {

::testing::AssertionResult colorNear(const Rgba& actual, const Rgba& expected, int tolerance) {
    // The bound is inclusive: with tolerance 2, 253 passes against 255 and 252 does not.
    auto off = [tolerance](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tolerance
                                             << " of " << ::testing::PrintToString(expected);
    }
    return ::testing::AssertionSuccess();
}

Rgba pixelAt(const CapturedPixels& pixels, int x, int y) {
    if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height) {
        // Fails the test without stopping it. The value returned is opaque black, equal to kBlack,
        // so the recorded failure is what tells a bad coordinate from a black pixel.
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") outside " << pixels.width << "x" << pixels.height;
        return {};
    }
    const uint8_t* p = &pixels.rgba[(static_cast<size_t>(y) * pixels.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

std::optional<CapturedPixels> loadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return std::nullopt;
    // Whatever format the file has, the bytes become r, g, b, a in memory order, as pixelAt reads
    // them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    CapturedPixels pixels{rgba->w, rgba->h, {}};
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because pitch may be larger than w * 4; the result has no
        // padding.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        pixels.rgba.insert(pixels.rgba.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return pixels;
}

void RenderTest::SetUp() {
    engine::testing::resetEngineState();
    Files::instance().reset();
    Files::instance().setAssetRoot(assetRoot_);
    Files::instance().setWritableFolder(assetRoot_ + "/writable");
    installView();
}

void RenderTest::installView() {
    View* view = View::create("render test", Rect(0, 0, 800, 480));
    // ExactFit scales each axis on its own: 800/1136 is about 0.704 across and 480/640 is 0.75 up.
    view->setDesignSize(1136, 640, ResolutionPolicy::ExactFit);
    Director::instance().setView(view);
}

void RenderTest::TearDown() {
    // The engine is reset while the renderer still exists; the renderer goes afterwards.
    engine::testing::resetEngineState();
    renderer_.reset();
    Files::instance().reset();
}

void RenderTest::writePng(const std::string& name, int width, int height,
                          const std::function<Rgba(int, int)>& paint) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // An ASSERT here returns from this helper only; the calling test carries on.
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            Rgba c = paint(x, y);
            uint8_t* p = row + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    std::string path = assetRoot_ + "/" + name;
    // Names may hold folders, such as "button/normal.png", which must exist before the save.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    int saved = IMG_SavePNG(surface, path.c_str());
    // Freed before the check, so a failed save does not leak the surface.
    SDL_FreeSurface(surface);
    ASSERT_EQ(saved, 0) << "cannot write " << path << ": " << IMG_GetError();
}

void RenderTest::writeSolidPng(const std::string& name, int width, int height, Rgba color) {
    writePng(name, width, height, [color](int, int) { return color; });
}

void RenderTest::writeQuadrantPng(const std::string& name, int size) {
    writePng(name, size, size, [size](int x, int y) {
        // For size 40, columns 0 to 19 are left and 20 to 39 right. An odd size gives the extra
        // column and row to the right and bottom.
        bool left = x < size / 2, top = y < size / 2;
        if (top) return left ? kRed : kGreen;
        return left ? kBlue : kWhite;
    });
}

void RenderTest::useOutput(int width, int height) {
    // The old renderer is destroyed before its successor is made, so two never exist at once.
    renderer_.reset();
    renderer_ = SdlRenderer::offscreen(width, height);
    ASSERT_NE(renderer_, nullptr);
    Director::instance().setFrameRenderer(renderer_.get());
}

Scene* RenderTest::runScene() {
    Scene* scene = Scene::create();
    Director::instance().runFirstScene(scene);
    return scene;
}

Scene* RenderTest::freshScene() {
    // The reset drops the scene and the view, so the view and renderer are installed again below.
    // Draining the pool releases autoreleased objects left from the previous scene.
    Director::instance().reset();
    AutoreleasePool::instance().drain();
    installView();
    Director::instance().setFrameRenderer(renderer_.get());
    return runScene();
}

CapturedPixels RenderTest::drawFrame() {
    // Calls the renderer directly instead of running a frame: no timers tick, no actions step and
    // the pool is not drained.
    renderer_->renderFrame(Director::instance().runningScene());
    return renderer_->readPixels();
}

Rgba RenderTest::atDesign(const CapturedPixels& pixels, Vec2 design) const {
    int x = static_cast<int>(design.x * pixels.width / 1136.0f);
    // Design y counts up from the bottom, pixel rows down from the top. On 800x480 the point (300,
    // 300) gives x = 211 and y = 480 - 225 = 255. Design y 0 gives row 480, which the clamp brings
    // back to 479.
    int y = static_cast<int>(pixels.height - design.y * pixels.height / 640.0f);
    return pixelAt(pixels, std::clamp(x, 0, pixels.width - 1), std::clamp(y, 0, pixels.height - 1));
}

}  // namespace engine::render_test
