// The persistent key-value store: bool, integer and string values kept in one
// SQLite file, each set durable by the time it returns.
#pragma once

#include <functional>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();
    static void destroyInstance();
    // Takes effect at the next getInstance() that creates the store. Default:
    // the writable folder + "UserDefault.sqlite".
    static void setFilePath(const std::string& path);

    // A missing key, or one stored with another type, answers the default.
    bool getBoolForKey(const char* key, bool def = false);
    void setBoolForKey(const char* key, bool value);
    int getIntegerForKey(const char* key, int def = 0);
    void setIntegerForKey(const char* key, int value);
    std::string getStringForKey(const char* key, const std::string& def = "");
    void setStringForKey(const char* key, const std::string& value);

    const std::string& filePath() const { return path_; }

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    explicit UserDefault(std::string path);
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
