#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/base.h"
#include "engine/files.h"
#include "engine/store.h"

namespace engine {
namespace {

constexpr const char* kTable = "entries";
constexpr const char* kCreateTable = "CREATE TABLE entries (key TEXT PRIMARY KEY, type TEXT, value)";
constexpr const char* kBool = "bool";
constexpr const char* kInteger = "int";
constexpr const char* kString = "string";

std::unique_ptr<Store>& instanceSlot() {
    static std::unique_ptr<Store> slot;
    return slot;
}

std::string& configuredPath() {
    static std::string path;
    return path;
}

// How long a connection waits for a lock another process holds (the game
// thread and the writer both read it).
std::atomic<int>& lockWaitMs() {
    static std::atomic<int> wait{2000};
    return wait;
}

StoreWriting& configuredWriting() {
    static StoreWriting writing;
    return writing;
}

// A build without threads commits in the set.
StoreWriting adjusted(StoreWriting writing) {
    if (!kHasThreads) writing.inBackground = false;
    return writing;
}

// The write observer hears of a commit on the game thread, as of a capture's file.
void announceWrite(const std::string& path, bool fromWriter) {
    if (fromWriter)
        TaskQueue::instance().post([path] { Files::instance().fileWritten(path); });
    else
        Files::instance().fileWritten(path);
}

std::string defaultPath() { return Files::instance().writableFolder() + "store.sqlite"; }

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// "<name>.corrupt-<timestamp>", or with "-1", "-2", ... when taken.
std::string asideName(const std::string& path) {
    std::string base = path + ".corrupt-" + timestamp();
    std::string name = base;
    for (int n = 1; exists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Moves the file and its journal side files aside together, so a stale
// journal can never be replayed into the fresh store. Returns the new name,
// or "" when the file could not be moved.
std::string moveAside(const std::string& path) {
    std::string target = asideName(path);
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) return "";
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        if (exists(path + side)) std::filesystem::rename(path + side, target + side, ec);
    }
    return target;
}

// The log takes one line per event; SQLite's messages may span several.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// What SQLite last said on `db`. Only "not a database" and "malformed" prove
// the file itself bad; a lock, a full disk or an I/O error is a moment's trouble.
StoreProblem sqliteProblem(sqlite3* db) {
    int code = sqlite3_errcode(db) & 0xff;
    return {sqlite3_errmsg(db), code == SQLITE_CORRUPT || code == SQLITE_NOTADB};
}

// Runs a statement that yields one text value per row; false when it fails.
bool queryTexts(sqlite3* db, const char* sql, std::vector<std::string>& out, StoreProblem& problem) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        problem = sqliteProblem(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    if (rc != SQLITE_DONE) problem = sqliteProblem(db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

bool execute(sqlite3* db, const char* sql, StoreProblem& problem) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    problem = sqliteProblem(db);
    return false;
}

bool passesIntegrityCheck(sqlite3* db, StoreProblem& problem) {
    std::vector<std::string> rows;
    if (!queryTexts(db, "PRAGMA integrity_check", rows, problem)) return false;
    if (rows.size() == 1 && rows[0] == "ok") return true;
    problem = {"integrity check failed: " + (rows.empty() ? std::string("no answer") : rows[0]), true};
    return false;
}

// The schema is exactly our table (and its key index), or the database is
// empty and gets it now. Anything else (other tables, triggers, views, other
// columns or constraints) is not our store.
bool hasValidSchema(sqlite3* db, StoreProblem& problem) {
    std::vector<std::string> entries;
    if (!queryTexts(db, "SELECT type || ' ' || name || ' ' || ifnull(sql, '') FROM sqlite_master ORDER BY type DESC",
                    entries, problem))
        return false;
    if (entries.empty()) return execute(db, kCreateTable, problem);
    const std::vector<std::string> expected = {std::string("table entries ") + kCreateTable,
                                               "index sqlite_autoindex_entries_1 "};
    if (entries == expected) return true;
    problem = {"unexpected schema (not a " + std::string(kTable) + " table alone)", true};
    return false;
}

}  // namespace

Store& Store::instance() {
    auto& slot = instanceSlot();
    if (!slot) {
        // The last sets go out at exit, before the services they are announced
        // to are gone: those exist before the exit handler is registered.
        Files::instance();
        TaskQueue::instance();
        static const bool destroyedAtExit = std::atexit([] { Store::shutDown(); }) == 0;
        (void)destroyedAtExit;
        std::string path = configuredPath().empty() ? defaultPath() : configuredPath();
        slot.reset(new Store(std::move(path), configuredWriting()));
    }
    return *slot;
}

void Store::shutDown() { instanceSlot().reset(); }

void Store::flushInstance() {
    if (auto& slot = instanceSlot()) slot->flush();
}

void Store::setFilePath(const std::string& path) { configuredPath() = path; }

void Store::setWriting(StoreWriting writing) { configuredWriting() = writing; }

void Store::setLockWait(std::chrono::milliseconds wait) { lockWaitMs() = int(wait.count()); }

Store::Store(std::string path, StoreWriting writing)
    : path_(std::move(path)), writing_(adjusted(writing)) {
    {
        std::lock_guard lock(fileMutex_);
        open(false, lockWaitMs());
    }
    loadIfNeeded(true);
    if (writing_.inBackground) writer_ = std::thread([this] { runWriter(); });
    finisherId_ = addPendingWriteFinisher([this] { flush(); });
}

Store::~Store() {
    removePendingWriteFinisher(finisherId_);
    if (writer_.joinable()) {
        {
            std::lock_guard lock(pendingMutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        writer_.join();
    }
    // Every set is settled now; nobody waits on a store that is gone.
    settle(std::numeric_limits<std::uint64_t>::max());
    std::lock_guard lock(fileMutex_);
    closeDatabase();
}

// Only a file shown to be corrupt is moved aside. Any other trouble keeps the
// file as it is: values set meanwhile are kept in memory, and every later set
// and read tries the file again.
bool Store::open(bool quiet, int busyTimeoutMs) {
    StoreProblem problem;
    if (openExisting(problem, busyTimeoutMs)) return true;
    closeDatabase();
    std::string why = oneLine(problem.message);
    if (!problem.corrupt || !isRegularFile(path_)) {
        if (!quiet)
            logError("store " + path_ + " cannot be used now (" + why +
                     "); values are kept in memory and the file is tried again on the next change");
        return false;
    }
    std::string aside = moveAside(path_);
    if (aside.empty()) {
        logError("store " + path_ + " is unusable (" + why + ") and cannot be moved aside; values are kept in memory");
        return false;
    }
    if (openExisting(problem, busyTimeoutMs)) {
        logError("store " + path_ + " is unusable (" + why + "); moved it to " + aside + " and started a fresh store");
        return true;
    }
    logError("store " + path_ + " is unusable (" + why + "); moved it to " + aside +
             " but a fresh store cannot be created (" + oneLine(problem.message) + "); values are kept in memory");
    closeDatabase();
    return false;
}

// synchronous=FULL: a commit is on disk before the writer takes the next one.
bool Store::openExisting(StoreProblem& problem, int busyTimeoutMs) {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        problem = db_ ? sqliteProblem(db_) : StoreProblem{"out of memory", false};
        return false;
    }
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    const char* journal = writing_.journal == StoreWriting::Journal::WriteAhead ? "PRAGMA journal_mode=WAL"
                                                                                : "PRAGMA journal_mode=DELETE";
    // The journal changes only once the file is known to be ours: a file
    // moved aside keeps every byte it had.
    if (!execute(db_, "PRAGMA synchronous=FULL; PRAGMA trusted_schema=OFF", problem) ||
        !passesIntegrityCheck(db_, problem) || !hasValidSchema(db_, problem) || !execute(db_, journal, problem))
        return false;
    const char* upsertSql = "INSERT OR REPLACE INTO entries (key, type, value) VALUES (?1, ?2, ?3)";
    if (sqlite3_prepare_v2(db_, upsertSql, -1, &upsert_, nullptr) != SQLITE_OK) {
        problem = sqliteProblem(db_);
        return false;
    }
    sqlite3_busy_timeout(db_, lockWaitMs());
    return true;
}

void Store::closeDatabase() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Rows whose value does not fit their type are left out: they answer the default.
bool Store::readAll(Values& out) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM entries", -1, &stmt, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        if (!key || !type) continue;
        int column = sqlite3_column_type(stmt, 2);
        std::string_view stored(type);
        if (stored == kString && column == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            out[key] = {kString, 0, std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)))};
        } else if (stored == kBool && column == SQLITE_INTEGER) {
            out[key] = {kBool, sqlite3_column_int64(stmt, 2) != 0, {}};
        } else if (stored == kInteger && column == SQLITE_INTEGER) {
            sqlite3_int64 number = sqlite3_column_int64(stmt, 2);
            if (number >= INT_MIN && number <= INT_MAX) out[key] = {kInteger, number, {}};
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// A file out of reach at launch is tried again by every read until it can be
// read, without waiting for a lock (the game thread asks) and without waiting
// for a commit the writer is making.
void Store::loadIfNeeded(bool quiet) {
    if (loaded_) return;
    std::unique_lock lock(fileMutex_, std::try_to_lock);
    if (!lock.owns_lock()) return;
    if (!upsert_ && !open(quiet, 0)) return;
    Values fromFile;
    if (!readAll(fromFile)) return;
    // Values set this session are newer than the file's.
    for (auto& [key, value] : values_) fromFile.insert_or_assign(key, std::move(value));
    values_ = std::move(fromFile);
    loaded_ = true;
}

const Store::Value* Store::find(std::string_view key) {
    loadIfNeeded(true);
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void Store::write(std::string_view key, Value value) {
    values_.insert_or_assign(std::string(key), value);
    {
        std::lock_guard lock(pendingMutex_);
        pending_.insert_or_assign(std::string(key), std::move(value));
        ++setsMade_;
    }
    if (writing_.inBackground)
        wake_.notify_one();
    else
        commitPending();
}

void Store::flush() { commitOfSetsSoFar().wait(); }

StoreCommit Store::commitOfSetsSoFar() {
    std::lock_guard lock(pendingMutex_);
    return {progress_, setsMade_};
}

void StoreCommit::wait() const {
    if (!progress_) return;
    std::unique_lock lock(progress_->mutex);
    progress_->changed.wait(lock, [this] { return progress_->settled >= sets_; });
}

void Store::settle(std::uint64_t sets) {
    {
        std::lock_guard lock(progress_->mutex);
        progress_->settled = std::max(progress_->settled, sets);
    }
    progress_->changed.notify_all();
}

void Store::runWriter() {
    std::unique_lock lock(pendingMutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || setsSettled_ < setsMade_; });
        if (setsSettled_ < setsMade_) {
            lock.unlock();
            commitPending();
            lock.lock();
        }
        if (stopping_ && setsSettled_ >= setsMade_) break;
    }
}

