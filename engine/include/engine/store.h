// The persistent key-value store: bool, integer and string values kept in one
// SQLite file, each set durable by the time it returns.
#pragma once

#include <functional>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Store {
public:
    static Store* instance();
    static void destroyInstance();
    // Takes effect at the next instance() that creates the store. Default:
    // the writable folder + "store.sqlite".
    static void setFilePath(const std::string& path);

    // A missing key, or one stored with another type, answers the default.
    bool getBool(const char* key, bool def = false);
    void setBool(const char* key, bool value);
    int getInt(const char* key, int def = 0);
    void setInt(const char* key, int value);
    std::string getString(const char* key, const std::string& def = "");
    void setString(const char* key, const std::string& value);

    const std::string& filePath() const { return path_; }

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

private:
    explicit Store(std::string path);
    void open();
    bool openExisting(std::string& problem);
    bool createFresh();
    void closeDatabase();
    // The statement positioned on the row of `key` when it holds `type`.
    sqlite3_stmt* findValue(const char* key, const char* type);
    void write(const char* key, const char* type, const std::function<void(sqlite3_stmt*)>& bindValue);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace engine
