// Shared fixture: a fresh asset root and writable folder in a temporary
// directory, empty caches, and the engine's log lines collected.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/files.h"
#include "engine/capture.h"
#include "engine/textures.h"
#include "temporary_folder.h"

namespace engine::testing_files {

namespace fs = std::filesystem;

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine keeps its files and caches in single instances that outlive a test, so SetUp() and
// TearDown() both empty them to keep one test's leftovers from the next.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "assets");
        fs::create_directories(root_ / "writable");
        // Leftover loads have to finish before the caches are emptied, or a late one could still
        // deliver into this test.
        settle();
        Files::instance().reset();
        Files::instance().setAssetRoot(assets());
        Files::instance().setWritableFolder(writable());
        TextureCache::instance().removeAll();
        SpriteFrameCache::instance().removeAll();
        setLogSink([this](LogLevel level, const std::string&, const std::string& text) {
            logs_.push_back({level, text});
        });
    }

    void TearDown() override {
        settle();
        // The sink holds this fixture's address, so it has to go before logs_ is destroyed.
        setLogSink(nullptr);
        SpriteFrameCache::instance().removeAll();
        TextureCache::instance().removeAll();
        Files::instance().reset();
    }

    // Finishes every load and capture still under way.
    static void settle() {
        CaptureQueue::instance().reset();
        // Neither step is enough alone: a finished load may queue a task and a task may start a
        // load, so both are checked again until nothing is left.
        while (TextureCache::instance().pendingAsyncLoads() > 0 || !TaskQueue::instance().empty()) {
            TextureCache::instance().waitForAsyncLoads();
            TaskQueue::instance().runPending();
        }
    }

    std::string assets() const { return (root_ / "assets").string() + "/"; }
    std::string writable() const { return (root_ / "writable").string() + "/"; }

    static void writeFile(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        // The unnamed stream is closed at the end of the statement, so the file is complete when
        // the function returns.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // A file that cannot be opened gives an empty string, just like an empty file.
    static std::string readFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // A w x h picture whose pixel (x, y) has the colour pixelAt(x, y).
    static CapturedPixels makePixels(int w, int h) {
        CapturedPixels pixels{w, h, {}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t c = pixelAt(x, y);
                for (int shift : {24, 16, 8, 0}) pixels.rgba.push_back(static_cast<uint8_t>(c >> shift));
            }
        return pixels;
    }
    // Red follows x, green y, and alpha is 100 + x + y: pixel (1, 2) is 0x28788067. Red wraps from
    // x = 7 on, and from y = 5 on green's carry sets red's low bit. Comparisons still hold, as the
    // picture and the expected values both come from here.
    static uint32_t pixelAt(int x, int y) {
        return (static_cast<uint32_t>(x * 40) << 24) | (static_cast<uint32_t>(y * 60) << 16) | 0x8000u |
               static_cast<uint32_t>(100 + x + y);
    }

    static void writePng(const fs::path& path, int w, int h) {
        fs::create_directories(path.parent_path());
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(writePngAtomically(makePixels(w, h), path.string()));
    }

    int errorCount() const {
        int n = 0;
        for (const auto& line : logs_) n += line.level == LogLevel::Error;
        return n;
    }
    std::string allLogs() const {
        std::string all;
        for (const auto& line : logs_) all += line.text + "\n";
        return all;
    }

    TemporaryFolder folder_{"files"};
    // Initialised from folder_, so it must stay declared after it.
    const fs::path root_ = folder_.path();
    std::vector<LogLine> logs_;
};

// Records every thread that copies, moves or destroys it, as a node held by
// a callback would be retained and released there.
class ThreadWitness {
public:
    explicit ThreadWitness(std::shared_ptr<std::set<std::thread::id>> threads) : threads_(std::move(threads)) {}
    ThreadWitness(const ThreadWitness& o) : threads_(o.threads_) { note(); }
    // Copies the pointer instead of moving it, because the moved-from witness still notes its own
    // destruction through it.
    ThreadWitness(ThreadWitness&& o) noexcept : threads_(o.threads_) { note(); }
    ThreadWitness& operator=(const ThreadWitness&) = delete;
    ~ThreadWitness() { note(); }

private:
    void note() {
        // One lock for all witnesses, since copies sharing a set may be destroyed on different
        // threads.
        static std::mutex mutex;
        std::lock_guard lock(mutex);
        threads_->insert(std::this_thread::get_id());
    }
    std::shared_ptr<std::set<std::thread::id>> threads_;
};

}  // namespace engine::testing_files
