// A temporary asset root with real scene files and PNGs, a headless director
// running an empty scene, and the engine's log lines captured.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/capture.h"
#include "engine/textures.h"
#include "engine/scene.h"
#include "engine/scenefile.h"
#include "temporary_folder.h"

namespace scenefile_test {

// Gives each test a temporary asset root, a director running an empty scene and a record of the
// engine's log lines. A test writes its files, loads them through the engine, adds the nodes to
// the scene and moves time on with tick(). The file access, director, pool and caches are shared
// by the whole process, so they are reset around each test to keep one test's state out of the
// next.
class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Files::instance().reset();
        engine::Files::instance().setAssetRoot(root_.string());
        // The sink captures this fixture, so it must be removed before the fixture is destroyed.
        // Only the text is kept; the level and the other string are dropped.
        engine::setLogSink([this](engine::LogLevel, const std::string&, const std::string& text) {
            logs_.push_back(text);
        });
        engine::Director::instance().reset();
        scene_ = engine::Scene::create();
        engine::Director::instance().runFirstScene(scene_);
    }

    void TearDown() override {
        // The director is reset first, so that it no longer runs the scene when the pool and
        // caches are emptied. The log sink goes after them, so a line logged on the way still
        // reaches a live logs_.
        engine::Director::instance().reset();
        engine::AutoreleasePool::instance().drain();
        engine::TextureCache::instance().removeAll();
        engine::SpriteFrameCache::instance().removeAll();
        engine::setLogSink(nullptr);
        engine::Files::instance().reset();
    }

    void writeFile(const std::string& name, const std::string& content) {
        auto path = root_ / name;
        // Lets a name contain folders, as in "image/a.png".
        std::filesystem::create_directories(path.parent_path());
        // Binary mode writes the bytes unchanged on every platform. The stream is a temporary, so
        // the file is closed and complete when this statement ends.
        std::ofstream(path, std::ios::binary) << content;
    }

    void writePng(const std::string& name, int width, int height) {
        auto path = root_ / name;
        std::filesystem::create_directories(path.parent_path());
        engine::CapturedPixels pixels;
        pixels.width = width;
        pixels.height = height;
        // Four bytes per pixel, all of them 200, so a 4 by 4 image takes 64 bytes. Images of equal
        // size are alike, and tests must tell them apart by size or name.
        pixels.rgba.assign(static_cast<size_t>(width * height * 4), 200);
        ASSERT_TRUE(engine::writePngAtomically(pixels, path.string()));
    }

    // A scene document around a root node and an optional timeline.
    static std::string document(const std::string& root, const std::string& timeline = "") {
        std::string doc = R"({"format": "zevrali-scene", "version": 1, "root": )" + root;
        if (!timeline.empty()) doc += R"(, "timeline": )" + timeline;
        return doc + "}";
    }

    // Each frame gets the whole dt, so tick(1, 5.0f) is one step of five seconds and not many
    // small ones.
    void tick(int frames = 1, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) engine::Director::instance().runFrame(dt);
    }

    // Must stay declared before root_, which is initialised from it.
    TemporaryFolder folder_{"scenefile"};
    const std::filesystem::path root_ = folder_.path();
    std::vector<std::string> logs_;
    engine::Scene* scene_ = nullptr;
};

}  // namespace scenefile_test
