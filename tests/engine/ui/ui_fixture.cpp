/*
 * Prepares what the widget tests share: a folder of plain-coloured pictures of known size, made
 * once per test suite, and a fresh engine with an empty running scene for each test. The helpers
 * at the end create buttons and record their phases, while drawn() turns a node's drawing into a
 * list to inspect. Many expected numbers in the tests depend on the picture sizes set here.
 */
#include "engine/files.h"
#include "engine/testing.h"
#include "ui_fixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace uitest {

std::unique_ptr<TemporaryFolder> UiTest::assetFolder;
std::string UiTest::assetDir;

namespace {

// Returns void because a gtest ASSERT can only leave a void function; on failure it ends this
// helper, not its caller.
void writePng(const std::string& dir, const std::string& name, int width, int height, Uint8 red) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, red, 80, 160, 255));
    std::string path = dir + "/" + name;
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << path << ": " << IMG_GetError();
    SDL_FreeSurface(surface);
}

}  // namespace

// Calls the node's own draw at full opacity, so neither a renderer nor a frame is needed.
std::vector<DrawCall> drawn(Node* node) {
    RecordingCanvas canvas;
    node->draw(canvas, node->transformToWorld(), 1.0f);
    return canvas.calls;
}

bool endsWith(const std::string& text, const std::string& tail) {
    // The length test comes first, since subtracting a longer tail would wrap around.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void UiTest::SetUpTestSuite() {
    assetFolder = std::make_unique<TemporaryFolder>("ui");
    assetDir = assetFolder->string();
    writePng(assetDir, "normal.png", 100, 40, 10);
    writePng(assetDir, "pressed.png", 100, 40, 20);
    writePng(assetDir, "disabled.png", 100, 40, 30);
    writePng(assetDir, "big.png", 120, 60, 40);
    writePng(assetDir, "bar.png", 200, 10, 50);
    writePng(assetDir, "digits.png", 100, 20, 60);  // "0" to "9", 10 x 20 each
}

void UiTest::TearDownTestSuite() { assetFolder.reset(); }

void UiTest::SetUp() {
    // Clears what an earlier test left behind before the asset root and the scene are set up.
    engine::testing::resetEngineState();
    Files::instance().reset();
    Files::instance().setAssetRoot(assetDir);
    scene = Scene::create();
    Director::instance().runFirstScene(scene);
}

void UiTest::TearDown() {
    engine::testing::resetEngineState();
    Files::instance().reset();
}

// The callback keeps a reference to the vector, so the vector must live at least as long as the
// binding may fire.
std::function<void(Ref*, ui::TouchPhase)> UiTest::recordInto(std::vector<int>& out) {
    return [&out](Ref*, ui::TouchPhase type) { out.push_back(static_cast<int>(type)); };
}

// Without a parent the button goes straight into the scene. Its phases land in the fixture's list
// unless a test binds another callback.
ui::Button* UiTest::addButton(Vec2 at, Node* parent) {
    auto* button = ui::Button::create("normal.png", "pressed.png");
    button->setPosition(at);
    (parent ? parent : scene)->addChild(button);
    button->setTouchCallback(recordInto(phases));
    return button;
}

}  // namespace uitest
