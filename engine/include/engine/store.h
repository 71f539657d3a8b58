// The persistent key-value store: bool, integer and string values kept in one
// SQLite file. A set changes the value in memory at once and is committed to
// the file by a background writer, in the order of the sets, a few
// milliseconds later; reads are answered from memory. Pending sets are
// finished before the frame loop stops (going to the background), when the
// game ends and when the store is destroyed (at process exit).
//
//     Store& store = Store::instance();
//     store.setBool("isOK_0", true);
//     int photos = store.getInt("imageNum", 0);
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/base.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Why the file could not be used, and whether that shows it is corrupt.
struct StoreProblem {
    std::string message;
    bool corrupt = false;
};

// How many sets have been settled (committed, or their commit failed). Shared
// with whoever waits for a commit on another thread, so it outlives the store.
struct StoreProgress {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t settled = 0;
};

// The commit of the sets made up to some moment, to be waited for on any
// thread: a worker that must not write a file before a value naming it is in
// the store waits here instead of the game thread. Waiting on it after the
// store is shut down returns at once (the shutdown finished every set).
class StoreCommit {
public:
    StoreCommit() = default;
    // Returns once those sets are settled; at once for a default StoreCommit.
    void wait() const;

private:
    friend class Store;
    StoreCommit(std::shared_ptr<StoreProgress> progress, std::uint64_t sets)
        : progress_(std::move(progress)), sets_(sets) {}
    std::shared_ptr<StoreProgress> progress_;
    std::uint64_t sets_ = 0;
};

// How sets reach the file. The defaults are what the game uses; the others
// are kept so the store benchmark can compare them.
struct StoreWriting {
    enum class Journal { Rollback, WriteAhead };
    // The write-ahead log syncs once per commit; the rollback journal several
    // times. Both with SQLite's synchronous=FULL.
    Journal journal = kHasWriteAheadLog ? Journal::WriteAhead : Journal::Rollback;
    // False: each set is committed before it returns. Builds without threads
    // always commit in the set.
    bool inBackground = true;

#ifdef __EMSCRIPTEN__
    // The browser's file system has no shared memory for the log's index.
    static constexpr bool kHasWriteAheadLog = false;
#else
    static constexpr bool kHasWriteAheadLog = true;
#endif
};

// A file that cannot be used for the moment (locked, a full disk, an I/O
// error) is kept: values set meanwhile live in memory and are saved with the
// next set that reaches the file, and a file that could not be read is tried
// again on the next read. Only a file shown to be corrupt is moved aside as
// "<name>.corrupt-<time>" for a fresh one.
class Store {
public:
    static Store& instance();
    // Finishes the pending sets and closes the file; the next instance()
    // opens it again.
    static void shutDown();
    // Finishes the pending sets of the store, if one exists.
    static void flushInstance();
    // Both take effect at the next instance() that creates the store.
    // Default path: the writable folder + "store.sqlite".
    static void setFilePath(const std::string& path);
    static void setWriting(StoreWriting writing);
    // How long the store waits for a file another process holds locked
    // before it takes the file as out of reach for the moment (2 s unless
    // set). Takes effect at the next opening of the file.
    static void setLockWait(std::chrono::milliseconds wait);

    // A missing key, or one stored with another type, answers the default.
    bool getBool(std::string_view key, bool def = false);
    void setBool(std::string_view key, bool value);
    int getInt(std::string_view key, int def = 0);
    void setInt(std::string_view key, int value);
    std::string getString(std::string_view key, const std::string& def = "");
    void setString(std::string_view key, const std::string& value);

    // Blocks until every set made so far is committed, or its commit failed
    // (it then stays in memory and goes with the next set that succeeds).
    void flush();
    // The same wait, for another thread to do.
    StoreCommit commitOfSetsSoFar();

    const std::string& filePath() const { return path_; }

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

private:
    struct Value {
        const char* type = nullptr;
        std::int64_t number = 0;
        std::string text;
    };
    using Values = std::map<std::string, Value, std::less<>>;

    Store(std::string path, StoreWriting writing);
    // Reads every value of the file into memory once the file can be read.
    void loadIfNeeded(bool quiet);
    const Value* find(std::string_view key);
    void write(std::string_view key, Value value);

    // The file: only touched with fileMutex_ held.
    // False when the file cannot be used; `quiet` skips the log line of a
    // file that is only out of reach (a retry).
    bool open(bool quiet, int busyTimeoutMs);
    bool openExisting(StoreProblem& problem, int busyTimeoutMs);
    void closeDatabase();
    bool readAll(Values& out);
    // Commits `batch` in one transaction; false when it could not.
    bool commit(const Values& batch);
    bool save(const std::string& key, const Value& value);

    // The writer: commits what is pending, oldest sets first, one batch a
    // transaction, so the file always holds the values after some set.
    void runWriter();
    void commitPending();
    // Tells the waiters of a commit that the first `sets` sets are settled.
    void settle(std::uint64_t sets);

    const std::string path_;
    const StoreWriting writing_;

    // Game thread only: every value known, the file's and this session's.
    Values values_;
    bool loaded_ = false;

    std::mutex fileMutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool saveFailing_ = false;

    // Between the game thread and the writer, under pendingMutex_.
    std::mutex pendingMutex_;
    std::condition_variable wake_;
    Values pending_;
    std::uint64_t setsMade_ = 0;
    std::uint64_t setsSettled_ = 0;  // committed, or their commit failed
    bool stopping_ = false;
    // setsSettled_ as the waiters of a commit see it.
    const std::shared_ptr<StoreProgress> progress_ = std::make_shared<StoreProgress>();
    std::thread writer_;
    int finisherId_ = 0;
};

// Hosts call this before the launch: the store exists before the first
// screen, and opening it (creating the file on a first run, a few syncs) is
// done before any frame, not in the frame of the first screen that reads it.
inline void openStoreBeforeTheFirstScreen() { Store::instance(); }

}  // namespace engine
