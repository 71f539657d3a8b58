// A small application of the tests' own, launched through the driver: a
// "Probe" layer holding buttons under moved, scaled and hidden parents, and
// a one-second timer.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/testing.h"
#include "engine/ui.h"
#include "temporary_folder.h"

namespace engine::testing_test {

class Probe : public Layer {
public:
    static Probe* create();
    std::string typeName() const override { return "Probe"; }
};

class ProbeApp : public Application {
public:
    // Builds the scene the launch runs.
    std::function<Scene*()> build;
    bool launch() override;
    void enterBackground() override { Director::instance().stopFrameLoop(); }
    void enterForeground() override { Director::instance().startFrameLoop(); }
};

class DriverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A fresh driver drawing `width` x `height`; launched unless told otherwise.
    testing::Driver& start(int width = 1136, int height = 640, bool launch = true);
    testing::Driver& driver() { return *driver_; }

    // The probe scene, in drawing order (each button 100 x 40, red.png):
    //   probe (Probe)
    //     x at (700, 400) / tf / 0 at (100, 100)      world centre (800, 500)
    //     tf at (200, 100), scale 2 / 0 at (50, 20)   world centre (300, 140)
    //                               / 1 at (170, 20)  world centre (540, 140)
    //     cover (hidden) / tf / 0 at (300, 100)
    //     solo (hidden itself) at (900, 100)
    // and a timer on probe due after 1.0 s.
    Scene* probeScene();

    static std::unique_ptr<TemporaryFolder> assetFolder;
    static std::string assetDir;
    ProbeApp app;
    // Phases of each button's callback, by the button's path.
    std::map<std::string, std::vector<ui::TouchPhase>> phases;
    int timerFires = 0;
    // Handed to the next start()'s driver.
    std::function<void(const testing::FrameTime&)> frameTimer;

private:
    ui::Button* addButton(Node* parent, const std::string& name, Vec2 at);
    std::unique_ptr<testing::Driver> driver_;
};

}  // namespace engine::testing_test
