/*
 * Builds the probe application and gives each test a fresh driver to run it. start() creates the
 * driver and launches it, which leads through ProbeApp::launch() to the build function and so to
 * probeScene(). While the scene runs, button callbacks append to phases and the timer raises
 * timerFires; start() clears both, so a test reads what happened since its latest start. The
 * picture folder is made once and shared by the whole suite.
 */
#include "driver_fixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

namespace engine::testing_test {

std::unique_ptr<TemporaryFolder> DriverTest::assetFolder;
std::string DriverTest::assetDir;

namespace {

void writeSolidPng(const std::string& path, int width, int height, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, r, g, b, 255));
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << path << ": " << IMG_GetError();
    SDL_FreeSurface(surface);
}

Node* addNode(Node* parent, const std::string& name, Vec2 at) {
    Node* node = Node::create();
    node->setName(name);
    node->setPosition(at);
    parent->addChild(node);
    return node;
}

}  // namespace

Probe* Probe::create() {
    auto* probe = makeAutoreleased<Probe>();
    probe->init();
    return probe;
}

bool ProbeApp::launch() {
    Director& director = Director::instance();
    // Node positions and world centres in the tests are in this design area, and ExactFit
    // stretches all of it over the surface whatever its size.
    director.view()->setDesignSize(1136, 640, ResolutionPolicy::ExactFit);
    director.setFrameInterval(1.0f / 60);
    director.runFirstScene(build());
    return true;
}

void DriverTest::SetUpTestSuite() {
    // Files that one test writes here are still there for the next, so a test that checks for a
    // new file has to remove the old one first.
    assetFolder = std::make_unique<TemporaryFolder>("driver");
    assetDir = assetFolder->string();
    std::filesystem::create_directories(assetDir + "/data");
    writeSolidPng(assetDir + "/red.png", 100, 40, 255, 0, 0);
}

void DriverTest::TearDownTestSuite() { assetFolder.reset(); }

void DriverTest::SetUp() {
    // A default that a test may replace before it calls start().
    app.build = [this] { return probeScene(); };
}

// The scene's callbacks hold `this`, so the driver goes while the fixture's members still exist.
void DriverTest::TearDown() { driver_.reset(); }

testing::Driver& DriverTest::start(int width, int height, bool launch) {
    // The old driver must be gone before the next is built: assigning the new one straight to
    // driver_ would construct it while the old one still lived, and both work on the same Director
    // instance.
    driver_.reset();
    phases.clear();
    timerFires = 0;
    testing::DriverOptions options;
    options.assetRoot = assetDir;
    options.dataDir = assetDir + "/data";
    options.width = width;
    options.height = height;
    options.frameTimer = frameTimer;
    driver_ = std::make_unique<testing::Driver>(options);
    if (launch) {
        EXPECT_TRUE(driver_->launch());
    }
    return *driver_;
}

ui::Button* DriverTest::addButton(Node* parent, const std::string& name, Vec2 at) {
    ui::Button* button = ui::Button::create("red.png");
    button->setName(name);
    button->setPosition(at);
    parent->addChild(button);
    button->setTouchCallback([this, button](Ref*, ui::TouchPhase type) {
        phases[testing::Driver::pathOf(button)].push_back(type);
    });
    return button;
}

Scene* DriverTest::probeScene() {
    Scene* scene = Scene::create();
    Probe* probe = Probe::create();
    probe->setName("probe");
    scene->addChild(probe);

    // Three buttons end in "tf/0" so that short paths are ambiguous. This one is added first and
    // so drawn first; the one under the hidden cover is drawn last.
    addButton(addNode(addNode(probe, "x", {700, 400}), "tf", {0, 0}), "0", {100, 100});
    Node* tf = addNode(probe, "tf", {200, 100});
    tf->setScale(2);
    addButton(tf, "0", {50, 20});
    addButton(tf, "1", {170, 20});
    Node* cover = addNode(probe, "cover", {0, 0});
    cover->setVisible(false);
    addButton(addNode(cover, "tf", {0, 0}), "0", {300, 100});
    addButton(probe, "solo", {900, 100})->setVisible(false);

    probe->runOnceAfter([this](float) { ++timerFires; }, 1.0f, "second");
    return scene;
}

}  // namespace engine::testing_test
