/*
 * Drives a capture from request to finished PNG and checks what the callback is told, on which
 * thread it runs, and which files are left. A request goes in through captureScreen or
 * CaptureQueue::request, fulfil hands it made-up pixels in place of a rendered frame, waitIdle
 * waits for the write, and TaskQueue::runPending then runs the callback on the test's own thread.
 * The queues are process-wide singletons, so a test that starts a capture also finishes it before
 * it returns. Failed writes are judged by the reported result, the log and the leftovers on disk.
 */
#include <csignal>
#include <functional>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include "files_fixture.h"
#include "room_to_write.h"

namespace engine::testing_files {
namespace {

// calls is a count and not a flag, so that a callback run twice shows up as clearly as one that
// never ran.
struct Result {
    int calls = 0;
    bool ok = false;
    std::string path;
    std::thread::id thread;
};

// The callback holds a reference, so the Result has to outlive the capture. The tests run
// finishCapture before their Result goes out of scope.
CaptureCallback recordInto(Result& result) {
    return [&result](bool ok, const std::string& path) {
        ++result.calls;
        result.ok = ok;
        result.path = path;
        result.thread = std::this_thread::get_id();
    };
}

class CaptureTest : public FilesTest {
protected:
    const std::thread::id gameThread_ = std::this_thread::get_id();
    // The order matters: once the queue is idle the callback's task is waiting, and runPending
    // runs it here. The other way round, runPending could come too early and leave the callback
    // unrun.
    static void finishCapture() {
        CaptureQueue::instance().waitIdle();
        TaskQueue::instance().runPending();
    }
    // Files in `dir` whose name holds ".tmp-": leftovers of a failed write.
    static int temporaryFilesIn(const fs::path& dir) {
        int n = 0;
        std::error_code ec;
        // With an error code, a folder that cannot be opened gives an empty range and no
        // exception, so the count is 0 for it.
        for (const auto& entry : fs::directory_iterator(dir, ec))
            n += entry.path().filename().string().find(".tmp-") != std::string::npos;
        return n;
    }
};

TEST_F(CaptureTest, BareNameIsWrittenToTheWritableFolderAsAnOpaquePngOfTheFrame) {
    Result result;
    captureScreen(recordInto(result), "screen0.png");
    // The queue counts as busy from the request on, before a frame has arrived.
    EXPECT_TRUE(CaptureQueue::instance().hasRequest());
    EXPECT_TRUE(CaptureQueue::instance().busy());
    const std::string expectedPath = writable() + "screen0.png";

    CaptureQueue::instance().fulfil(makePixels(6, 4));
    finishCapture();
    ASSERT_EQ(result.calls, 1);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.path, expectedPath);
    EXPECT_EQ(result.thread, std::this_thread::get_id());
    EXPECT_FALSE(CaptureQueue::instance().busy());

    SDL_Surface* loaded = IMG_Load(expectedPath.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // In RGBA32 the bytes lie in memory as red, green, blue, alpha on any byte order, so the test
    // can read them one by one whatever format the PNG was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(rgba->w, 6);
    ASSERT_EQ(rgba->h, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // Rows are stepped by pitch and not by 6 * 4, because SDL may pad them.
            const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            const uint32_t got = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
            // Colour must survive and alpha must become opaque: a source pixel 0x11223380 is
            // expected back as 0x112233ff.
            EXPECT_EQ(got, (pixelAt(x, y) & 0xffffff00u) | 0xffu) << x << "," << y;
        }
    SDL_FreeSurface(rgba);
    EXPECT_EQ(temporaryFilesIn(writable()), 0);
    EXPECT_EQ(errorCount(), 0) << allLogs();
}

TEST_F(CaptureTest, RequestWhileAnotherIsPendingFailsAtOnceAndWritesNothing) {
    Result first, second;
    EXPECT_TRUE(CaptureQueue::instance().request(recordInto(first), writable() + "screen0.png"));
    EXPECT_FALSE(CaptureQueue::instance().request(recordInto(second), writable() + "screen1.png"));
    ASSERT_EQ(second.calls, 1) << "refusal is reported before request returns";
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.path, writable() + "screen1.png");
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(errorCount(), 1);

