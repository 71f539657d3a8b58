// A fresh install of the game, launched headless on the real assets with a
// store in a temporary data folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <new>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/audio.h"
#include "engine/platform.h"
#include "engine/store.h"
#include "engine/testing.h"
#include "engine/ui.h"
#include "shell/game.h"
#include "shell/hello_world.h"
#include "shell/loading_layer.h"
#include "shell/select.h"
#include "temporary_folder.h"

// A case name as GoogleTest accepts it: letters and digits, the rest "_".
inline std::string caseName(const std::string& text) {
    std::string name;
    for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Names the cases of a parameterised test after their `name` field.
struct NamedCase {
    template <class Info>
    std::string operator()(const Info& info) const {
        return caseName(info.param.name);
    }
};

// Builds T in memory full of garbage, as the allocator may hand it out, and
// checks its fields before init() runs.
template <class T, class Check>
void expectFieldsStartZero(Check check) {
    alignas(T) unsigned char memory[sizeof(T)];
    std::fill(std::begin(memory), std::end(memory), static_cast<unsigned char>(0xA5));
    T* object = new (memory) T();
    check(*object);
    object->~T();
}

class GameTest : public ::testing::Test {
public:
    void SetUp() override { makeDriver(kQuarterWidth, kQuarterHeight); }

    // Frames are drawn at a quarter of the design's width and height: no
    // rule of the game depends on the pixels, and drawing them at full size
    // took most of each test's time. A test of the pixels themselves (photos,
    // thumbnails, screenshots) calls this first, before writing any key.
    void drawAtFullSize() { makeDriver(0, 0); }

    void TearDown() override {
        driver_.reset();
        app_.reset();
        engine::JavaBridge::clearHostMethods();
    }

    // Keys written before the launch, as a previous run would have left them.
    void launch() {
        app_ = std::make_unique<Game>();
        ASSERT_TRUE(driver_->launch());
        driver_->frames(1);
    }

    // Through the intro to the main menu.
    void launchThroughIntro() {
        launch();
        driver_->wait(6.1);
        ASSERT_EQ(driver_->screenName(), "HelloWorld");
    }

    void launchToMenu() { startAt<HelloWorld>(); }

    // Straight to a screen, without the intro's six seconds: through the
    // main menu (which starts the music, as on every real way there).
    template <class Screen>
    void startAt() {
        launch();
        driver_->startAt(HelloWorld::createScene());
        if (!std::is_same_v<Screen, HelloWorld>) driver_->startAt(Screen::createScene());
        ASSERT_EQ(driver_->screenName(), Screen::kName);
    }

    void launchToSelect() { startAt<Select>(); }

    engine::Store& store() { return engine::Store::instance(); }
    engine::testing::Driver& driver() { return *driver_; }

    engine::Node* node(const std::string& path) {
        std::vector<engine::Node*> all = driver_->findAll(path);
        return all.empty() ? nullptr : all.front();
    }

    engine::ui::Button* buttonNode(const std::string& path) { return dynamic_cast<engine::ui::Button*>(node(path)); }

    void tapNode(const std::string& path) {
        engine::Node* target = driver_->findVisible(path);
        ASSERT_NE(target, nullptr) << "no visible " << path;
        driver_->tap(engine::testing::Driver::worldCentre(target));
    }

    // The corners of `picture`'s content box, in this frame's pose, lie on screen.
    static void expectInsideTheScreen(const engine::Node* picture, const std::string& what) {
        const engine::Size screen = engine::Director::instance().visibleSize();
        const engine::Size size = picture->contentSize();
        for (engine::Vec2 corner : {engine::Vec2(0, 0), engine::Vec2(size.width, 0), engine::Vec2(0, size.height),
                                    engine::Vec2(size.width, size.height)}) {
            const engine::Vec2 at = picture->toWorld(corner);
            EXPECT_TRUE(at.x >= 0 && at.x <= screen.width && at.y >= 0 && at.y <= screen.height)
                << what << " reaches " << at.x << ", " << at.y;
        }
    }

    // Files of the sounds started since the last call.
    std::vector<std::string> soundsPlayed() {
        auto& audio = engine::AudioEngine::instance();
        std::vector<std::string> files;
        for (const engine::SoundRecord& sound : audio.recordAfter(soundsSeen_)) files.push_back(sound.file);
        soundsSeen_ = audio.soundsStarted();
        return files;
    }

    int interstitials_ = 0;
    TemporaryFolder data_{"game"};
    const std::filesystem::path dataDir_ = data_.path();

private:
    static constexpr int kQuarterWidth = 284;
    static constexpr int kQuarterHeight = 160;

    // 0 x 0: the design size.
    void makeDriver(int width, int height) {
        driver_.reset();
        engine::testing::DriverOptions options;
        options.assetRoot = ZEVRALI_SOURCE_DIR;
        options.dataDir = dataDir_.string() + "/";
        options.recordSounds = true;
        options.width = width;
        options.height = height;
        driver_ = std::make_unique<engine::testing::Driver>(options);
        engine::JavaBridge::clearHostMethods();
        engine::JavaBridge::registerHostMethod(ZEVRALI_ACTIVITY_CLASS, "displayInterstitial", "()V",
                                              [this] { ++interstitials_; });
    }

    std::unique_ptr<engine::testing::Driver> driver_;
    std::unique_ptr<Game> app_;
    unsigned long soundsSeen_ = 0;
};
