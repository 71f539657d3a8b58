/*
 * Checks the base layer: log lines, reference counts, the autorelease pool and the task queue. The
 * log, the pool and the queue are shared by the process, so tests first empty or reset what they
 * use and put changed log settings back. Log output is read either from captured stderr or through
 * a sink that takes its place. Object lifetimes are followed with a counter that goes up in the
 * constructor and down in the destructor, and the order of tasks with a list they append to.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base.h"

namespace {

using engine::AutoreleasePool;
using engine::TaskQueue;

// GoogleTest captures stderr by redirecting the process's file descriptor,
// which a WebAssembly program under node cannot do.
#ifdef __EMSCRIPTEN__
#define SKIP_WITHOUT_STDERR_CAPTURE() GTEST_SKIP() << "stderr cannot be captured under node"
#else
// An expression that does nothing, so the macro still reads as a statement when followed by a
// semicolon.
#define SKIP_WITHOUT_STDERR_CAPTURE() (void)0
#endif

TEST(Log, DesktopLinesHaveTheAndroidLogShape) {
    SKIP_WITHOUT_STDERR_CAPTURE();
    // With a sink left in place nothing would reach stderr and the captures would be empty.
    engine::setLogSink(nullptr);
    struct Case { engine::LogLevel level; const char* tag; const char* text; const char* line; };
    // An empty text keeps the tag, colon and space, and percent signs come out as they are,
    // because the text is not used as a format.
    const Case cases[] = {
        {engine::LogLevel::Debug, "main", "start-up", "D/main: start-up\n"},
        {engine::LogLevel::Info, "main", "", "I/main: \n"},
        {engine::LogLevel::Warn, "engine", "a b", "W/engine: a b\n"},
        {engine::LogLevel::Error, "engine", "100% %s %d", "E/engine: 100% %s %d\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        engine::log(c.level, c.tag, c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
    testing::internal::CaptureStderr();
    engine::logDebug("main", "hello");
    // Called without a tag, logError writes under the tag engine.
    engine::logError("missing file x.png");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "D/main: hello\nE/engine: missing file x.png\n");
}

TEST(Log, SinkSeesLinesInsteadOfStderrUntilCleared) {
    SKIP_WITHOUT_STDERR_CAPTURE();
    std::vector<std::string> seen;
    engine::setLogSink([&](engine::LogLevel, const std::string& tag, const std::string& text) {
        seen.push_back(tag + "|" + text);
    });
    // The capture spans both lines, so it also shows that the first, taken by the sink, was not
    // printed as well.
    testing::internal::CaptureStderr();
    engine::logDebug("main", "one");
    engine::setLogSink(nullptr);
    engine::logDebug("main", "two");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "D/main: two\n");
    EXPECT_EQ(seen, std::vector<std::string>{"main|one"});
}


TEST(Log, LinesBelowTheLowestPrintedLevelAreLeftOutButASinkSeesThem) {
    SKIP_WITHOUT_STDERR_CAPTURE();
    engine::setLowestPrintedLevel(engine::LogLevel::Info);
    testing::internal::CaptureStderr();
    for (auto level : {engine::LogLevel::Debug, engine::LogLevel::Info, engine::LogLevel::Warn, engine::LogLevel::Error})
        engine::log(level, "main", "line");
    std::vector<engine::LogLevel> seen;
    engine::setLogSink([&](engine::LogLevel level, const std::string&, const std::string&) { seen.push_back(level); });
    // Debug lies below the level set above, so stderr leaves this out while the sink receives it.
    engine::logDebug("main", "watched");
    engine::setLogSink(nullptr);
    // The level holds for the whole process; left at Info, it would swallow the debug lines that
    // other tests expect.
    engine::setLowestPrintedLevel(engine::LogLevel::Debug);
    engine::logDebug("main", "again");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "I/main: line\nW/main: line\nE/main: line\nD/main: again\n");
    EXPECT_EQ(seen, std::vector<engine::LogLevel>{engine::LogLevel::Debug});
}
// A broken file's bytes and a value of megabytes go into a line as text a
// terminal or the Android log shows safely, and as one short line.
TEST(Log, LinesEscapeRawBytesAndCutLongValues) {
    struct Case { const char* name; std::string text; std::string shown; };
    // Valid UTF-8 passes unchanged, while control bytes and bytes that form no valid character
    // become \x and two hex digits. A newline turns into \x0a, so one message stays one line. The
    // NUL case needs its length given, as the string would otherwise end at the NUL.
    const Case cases[] = {
        {"plain", "cannot find picture \"a.png\"", "cannot find picture \"a.png\""},
        {"utf-8 kept", "L\xC3\xB6we \xE2\x9C\x93 \xF0\x9F\x90\xBB", "L\xC3\xB6we \xE2\x9C\x93 \xF0\x9F\x90\xBB"},
        {"a stray byte", "bad \xFF byte", "bad \\xff byte"},
        {"control bytes", "a\nb\tc\x1B[2J", "a\\x0ab\\x09c\\x1b[2J"},
        {"a NUL", std::string("a\0b", 3), "a\\x00b"},
        {"a character cut short", "end \xC3", "end \\xc3"},
        {"an overlong slash", "\xC0\xAF", "\\xc0\\xaf"},
        {"a surrogate's lead left alone", "\xED\xA0", "\\xed\\xa0"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::printableLogText(c.text), c.shown) << c.name;

    // A different letter for each part shows where the cut falls: the first 600 and last 200
    // characters stay, and the marker counts the 1 << 20 = 1048576 between them.
    const std::string head(600, 'h'), middle(1 << 20, 'm'), tail(200, 't');
    const std::string cut = engine::printableLogText(head + middle + tail);
    EXPECT_EQ(cut, head + " [... 1048576 characters left out ...] " + tail);
    const std::string justShort(900, 'x');
    EXPECT_EQ(engine::printableLogText(justShort), justShort) << "900 characters are not cut";

    std::vector<std::string> seen;
    engine::setLogSink([&](engine::LogLevel, const std::string&, const std::string& text) { seen.push_back(text); });
    engine::logError("scene \"bad\xFE.csb\": " + middle);
    engine::setLogSink(nullptr);
    ASSERT_EQ(seen.size(), 1u);
    // The one raw byte becomes four characters, so the 18 characters before the long value grow to
    // 21.
    EXPECT_EQ(seen[0].substr(0, 21), "scene \"bad\\xfe.csb\": ") << "the sink sees the line as printed";
    EXPECT_LT(seen[0].size(), 900u);
}

// Counts live instances so a test sees exactly when an object is deleted.
struct Tracked : engine::Ref {
    // Keeps a reference to the test's counter, which must therefore outlive the object.
    explicit Tracked(int& live) : live_(live) { ++live_; }
    ~Tracked() override { --live_; }
    int& live_;
};

TEST(Ref, LastReleaseDeletes) {
    int live = 0;
    auto* obj = new Tracked(live);
    // A new object starts with one reference, owned by whoever created it; retain and release then
    // go to 2 and back to 1.
    EXPECT_EQ(obj->referenceCount(), 1);
    obj->retain();
    obj->release();
    EXPECT_EQ(live, 1);
    {
        // The pointer takes a reference of its own, so giving up the creation reference leaves 1
        // and the copy makes 2. Both end with the block, and the last one deletes the object.
        engine::RefPtr<Tracked> held(obj);
        obj->release();  // the creation reference
        EXPECT_EQ(live, 1);
        engine::RefPtr<Tracked> copy = held;
        EXPECT_EQ(obj->referenceCount(), 2);
    }
    EXPECT_EQ(live, 0);
}

// Reference counts are plain numbers of the game thread: a change from any
// other thread stops the program at once, naming the object, rather than
// racing the game thread's own changes (a lost update frees a node still in
// use or leaks it).
TEST(Ref, CountChangedOffTheGameThreadStopsTheProgramNamingTheObject) {
    if (!engine::kChecksCountThread) GTEST_SKIP() << "only debug and sanitizer builds check the thread";
    if (!engine::kHasThreads) GTEST_SKIP() << "this build has no threads";
#if GTEST_HAS_DEATH_TEST
    // This style starts the test program afresh for the child instead of going on from a bare
    // fork, which suits a test that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Counted : engine::Ref {};
    // The lambdas capture nothing, so they convert to plain function pointers.
    struct Case { const char* what; void (*change)(Counted*); };
    const Case cases[] = {
        {"retain", [](Counted* c) { c->retain(); }},
        {"release", [](Counted* c) { c->release(); }},
        {"autorelease", [](Counted* c) { c->autorelease(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The body runs in a child process, so the stop ends that child and the loop goes on to
        // the next case.
        EXPECT_DEATH(
            {
                auto* counted = new Counted;
                counted->retain();  // the game thread is the first to change a count
                std::thread([&] { c.change(counted); }).join();
            },
            std::string(c.what) + " of .*Counted 0x[0-9a-f]+ off the game thread");
    }
#else
    GTEST_SKIP() << "death tests run in a forked process, which this platform has not";
#endif
}

TEST(AutoreleasePool, DrainReleasesUnlessRetained) {
    // Empties what earlier tests left, so that the sizes below count this test's objects alone.
    AutoreleasePool::instance().drain();
    int live = 0;
    auto* dropped = engine::makeAutoreleased<Tracked>(live);
    auto* kept = engine::makeAutoreleased<Tracked>(live);
    // Now 2 references, the pool's and this one; the drain takes the pool's and leaves 1, while
    // the other object drops to 0 and is deleted.
    kept->retain();
    EXPECT_EQ(AutoreleasePool::instance().size(), 2u);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(live, 1);
    EXPECT_EQ(kept->referenceCount(), 1);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
    (void)dropped;
    kept->release();
    EXPECT_EQ(live, 0);
}

// An object autoreleased while the pool drains survives that drain.
struct AutoreleasesOnDeath : engine::Ref {
    AutoreleasesOnDeath(int& live, Tracked*& made) : live_(live), made_(made) {}
    // Runs in the middle of a drain, when the pool lets go of the last reference, and so adds to
    // the pool while it is being emptied.
    ~AutoreleasesOnDeath() override { made_ = engine::makeAutoreleased<Tracked>(live_); }
    int& live_;
    Tracked*& made_;
};

TEST(AutoreleasePool, ObjectsAutoreleasedDuringDrainWaitForTheNextDrain) {
    AutoreleasePool::instance().drain();
    int live = 0;
    Tracked* made = nullptr;
    engine::makeAutoreleased<AutoreleasesOnDeath>(live, made);
    AutoreleasePool::instance().drain();
    // Shows that the destructor ran; the object it made must still be alive and waiting in the
    // pool.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(live, 1);
    EXPECT_EQ(AutoreleasePool::instance().size(), 1u);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(live, 0);
}

TEST(TaskQueue, RunsInOrderAndTasksPostedWhileRunningWaitForTheNextRun) {
    auto& queue = TaskQueue::instance();
    queue.runPending();
    std::vector<int> order;
    queue.post([&] { order.push_back(1); });
    queue.post([&] {
        order.push_back(2);
        queue.post([&] { order.push_back(4); });
    });
    queue.post([&] { order.push_back(3); });
    // The result counts the tasks run. The one posted from inside the second task is left for the
    // next call, so a task that posts itself again cannot keep a run from ending.
    EXPECT_EQ(queue.runPending(), 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(queue.empty());
    EXPECT_EQ(queue.runPending(), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.runPending(), 0);
}

TEST(TaskQueue, TasksFromWorkerThreadsAllArrive) {
    if (!engine::kHasThreads) GTEST_SKIP() << "this build has no threads";
    auto& queue = TaskQueue::instance();
    queue.runPending();
    // A plain int is enough: the workers only post, and the tasks that change it run on this
    // thread in runPending.
    int ran = 0;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            for (int i = 0; i < 100; ++i) queue.post([&] { ++ran; });
        });
    // Joined before the run, so the 4 × 100 tasks are all in the queue and a single call must find
    // 400.
    for (auto& t : workers) t.join();
    EXPECT_EQ(queue.runPending(), 400);
    EXPECT_EQ(ran, 400);
}

}  // namespace
