#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>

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
        std::string path = configuredPath().empty() ? defaultPath() : configuredPath();
        slot.reset(new Store(std::move(path)));
    }
    return *slot;
}

void Store::shutDown() { instanceSlot().reset(); }

void Store::setFilePath(const std::string& path) { configuredPath() = path; }

Store::Store(std::string path) : path_(std::move(path)) { open(false); }

Store::~Store() { closeDatabase(); }

// Only a file shown to be corrupt is moved aside. Any other trouble keeps the
// file as it is: values set meanwhile are kept in memory, and every later set
// tries the file again.
bool Store::open(bool quiet) {
    StoreProblem problem;
    if (openExisting(problem)) return true;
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
    if (openExisting(problem)) {
        logError("store " + path_ + " is unusable (" + why + "); moved it to " + aside + " and started a fresh store");
        return true;
    }
    logError("store " + path_ + " is unusable (" + why + "); moved it to " + aside +
             " but a fresh store cannot be created (" + oneLine(problem.message) + "); values are kept in memory");
    closeDatabase();
    return false;
}

// Rollback journal with synchronous=FULL: each set is its own transaction,
// synced to disk before it returns, and the store stays one file at rest.
bool Store::openExisting(StoreProblem& problem) {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        problem = db_ ? sqliteProblem(db_) : StoreProblem{"out of memory", false};
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (!execute(db_, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA trusted_schema=OFF", problem))
        return false;
    if (!passesIntegrityCheck(db_, problem) || !hasValidSchema(db_, problem)) return false;
    const char* selectSql = "SELECT value FROM entries WHERE key = ?1 AND type = ?2";
    const char* upsertSql = "INSERT OR REPLACE INTO entries (key, type, value) VALUES (?1, ?2, ?3)";
    if (sqlite3_prepare_v2(db_, selectSql, -1, &select_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, upsertSql, -1, &upsert_, nullptr) != SQLITE_OK) {
        problem = sqliteProblem(db_);
        return false;
    }
    return true;
}

void Store::closeDatabase() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    select_ = upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

const Store::Value* Store::unsaved(std::string_view key) const {
    auto it = unsaved_.find(key);
    return it == unsaved_.end() ? nullptr : &it->second;
}

sqlite3_stmt* Store::findValue(std::string_view key, const char* type) {
    if (!select_) return nullptr;
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(select_, 2, type, -1, SQLITE_STATIC);
    if (sqlite3_step(select_) == SQLITE_ROW) return select_;
    sqlite3_reset(select_);
    return nullptr;
}

void Store::write(std::string_view key, Value value) {
    unsaved_.insert_or_assign(std::string(key), std::move(value));
    if (!upsert_ && !open(true)) return;
    bool failed = false;
    bool savedAny = false;
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        if (save(it->first, it->second)) {
            it = unsaved_.erase(it);
            savedAny = true;
        } else {
            failed = true;
            ++it;
        }
    }
    if (savedAny) Files::instance().fileWritten(path_);
    // One line for a spell of failed saves, not one per set.
    if (failed && !saveFailing_)
        logError("store " + path_ + ": saving failed (" + oneLine(sqlite3_errmsg(db_)) +
                 "); values are kept in memory and saved with the next change that succeeds");
    saveFailing_ = failed;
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
    if (const Value* value = unsaved(key)) return value->type == kBool ? value->number != 0 : def;
    sqlite3_stmt* row = findValue(key, kBool);
    if (!row) return def;
    bool value = def;
    if (sqlite3_column_type(row, 0) == SQLITE_INTEGER) value = sqlite3_column_int64(row, 0) != 0;
    sqlite3_reset(row);
    return value;
}

void Store::setBool(std::string_view key, bool value) { write(key, {kBool, value ? 1 : 0, {}}); }

int Store::getInt(std::string_view key, int def) {
    if (const Value* value = unsaved(key)) return value->type == kInteger ? static_cast<int>(value->number) : def;
    sqlite3_stmt* row = findValue(key, kInteger);
    if (!row) return def;
    int value = def;
    if (sqlite3_column_type(row, 0) == SQLITE_INTEGER) {
        sqlite3_int64 stored = sqlite3_column_int64(row, 0);
        if (stored >= INT_MIN && stored <= INT_MAX) value = static_cast<int>(stored);
    }
    sqlite3_reset(row);
    return value;
}

void Store::setInt(std::string_view key, int value) { write(key, {kInteger, value, {}}); }

std::string Store::getString(std::string_view key, const std::string& def) {
    if (const Value* value = unsaved(key)) return value->type == kString ? value->text : def;
    sqlite3_stmt* row = findValue(key, kString);
    if (!row) return def;
    std::string value = def;
    if (sqlite3_column_type(row, 0) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        value.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    }
    sqlite3_reset(row);
    return value;
}

void Store::setString(std::string_view key, const std::string& value) { write(key, {kString, 0, value}); }

}  // namespace engine
