/*
 * Checks that pictures requested in the background are decoded on a worker while their completions
 * run on the game thread. A finished load waits in the TaskQueue until runPending() puts its
 * texture in the cache and calls its callback, and it counts as pending until then. The tests
 * drive both halves by hand: waitForAsyncLoads() waits for the worker, and runPending() delivers
 * the results. start() notes each callback in a Completion, which the tests then compare with what
 * they expect.
 */
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "files_fixture.h"

namespace engine::testing_files {
namespace {

// Counts calls instead of setting a flag, so that a second completion would show. The path is
// copied because the texture may have left the cache by the time a test looks.
struct Completion {
    int calls = 0;
    Texture* texture = nullptr;  // valid only while cached
    std::string path;            // of the texture handed over, "" for nullptr
    std::thread::id thread;
};

class AsyncLoadTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        writePng(root_ / "assets/a.png", 8, 8);
        writePng(root_ / "assets/b.png", 4, 2);
        writeFile(root_ / "assets/bad.png", "not a picture");
    }

    // The callback keeps a reference to `completion`, which must stay in place until the load has
    // reported back.
    void start(const std::string& name, Completion& completion) {
        auto done = [&completion](Texture* texture) {
            ++completion.calls;
            completion.texture = texture;
            completion.path = texture ? texture->path() : "";
            completion.thread = std::this_thread::get_id();
        };
        TextureCache::instance().request({.pictures = {name}, .when = PictureRequest::When::Background, .done = done});
    }

    // Runs the game thread's tasks until every load has reported back.
    static void runUntilDone() {
        // Both steps are needed: waiting delivers no completion, so the pending count would never
        // fall, and running tasks without waiting would spin while the worker decodes.
        while (TextureCache::instance().pendingAsyncLoads() > 0) {
            TextureCache::instance().waitForAsyncLoads();
            TaskQueue::instance().runPending();
        }
    }
};

TEST_F(AsyncLoadTest, EveryLoadCompletesExactlyOnceOnTheGameThread) {
    // "a.png" comes twice a round so that two loads of one picture overlap. The three names that
    // are neither a.png nor b.png must fail, yet still complete, with nullptr.
    const std::string names[] = {"a.png", "b.png", "bad.png", "missing.png", "a.png", "../a.png"};
    constexpr int kRounds = 40;
    // Sized in full at the start, 40 * 6 = 240 entries, because growing would move the Completions
    // that callbacks refer to.
    std::vector<std::pair<std::string, Completion>> loads(kRounds * std::size(names));
    for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < std::size(names); ++i) {
            auto& load = loads[round * std::size(names) + i];
            load.first = names[i];
            start(load.first, load.second);
            EXPECT_EQ(load.second.calls, 0) << "completed inside loadAsync";
        }
        // Empties the cache in rounds 0, 7, 14, 21, 28 and 35 while loads may be under way. Rounds
        // 36 to 39 request both good pictures again, so they are cached at the end.
        if (round % 7 == 0) TextureCache::instance().removeAll();
        TaskQueue::instance().runPending();
    }
    runUntilDone();
    EXPECT_EQ(TextureCache::instance().pendingAsyncLoads(), 0);

    const Texture* a = TextureCache::instance().cached("a.png");
    const Texture* b = TextureCache::instance().cached("b.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->width(), 8);
    EXPECT_EQ(b->width(), 4);
    int failures = 0;
    for (const auto& [name, done] : loads) {
        ASSERT_EQ(done.calls, 1) << name;
        EXPECT_EQ(done.thread, std::this_thread::get_id()) << name;
        const bool good = name == "a.png" || name == "b.png";
        // Compares the copied path, not the texture pointer, which may be stale for loads
        // completed before a removeAll().
        EXPECT_EQ(done.path, good ? (root_ / "assets" / name).string() : "") << name;
        failures += !good;
    }
    // Each failing picture is logged, but only once until the cache is emptied.
    EXPECT_LE(errorCount(), failures);
    for (const char* failing : {"bad.png", "missing.png", "../a.png"})
        EXPECT_NE(allLogs().find(failing), std::string::npos) << failing << "\n" << allLogs();
}