    // This frame belongs to the first request alone. The refused callback has had its one call and
    // must stay at 1.
    CaptureQueue::instance().fulfil(makePixels(2, 2));
    finishCapture();
    EXPECT_EQ(first.calls, 1);
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(fs::exists(writable() + "screen0.png"));
    EXPECT_FALSE(fs::exists(writable() + "screen1.png"));

    // Once the first is written, the next request is taken.
    Result third;
    EXPECT_TRUE(CaptureQueue::instance().request(recordInto(third), writable() + "screen1.png"));
    CaptureQueue::instance().fulfil(makePixels(2, 2));
    finishCapture();
    EXPECT_TRUE(third.ok);
    EXPECT_TRUE(fs::exists(writable() + "screen1.png"));
}

TEST_F(CaptureTest, FailedWriteReportsFailureAndLeavesNoFileBehind) {
    writeFile(root_ / "afile", "x");
    fs::create_directories(root_ / "occupied.png");
    struct Case {
        const char* what;
        fs::path path;
        // The folder to search for leftovers is given separately, because in the first two cases
        // the target's parent is missing or is a file, and a search there would find 0 without
        // proving anything.
        fs::path folder;
        CapturedPixels pixels;
    } cases[] = {
        {"missing folder", root_ / "nofolder/shot.png", root_, makePixels(3, 3)},
        {"folder is a file", root_ / "afile/shot.png", root_, makePixels(3, 3)},
        {"target is a folder", root_ / "occupied.png", root_, makePixels(3, 3)},
        {"pixels of the wrong size", root_ / "writable/short.png", root_ / "writable", CapturedPixels{4, 4, {1, 2}}},
    };
    for (auto& c : cases) {
        // Emptied for each case, so that the single error expected below, logs_[0], is this case's
        // own.
        logs_.clear();
        Result result;
        ASSERT_TRUE(CaptureQueue::instance().request(recordInto(result), c.path.string())) << c.what;
        CaptureQueue::instance().fulfil(std::move(c.pixels));
        finishCapture();
        ASSERT_EQ(result.calls, 1) << c.what;
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.path, c.path.string()) << c.what;
        // Asks for a regular file and not for mere existence, since occupied.png exists as a
        // folder before and after.
        EXPECT_FALSE(fs::is_regular_file(c.path)) << c.what;
        EXPECT_EQ(temporaryFilesIn(c.folder), 0) << c.what;
        ASSERT_EQ(errorCount(), 1) << c.what << "\n" << allLogs();
        EXPECT_NE(logs_[0].text.find(c.path.filename().string()), std::string::npos) << logs_[0].text;
    }
}

TEST_F(CaptureTest, OnlyARegularFileOrNothingIsReplaced) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "WebAssembly's view of node's file system does not tell a fifo from a file; a browser has neither";
#endif
    const fs::path outside = root_ / "outside.png";
    writeFile(outside, "kept");
    const fs::path fifo = root_ / "writable/pipe.png";
    // Opening a fifo for writing blocks until somebody reads it, so a writer that simply opened
    // its target would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path link = root_ / "writable/link.png";
    fs::create_symlink(outside, link);
    for (const fs::path& target : {fifo, link}) {
        logs_.clear();
        Result result;
        ASSERT_TRUE(CaptureQueue::instance().request(recordInto(result), target.string()));
        CaptureQueue::instance().fulfil(makePixels(3, 3));
        finishCapture();
        ASSERT_EQ(result.calls, 1) << target;
        EXPECT_FALSE(result.ok) << target;
        ASSERT_EQ(errorCount(), 1) << allLogs();
        EXPECT_NE(logs_[0].text.find(target.filename().string()), std::string::npos) << logs_[0].text;
        EXPECT_EQ(temporaryFilesIn(root_ / "writable"), 0) << target;
    }
    // symlink_status and is_symlink look at the entry itself without following it, so they would
    // notice a fifo or link that had been replaced by a PNG.
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(outside), "kept");
}

