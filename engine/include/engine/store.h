// The persistent key-value store: bool, integer and string values kept in one
// SQLite file, each set durable by the time it returns.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Why the file could not be used, and whether that shows it is corrupt.
struct StoreProblem {
    std::string message;
    bool corrupt = false;
};

// A file that cannot be used for the moment (locked, a full disk, an I/O
// error) is kept: values set meanwhile live in memory and are saved with the
// next set that reaches the file. Only a file shown to be corrupt is moved
// aside as "<name>.corrupt-<time>" for a fresh one.
class Store {
public:
    static Store& instance();
    // Closes the file; the next instance() opens it again.
    static void shutDown();
    // Takes effect at the next instance() that creates the store. Default:
    // the writable folder + "store.sqlite".
    static void setFilePath(const std::string& path);

    // A missing key, or one stored with another type, answers the default.
    bool getBool(std::string_view key, bool def = false);
    void setBool(std::string_view key, bool value);
    int getInt(std::string_view key, int def = 0);
    void setInt(std::string_view key, int value);
    std::string getString(std::string_view key, const std::string& def = "");
    void setString(std::string_view key, const std::string& value);

    const std::string& filePath() const { return path_; }

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

private:
    struct Value {
        const char* type;
        std::int64_t number;
        std::string text;
    };

    explicit Store(std::string path);
    // False when the file cannot be used; `quiet` skips the log line of a
    // file that is only out of reach (a retry).
    bool open(bool quiet);
    bool openExisting(StoreProblem& problem);
    void closeDatabase();
    // The statement positioned on the row of `key` when it holds `type`.
    sqlite3_stmt* findValue(std::string_view key, const char* type);
    const Value* unsaved(std::string_view key) const;
    void write(std::string_view key, Value value);
    bool save(const std::string& key, const Value& value);

    std::string path_;
    // Set but not yet in the file; answers reads before the file does.
    std::map<std::string, Value, std::less<>> unsaved_;
    bool saveFailing_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace engine