TEST_F(AsyncLoadTest, AFailingPictureIsLoggedOncePerRun) {
    std::vector<Completion> loads(10);
    for (Completion& load : loads) start("missing.png", load);
    runUntilDone();
    // The Completions can be used again because runUntilDone() has seen every earlier callback
    // run. Twenty failed loads of two pictures leave two errors.
    for (Completion& load : loads) start("bad.png", load);
    runUntilDone();
    EXPECT_EQ(errorCount(), 2) << allLogs();
}

TEST_F(AsyncLoadTest, CachedPictureCompletesOnTheNextRunWithTheCachedTexture) {
    // Without `when` the request loads at once and returns the texture, which puts it in the cache
    // for the background request below.
    Texture* cached = TextureCache::instance().request({.pictures = {"a.png"}}).first();
    ASSERT_NE(cached, nullptr);
    Completion done;
    start("a.png", done);
    // Even a cached picture does not complete inside the request: the caller sees the same order
    // of events whether or not it was cached. A single runPending() is enough, with no wait for
    // the worker.
    EXPECT_EQ(done.calls, 0);
    EXPECT_EQ(TextureCache::instance().pendingAsyncLoads(), 1);
    TaskQueue::instance().runPending();
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.texture, cached);
    EXPECT_EQ(TextureCache::instance().pendingAsyncLoads(), 0);
}

TEST_F(AsyncLoadTest, DecodedPictureEntersTheCacheOnlyWhenItsCompletionRuns) {
    Completion done;
    start("b.png", done);
    // The decoding is finished after this, but the cache is still without the picture, since
    // entering it is part of the completion on the game thread.
    TextureCache::instance().waitForAsyncLoads();
    EXPECT_EQ(TextureCache::instance().cached("b.png"), nullptr);
    TaskQueue::instance().runPending();
    ASSERT_EQ(done.calls, 1);
    EXPECT_EQ(TextureCache::instance().cached("b.png"), done.texture);
}

// What a load's callback holds (a screen waiting for its pictures) is never
// copied or dropped by the worker: only the game thread touches it.
TEST_F(AsyncLoadTest, CallbacksNeverLeaveTheGameThread) {
    auto threads = std::make_shared<std::set<std::thread::id>>();
    int calls = 0;
    {
        // The block ends this local witness before the completions are run, leaving the copies
        // held by the callbacks.
        ThreadWitness witness(threads);
        for (const char* name : {"a.png", "b.png", "bad.png", "missing.png", "a.png"})
            TextureCache::instance().request({.pictures = {name},
                                              .when = PictureRequest::When::Background,
                                              .done = [witness, &calls](Texture*) { ++calls; }});
        TextureCache::instance().runOnLoadingWorker([] {}, [witness, &calls] { ++calls; });
    }
    runUntilDone();
    // The job given to runOnLoadingWorker() is not a picture load, so the test waits and runs
    // tasks once more instead of relying on the pending count to cover it. Five loads and that job
    // make six calls.
    TextureCache::instance().waitForAsyncLoads();
    TaskQueue::instance().runPending();
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(*threads, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(AsyncLoadTest, ExitWithLoadsUnderWayShutsDownCleanly) {
#if GTEST_HAS_DEATH_TEST
    // This style runs the test binary anew for the child instead of going on from a bare fork,
    // which would carry over the calling thread but not a worker already started.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit() runs the destructors of static objects while up to 50 loads are queued or
    // decoding; a crash in that shutdown would change the exit code.
    EXPECT_EXIT(
        {
            for (int i = 0; i < 50; ++i) TextureCache::instance().request({.pictures = {i % 2 ? "a.png" : "b.png"}, .when = PictureRequest::When::Background});
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
#else
    GTEST_SKIP() << "exit tests run in a forked process, which this platform has not";
#endif
}

}  // namespace
}  // namespace engine::testing_files
