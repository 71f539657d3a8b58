/*
 * Tests engine::Store, which keeps typed values under string keys in an SQLite file, through its
 * public calls and through separate SQLite connections that look at the file. The store is one per
 * process: a test picks the path while no store is open, the first Store::instance() opens it, and
 * shutDown() closes it so that the next instance() opens it again. Sets may be held in memory for
 * a while, so tests reopen or flush before they judge what was saved. Log lines are gathered in
 * the fixture, as the number of complaints is part of what is checked.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "case_names.h"
#include "room_to_write.h"
#include "temporary_folder.h"
#include "engine/files.h"

#include "engine/base.h"
#include "engine/director.h"
#include "engine/store.h"

namespace fs = std::filesystem;
using engine::Store;

namespace {

// Path, lock wait and log sink belong to the whole process and not to the fixture, so whatever a
// test changes there has to be put back in TearDown.
class StoreTest : public testing::Test {
protected:
    // Only names the file and does not open it, so a test can still put a damaged, empty or locked
    // file there before its first call to store().
    void SetUp() override {
        path_ = dir_ + "/store.sqlite";
        Store::setFilePath(path_);
        engine::setLogSink([this](engine::LogLevel, const std::string&, const std::string& text) {
            logLines_.push_back(text);
        });
    }
    // The store is closed first, while path and sink are still those of the test. The sink
    // captures this fixture, so it must be gone before the fixture is.
    void TearDown() override {
        Store::shutDown();
        Store::setFilePath("");
        Store::setLockWait(std::chrono::seconds(2));
        engine::setLogSink(nullptr);
    }
    Store& store() { return Store::instance(); }
    // Drops the store with all it has in memory, so later reads must come from the file. It opens
    // the new store at once, and some tests count on that: the opening and its log lines happen
    // here even if store() is not called afterwards.
    void reopen() {
        Store::shutDown();
        Store::instance();
    }
    // Matches by prefix, so the store itself is not counted. The folder is listed in no particular
    // order.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with("store.sqlite.corrupt-")) found.push_back(entry.path());
        return found;
    }
    void writeFile(const std::string& bytes) {
        // The stream is a temporary, so the bytes are written and the file closed by the end of
        // the statement, before a store can open it.
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    // The reopen is the point: a store that cannot use its file still answers from memory, so
    // reading 7 back without it would prove nothing.
    void expectWorksAfterwards() {
        store().setInt("imageNum", 7);
        reopen();
        EXPECT_EQ(store().getInt("imageNum"), 7);
    }

    TemporaryFolder folder_{"store"};
    // Must stay below folder_: members are initialised in the order they are declared, and this
    // one reads folder_.
    const std::string dir_ = folder_.string();
    std::string path_;
    std::vector<std::string> logLines_;
};

// All keys are set before the first is checked, so a set that disturbs another key shows. The same
// checks then run again on the reopened store.
TEST_F(StoreTest, ValuesOfEveryTypeRoundTripAndSurviveReopen) {
    struct Case { const char* key; std::function<void()> set; std::function<void()> check; };
    const std::string longText(10000, 'x');
    // The length is passed because a string made from the bare literal would end at the NUL and
    // hold only "a".
    const std::string withNul("a\0b", 3);
    // Where the stored value equals the usual default, the check passes another one: isOK_1 holds
    // false and is read with true, empty holds "" and is read with "def". A lost key would
    // otherwise pass.
    std::vector<Case> cases = {
        {"isOK_0", [&] { store().setBool("isOK_0", true); },
         [&] { EXPECT_TRUE(store().getBool("isOK_0")); }},
        {"isOK_1", [&] { store().setBool("isOK_1", false); },
         [&] { EXPECT_FALSE(store().getBool("isOK_1", true)); }},
        {"imageNum", [&] { store().setInt("imageNum", 42); },
         [&] { EXPECT_EQ(store().getInt("imageNum"), 42); }},
        {"min", [&] { store().setInt("min", INT32_MIN); },
         [&] { EXPECT_EQ(store().getInt("min"), INT32_MIN); }},
        {"max", [&] { store().setInt("max", INT32_MAX); },
         [&] { EXPECT_EQ(store().getInt("max"), INT32_MAX); }},
        {"theSavePath", [&] { store().setString("theSavePath", "/data/zevrali/"); },
         [&] { EXPECT_EQ(store().getString("theSavePath"), "/data/zevrali/"); }},
        {"empty", [&] { store().setString("empty", ""); },
         [&] { EXPECT_EQ(store().getString("empty", "def"), ""); }},
        {"long", [&] { store().setString("long", longText); },
         [&] { EXPECT_EQ(store().getString("long"), longText); }},
        {"nul", [&] { store().setString("nul", withNul); },
         [&] { EXPECT_EQ(store().getString("nul"), withNul); }},
        {"utf8", [&] { store().setString("utf8", "Grüße ✓"); },
         [&] { EXPECT_EQ(store().getString("utf8"), "Grüße ✓"); }},
    };
    for (auto& c : cases) c.set();
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        c.check();
    }
    reopen();
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " after reopen");
        c.check();
    }
    EXPECT_TRUE(logLines_.empty());
}

// Reads only after a reopen, so it is the file that has to hold 2 and not 1.
TEST_F(StoreTest, OverwriteKeepsOnlyTheLatestValue) {
    store().setInt("imageNum", 1);
    store().setInt("imageNum", 2);
    reopen();
    EXPECT_EQ(store().getInt("imageNum"), 2);
}

TEST_F(StoreTest, MissingKeysAndTypeMismatchesAnswerTheDefault) {
    EXPECT_FALSE(store().getBool("isHaveNew"));
    EXPECT_TRUE(store().getBool("isHaveNew", true));
    EXPECT_EQ(store().getInt("imageNum"), 0);
    EXPECT_EQ(store().getInt("imageNum", -5), -5);
    EXPECT_EQ(store().getString("theSavePath"), "");
    EXPECT_EQ(store().getString("theSavePath", "d"), "d");

    // All three values look like a one, so any conversion between types would show: reading "s" as
    // an integer would give 1 and not the default 9.
    store().setString("s", "1");
    store().setInt("i", 1);
    store().setBool("b", true);
    EXPECT_FALSE(store().getBool("s"));
    EXPECT_EQ(store().getInt("s", 9), 9);
    EXPECT_EQ(store().getString("i", "d"), "d");
    EXPECT_FALSE(store().getBool("i"));
    EXPECT_EQ(store().getInt("b", 9), 9);
    EXPECT_EQ(store().getString("b", "d"), "d");

    // Rewriting with another type replaces the value and its type.
    store().setInt("s", 3);
    // A key has one value of one type. After the integer is set, the old string is gone, and
    // reading it gives the default.
    EXPECT_EQ(store().getInt("s"), 3);
    EXPECT_EQ(store().getString("s", "d"), "d");
}

// The keys hold quotes, a whole statement, LIKE wildcards and nothing at all, and each value wraps
// its key in more SQL. Text pasted into a statement would break it or change the table.
TEST_F(StoreTest, KeysAndValuesWithSqlTextAreStoredLiterally) {
    const char* keys[] = {"it's", "\"quoted\"", "k'); DROP TABLE entries; --", "%_*", ""};
    for (const char* key : keys) store().setString(key, std::string("v'") + key + "'; DELETE FROM entries");
    reopen();
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store().getString(key), std::string("v'") + key + "'; DELETE FROM entries");
    }
    // This key was not set. If keys were matched as patterns, it would find one of the others.
    EXPECT_EQ(store().getString("%"), "");
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(StoreTest, DefaultFileLivesInTheWritableFolder) {
    // Undoes the path from SetUp: with an empty path the store picks its own place. The writable
    // folder is then set to dir_, so the file expected at the end is path_ again.
    Store::setFilePath("");
    engine::Files::instance().setWritableFolder(dir_ + "/");
    EXPECT_EQ(store().filePath(), engine::Files::instance().writableFolder() + "store.sqlite");
    store().setBool("isOK_0", true);
    engine::Files::instance().reset();
    EXPECT_TRUE(fs::exists(path_));
}

using test_support::PrintTo;

// One way to spoil the store's file: make leaves a file at the given path. The name becomes part
// of the test's name, so it must be unique and may hold only letters, digits and underscores.
struct CorruptCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

class CorruptStoreTest : public StoreTest, public testing::WithParamInterface<CorruptCase> {};

// The damaged file is made before the first store() call, which then finds it on opening. The file
// must be kept byte for byte under a new name, one log line must give both names, and an empty
// store must take its place.
TEST_P(CorruptStoreTest, IsMovedAsideWithOneLogLineAndAFreshStoreWorks) {
    GetParam().make(path_);
    // Read now, because the first store() call moves the file away.
    std::ifstream original(path_, std::ios::binary);
    std::string originalBytes((std::istreambuf_iterator<char>(original)), {});

    EXPECT_EQ(store().getInt("imageNum", -1), -1);
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find(path_), std::string::npos) << logLines_[0];
    EXPECT_EQ(logLines_[0].find('\n'), std::string::npos) << "one line: " << logLines_[0];
    auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(logLines_[0].find(aside[0].string()), std::string::npos) << logLines_[0];
    std::ifstream moved(aside[0], std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(moved)), {}), originalBytes);

    expectWorksAfterwards();
    // Still one line after a set and a reopen: the fresh store must not be taken for damaged in
    // its turn.
    EXPECT_EQ(logLines_.size(), 1u);
}

// The seed is fixed, so the bytes are the same in each run and a failure can be repeated.
std::string randomBytes(size_t n) {
    std::mt19937 gen(1234);
    std::string bytes(n, '\0');
    for (auto& b : bytes) b = static_cast<char>(gen());
    return bytes;
}

// A failing ASSERT leaves only this function, and the caller goes on. The connection is closed
// before the store opens the file.
void makeDatabase(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// 500 rows with 128 hex digits each come to 64,000 characters of values alone, so the table
// spreads over many pages and there is enough of it to cut or damage.
const char* kManyEntries =
    "CREATE TABLE entries (key TEXT PRIMARY KEY, type TEXT, value);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
    " INSERT INTO entries SELECT 'k' || i, 'string', hex(randomblob(64)) FROM n;";

INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptStoreTest,
    testing::Values(
        CorruptCase{"RandomBytes", [](const std::string& p) { std::ofstream(p, std::ios::binary) << randomBytes(4096); }},
        CorruptCase{"TextFile", [](const std::string& p) { std::ofstream(p) << "isOK_0=true\n"; }},
        CorruptCase{"OtherTable",
                    [](const std::string& p) { makeDatabase(p, "CREATE TABLE prefs (name TEXT, v INTEGER)"); }},
        CorruptCase{"WrongColumns",
                    [](const std::string& p) { makeDatabase(p, "CREATE TABLE entries (key TEXT, value)"); }},
        CorruptCase{"TruncatedDatabase",
                    [](const std::string& p) {
                        makeDatabase(p, kManyEntries);
                        // The extra 100 bytes make the cut fall inside a page: 20 pages of 4096
                        // bytes, for example, would be cut to 41,060 bytes, which is ten pages and
                        // a bit.
                        fs::resize_file(p, fs::file_size(p) / 2 + 100);
                    }},
        // The integrity check answers with a message of several lines.
        CorruptCase{"DamagedPage",
                    [](const std::string& p) {
                        makeDatabase(p, kManyEntries);
                        std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
                        // With pages of 4096 bytes this is eight bytes into the fourth page. The
                        // file's header and length stay as they were, so the damage shows only
                        // when the contents are checked.
                        f.seekp(4096 * 3 + 8);
                        f.write("\xff\xff\xff\xff", 4);
                    }}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

TEST_F(StoreTest, AsideNameGetsANumberWhenTaken) {
    for (int round = 0; round < 3; ++round) {
        // The round number makes each text different, so the copies can be told apart by content
        // later.
        writeFile("not a database at all, round " + std::to_string(round));
        // Closes the store of the round before and opens the new text as a store, which moves it
        // aside.
        reopen();
    }
    auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 3u);
    std::sort(aside.begin(), aside.end());
    // Same second (or not): every copy keeps its own name, none overwritten.
    std::set<std::string> contents;
    for (const auto& p : aside) {
        std::ifstream in(p, std::ios::binary);
        contents.insert(std::string((std::istreambuf_iterator<char>(in)), {}));
    }
    EXPECT_EQ(contents.size(), 3u);
    EXPECT_EQ(logLines_.size(), 3u);
}

// SQLite takes a file of zero length for a new, empty database, so this is not a case of damage:
// nothing is moved and nothing logged.
TEST_F(StoreTest, EmptyFileBecomesAFreshStoreWithoutComplaint) {
    writeFile("");
    expectWorksAfterwards();
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(StoreTest, UnusableFolderKeepsValuesForTheSessionOnlyAndNeverCrashes) {
    std::string blocker = dir_ + "/not-a-folder";
    std::ofstream(blocker) << "x";
    // Two ways for a folder to be unusable: its place is taken by a plain file, or it does not
    // exist.
    for (const std::string& path : {blocker + "/store.sqlite", dir_ + "/missing/deeper/store.sqlite"}) {
        SCOPED_TRACE(path);
        logLines_.clear();
        Store::shutDown();
        Store::setFilePath(path);
        store().setBool("isOK_0", true);
        store().setString("theSavePath", "x");
        // Replaces a string by an integer. Values held in memory must follow the same rule as
        // those in the file: one key, one type.
        store().setInt("theSavePath", 5);
        EXPECT_TRUE(store().getBool("isOK_0"));
        EXPECT_EQ(store().getInt("imageNum", 3), 3);
        EXPECT_EQ(store().getString("theSavePath"), "") << "replaced by an integer";
        EXPECT_EQ(store().getInt("theSavePath"), 5);
        // One line per session, however many sets fail to reach the file.
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_NE(logLines_[0].find(path), std::string::npos) << logLines_[0];
        reopen();
        // The value was only in memory, so it ends with the session.
        EXPECT_FALSE(store().getBool("isOK_0"));
    }
}

// Another connection holds the file locked past the busy timeout, as a
// writer in exclusive locking mode does: no other connection may even read.
class HeldLock {
public:
    explicit HeldLock(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        // In WAL mode BEGIN EXCLUSIVE by itself still lets others read, so the exclusive locking
        // mode is asked for first.
        EXPECT_EQ(sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    ~HeldLock() { release(); }
    // May be called twice: a test lets go early and the destructor calls it again, when db_ is
    // already null.
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        // The commit alone is not enough: in exclusive locking mode a connection keeps its file
        // lock until it is closed.
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// A first session saves two values, then the file is locked before the next session opens it. That
// session must work from memory, keep its own sets, and join them with the file's values once the
// lock is gone.
TEST_F(StoreTest, FileLockedDuringTheLaunchIsReadOnceFreeAndGetsTheSessionsSets) {
    store().setBool("isOK_0", true);
    store().setInt("imageNum", 3);
    Store::shutDown();
    // The lock outlasts any wait: a short one tests the same, sooner.
    Store::setLockWait(std::chrono::milliseconds(50));
    HeldLock lock(path_);

    EXPECT_FALSE(store().getBool("isOK_0")) << "out of reach while locked";
    store().setBool("isOK_1", true);
    EXPECT_TRUE(store().getBool("isOK_1")) << "kept in memory";
    // The flush cannot reach the file here. It must neither lose the pending set nor treat the
    // locked file as damaged.
    store().flush();
    EXPECT_FALSE(store().getBool("isOK_0")) << "still out of reach";
    EXPECT_TRUE(asideFiles().empty());
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find(path_), std::string::npos) << logLines_[0];

    // The next read after the lock is gone reads the file, with no set in between.
    lock.release();
    EXPECT_TRUE(store().getBool("isOK_0"));
    EXPECT_EQ(store().getInt("imageNum"), 3);
    EXPECT_TRUE(store().getBool("isOK_1")) << "the session's set outlives reading the file";
    // This set reaches the file and must take isOK_1, made during the lock, along with it.
    store().setInt("imageNum", 4);
    reopen();
    EXPECT_TRUE(store().getBool("isOK_0"));
    EXPECT_TRUE(store().getBool("isOK_1")) << "saved with the next set that reached the file";
    EXPECT_EQ(store().getInt("imageNum"), 4);
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_EQ(logLines_.size(), 1u);
}

TEST_F(StoreTest, FullDiskWithoutAStoreKeepsValuesInMemoryAndPilesUpNoFiles) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the full disk is made in a forked process, which WebAssembly has not";
#endif
    // The work runs in a forked process, where a failed EXPECT would not be counted by the parent.
    // It therefore answers with a number, which comes back as the status.
    int status = withRoomFor(0, [this] {
        for (int launch = 0; launch < 3; ++launch) {
            logLines_.clear();
            reopen();
            store().setBool("isOK_0", true);
            store().setInt("imageNum", 2);
            if (!store().getBool("isOK_0") || store().getInt("imageNum") != 2) return 1;
            // Exactly one line for each of the three launches: neither silence nor a line for each
            // set.
            if (logLines_.size() != 1) return 2;
        }
        return 0;
    });
    EXPECT_EQ(status, 0) << "1: a value was not kept, 2: not one log line per launch";
    // Back in the parent, which sees the same folder: three failed launches must not have left any
    // files set aside.
    EXPECT_TRUE(asideFiles().empty());
    reopen();
    expectWorksAfterwards();
}

// The browser host flushes its file system when told of a write; a set that
// was not saved must not be reported, and one that was must be on disk by then.
TEST_F(StoreTest, WriteObserverHearsOfEverySavedSetOnly) {
    // Done before the observer is set, so that old notices are not counted as this test's.
    engine::TaskQueue::instance().runPending();  // what earlier stores announced
    std::vector<std::string> written;
    std::string expectedKey;
    engine::Files::instance().setWriteObserver([&](const std::string& path) {
        written.push_back(path);
        // Another connection already sees the row: the set is on disk.
        sqlite3* db = nullptr;
        // Opened read-only, so the check cannot create the file it is looking for.
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        int rows = 0;
        std::string sql = "SELECT count(*) FROM entries WHERE key = '" + expectedKey + "'";
        // SQLite wants a plain function here, so the lambda captures nothing and gets rows through
        // the void pointer. Returning 0 lets the query go on.
        sqlite3_exec(db, sql.c_str(), [](void* n, int, char** v, char**) {
            *static_cast<int*>(n) = std::atoi(v[0]);
            return 0;
        }, &rows, nullptr);
        EXPECT_EQ(rows, 1) << expectedKey << " is on disk when the write is reported";
        sqlite3_close(db);
    });
    // The observer hears on the game thread, through its task queue.
    auto setAndSettle = [&](const std::string& key, const std::function<void()>& set) {
        // Set before the value is, because the observer looks for this key when the notice
        // arrives.
        expectedKey = key;
        set();
        // The flush puts the set on disk, and runPending then delivers the notice. Without the
        // flush the background write might not be done when the queue is run.
        store().flush();
        engine::TaskQueue::instance().runPending();
    };
    setAndSettle("isOK_0", [&] { store().setBool("isOK_0", true); });
    setAndSettle("imageNum", [&] { store().setInt("imageNum", 2); });
    setAndSettle("theSavePath", [&] { store().setString("theSavePath", "p"); });
    // One notice for each of the three sets, each with the store's path.
    EXPECT_EQ(written, std::vector<std::string>(3, path_));

    written.clear();
    Store::shutDown();
    // In a missing folder the set stays in memory, so there is nothing to report.
    Store::setFilePath(dir_ + "/missing/deeper/store.sqlite");
    setAndSettle("isOK_1", [&] { store().setBool("isOK_1", true); });
    EXPECT_TRUE(written.empty());
    // The observer refers to local variables of this test, so it must be removed before they go.
    engine::Files::instance().setWriteObserver(nullptr);
}

// What another connection reads from the file: the integer under `key`, or -1.
int integerInTheFile(const std::string& path, const char* key) {
    // Answers -1 if the file cannot be opened, the query fails, the key is not there or its value
    // is null, so tests should store other numbers.
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        std::string sql = std::string("SELECT value FROM entries WHERE key = '") + key + "'";
        sqlite3_exec(db, sql.c_str(), [](void* out, int, char** v, char**) {
            *static_cast<int*>(out) = v[0] ? std::atoi(v[0]) : -1;
            return 0;
        }, &value, nullptr);
    }
    // Closed even after a failed open, since SQLite usually hands out a connection then too.
    sqlite3_close(db);
    return value;
}

// A set is committed a moment after it returns; the moments after which the
// system may end the process without a word wait for it.
TEST_F(StoreTest, PendingSetsAreInTheFileWhenTheGameMayBeStopped) {
    struct Moment {
        const char* name;
        std::function<void()> happen;
    };
    const Moment moments[] = {
        {"going to the background", [] { engine::Director::instance().stopFrameLoop(); }},
        {"the exit prompt's yes", [] { engine::Director::instance().end(); }},
    };
    int value = 100;
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        // The values are 101 and then 102, so the second moment cannot pass on what the first one
        // saved.
        store().setInt("imageNum", ++value);
        moment.happen();
        // Read with no flush or reopen in between: the moment itself must have waited for the set
        // to be committed.
        EXPECT_EQ(integerInTheFile(path_, "imageNum"), value);
        // The director is shared too, so its stopped or ended state must not carry over to the
        // next moment.
        engine::Director::instance().reset();
    }
#ifndef __EMSCRIPTEN__
    // The process exits right after a set. The child starts its own store
    // and writer: a forked process has no thread but the one that forked.
    Store::shutDown();
    pid_t child = fork();
    if (child == 0) {
        Store::instance().setInt("imageNum", 7);
        // std::exit runs exit handlers and static destructors, the last chance to save the set;
        // _exit would skip them.
        std::exit(0);
    }
    int status = 0;
    // The child must be gone before the file is read. Its 7 differs from the 102 left there above.
    waitpid(child, &status, 0);
    EXPECT_EQ(integerInTheFile(path_, "imageNum"), 7) << "at process exit";
#endif
}

// A folder in the store's place is not a damaged store: it must not be renamed, and the session
// goes on with defaults after one log line.
TEST_F(StoreTest, StoreOnAFolderPathIsLeftInPlace) {
    fs::create_directory(path_);
    EXPECT_EQ(store().getInt("imageNum", 4), 4);
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_EQ(logLines_.size(), 1u);
}

}  // namespace