TEST_F(CaptureTest, WritePngOnAFullDiskFailsAndKeepsTheOldFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the full disk is made in a forked process, which WebAssembly has not";
#endif
    const fs::path target = root_ / "writable/pic.png";
    writePng(target, 2, 2);
    const std::string before = readFile(target);
    // With room for 0 bytes nothing can be written at all; with 100 the write gets under way and
    // runs out in the middle.
    for (rlim_t room : {rlim_t(0), rlim_t(100)}) {
        // The write happens in another process, so its outcome comes back as a number: 1 if it
        // claimed success, 0 if it reported failure.
        int status = withRoomFor(room, [&] { return writePngAtomically(makePixels(64, 64), target.string()) ? 1 : 0; });
        EXPECT_EQ(status, 0) << "room for " << room << " bytes: the write was reported as done";
        EXPECT_EQ(readFile(target), before);
        EXPECT_EQ(temporaryFilesIn(root_ / "writable"), 0);
    }
}

TEST_F(CaptureTest, WriteObserverHearsOfASavedPhotoOnTheGameThreadOnly) {
    std::vector<std::string> written;
    Files::instance().setWriteObserver([&](const std::string& path) {
        written.push_back(path);
        EXPECT_EQ(std::this_thread::get_id(), gameThread_);
        EXPECT_TRUE(fs::is_regular_file(path)) << "the photo is complete when it is reported";
    });
    Result saved, failed;
    captureScreen(recordInto(saved), "screen0.png");
    CaptureQueue::instance().fulfil(makePixels(3, 3));
    finishCapture();
    ASSERT_TRUE(CaptureQueue::instance().request(recordInto(failed), (root_ / "nofolder/shot.png").string()));
    CaptureQueue::instance().fulfil(makePixels(3, 3));
    finishCapture();
    EXPECT_TRUE(saved.ok);
    EXPECT_FALSE(failed.ok);
    // Comparing the whole list shows both that the saved photo was reported once and that the
    // failed one was not reported.
    EXPECT_EQ(written, std::vector<std::string>{writable() + "screen0.png"});
}

// What a capture's callback holds (the screen that asked for the photo) is
// never copied or dropped by the worker that writes the file.
TEST_F(CaptureTest, TheCallbackNeverLeavesTheGameThread) {
    auto threads = std::make_shared<std::set<std::thread::id>>();
    bool called = false;
    {
        // The inner scope ends before the frame arrives, so from then on the only witnesses alive
        // are those held by the stored callback.
        ThreadWitness witness(threads);
        captureScreen([witness, &called](bool, const std::string&) { called = true; }, "screen0.png");
    }
    CaptureQueue::instance().fulfil(makePixels(6, 4));
    finishCapture();
    EXPECT_TRUE(called);
    EXPECT_EQ(*threads, std::set<std::thread::id>{gameThread_});
}

TEST_F(CaptureTest, FrameWithoutARequestIsIgnored) {
    CaptureQueue::instance().fulfil(makePixels(2, 2));
    CaptureQueue::instance().waitIdle();
    // A result of 0 means that the stray frame queued no callback.
    EXPECT_EQ(TaskQueue::instance().runPending(), 0);
    EXPECT_FALSE(CaptureQueue::instance().busy());
    EXPECT_TRUE(fs::is_empty(writable()));
}

TEST_F(FilesTest, WritePngReplacesTheTargetOnlyWhenTheNewFileIsComplete) {
    const fs::path target = root_ / "writable/pic.png";
    writePng(target, 2, 2);
    const std::string before = readFile(target);
    // A 5 by 5 picture with no pixel data has to be refused before the old file is touched.
    EXPECT_FALSE(writePngAtomically(CapturedPixels{5, 5, {}}, target.string()));
    EXPECT_EQ(readFile(target), before);
    EXPECT_EQ(errorCount(), 1);
    EXPECT_TRUE(writePngAtomically(makePixels(3, 1), target.string()));
    // The new picture is 3 by 1 and the old one 2 by 2, so their PNG headers alone make the files
    // differ.
    EXPECT_NE(readFile(target), before);
}

}  // namespace
}  // namespace engine::testing_files