// Takes every pending set at once; a batch that fails goes back to the
// pending sets, under any newer value set meanwhile, for the next set's commit.
void Store::commitPending() {
    Values batch;
    std::uint64_t made;
    {
        std::lock_guard lock(pendingMutex_);
        batch.swap(pending_);
        made = setsMade_;
    }
    bool committed = false;
    {
        std::lock_guard lock(fileMutex_);
        // A file out of reach since launch was said so then; a retry stays quiet.
        if (upsert_ || open(true, lockWaitMs())) {
            committed = commit(batch);
            // One line for a spell of failed saves, not one per set.
            if (!committed && !saveFailing_)
                logError("store " + path_ + ": saving failed (" + oneLine(sqlite3_errmsg(db_)) +
                         "); values are kept in memory and saved with the next change that succeeds");
            saveFailing_ = !committed;
        }
    }
    if (committed) announceWrite(path_, writing_.inBackground);
    {
        std::lock_guard lock(pendingMutex_);
        if (!committed) {
            for (auto& [key, value] : pending_) batch.insert_or_assign(key, std::move(value));
            pending_ = std::move(batch);
        }
        setsSettled_ = made;
    }
    settle(made);
}

bool Store::commit(const Values& batch) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    for (const auto& [key, value] : batch) {
        if (!save(key, value)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool Store::save(const std::string& key, const Value& value) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, value.type, -1, SQLITE_STATIC);
    if (value.type == kString)
        sqlite3_bind_text(upsert_, 3, value.text.data(), static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_int64(upsert_, 3, value.number);
    bool saved = sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
    return saved;
}

bool Store::getBool(std::string_view key, bool def) {
    const Value* value = find(key);
    return value && value->type == kBool ? value->number != 0 : def;
}

void Store::setBool(std::string_view key, bool value) { write(key, {kBool, value ? 1 : 0, {}}); }

int Store::getInt(std::string_view key, int def) {
    const Value* value = find(key);
    return value && value->type == kInteger ? static_cast<int>(value->number) : def;
}

void Store::setInt(std::string_view key, int value) { write(key, {kInteger, value, {}}); }

std::string Store::getString(std::string_view key, const std::string& def) {
    const Value* value = find(key);
    return value && value->type == kString ? value->text : def;
}

void Store::setString(std::string_view key, const std::string& value) { write(key, {kString, 0, value}); }

}  // namespace engine
