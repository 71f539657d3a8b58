// A writer process is killed at random moments while it sets keys; the store
// it leaves behind must open cleanly, hold every set that a flush had
// committed, and hold the sets in the order they were made: the values after
// one set and none of the later ones.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base.h"
#include "engine/store.h"
#include "temporary_folder.h"

namespace fs = std::filesystem;
using engine::Store;

namespace {

constexpr int kRounds = 40;
constexpr int kRoundsPerFolder = 10;
constexpr int kKeysPerRound = 1000000;
constexpr int kStoreComplained = 3;
constexpr int kPipeFailed = 4;
constexpr int kRanOut = 5;
// Most sets are left to the background writer; every few a flush commits them.
constexpr int kFlushEvery = 16;

std::string keyName(int i) { return 'k' + std::to_string(i); }
bool boolValue(int i) { return i % 2 == 1; }
std::string stringValue(int i) { return "value " + std::to_string(i); }

// Keys cycle through the three types so every kind of write is interrupted.
void setKey(Store& store, int i) {
    std::string key = keyName(i);
    switch (i % 3) {
        case 0: store.setBool(key, boolValue(i)); break;
        case 1: store.setInt(key, i); break;
        default: store.setString(key, stringValue(i)); break;
    }
}

// Reads with a default no set could have written, so a lost key shows.
bool holdsKey(Store& store, int i) {
    std::string key = keyName(i);
    switch (i % 3) {
        case 0: return store.getBool(key, !boolValue(i)) == boolValue(i);
        case 1: return store.getInt(key, -1) == i;
        default: return store.getString(key, "<missing>") == stringValue(i);
    }
}

// The child: sets keys from `first` on, each followed by the counter, and
// reports i once a flush after its sets has returned. Never returns; the
// parent kills it.
[[noreturn]] void runWriter(const std::string& path, int first, int reportFd) {
    engine::setLogSink([](engine::LogLevel level, const std::string&, const std::string&) {
        if (level == engine::LogLevel::Error) _exit(kStoreComplained);
    });
    Store::setFilePath(path);
    Store* store = &Store::instance();
    for (int i = first; i < first + kKeysPerRound; ++i) {
        setKey(*store, i);
        store->setInt("counter", i);
        if (i % kFlushEvery != 0) continue;
        store->flush();
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(kPipeFailed);
    }
    _exit(kRanOut);
}

// Collects the child's reports; false once the pipe is closed.
bool readReports(int fd, int timeoutMs, std::optional<int>& last) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return true;
    int value;
    ssize_t got = read(fd, &value, sizeof value);
    if (got <= 0) return false;
    if (got == static_cast<ssize_t>(sizeof value)) last = value;
    return true;
}

class StoreCrashTest : public testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& text) {
            logLines_.push_back(tag + ": " + text);
        });
    }
    void TearDown() override {
        Store::shutDown();
        Store::setFilePath("");
        engine::setLogSink(nullptr);
    }

    struct Kill {
        int afterMs;
        bool rightAfterReport;  // wait for the next report past afterMs, then kill at once
    };

    // Runs one writer from `first` until killed; the last i it reported.
    std::optional<int> writeUntilKilled(const std::string& path, int first, Kill kill) {
        int fds[2];
        if (pipe(fds) != 0) {
            ADD_FAILURE() << "pipe failed";
            return std::nullopt;
        }
        pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            runWriter(path, first, fds[1]);
        }
        close(fds[1]);
        std::optional<int> last;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kill.afterMs);
        bool open = true;
        while (open && std::chrono::steady_clock::now() < deadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            open = readReports(fds[0], std::max<int>(0, static_cast<int>(left.count())), last);
        }
        if (open && kill.rightAfterReport) {
            std::optional<int> before = last;
            for (int tries = 0; open && last == before && tries < 50; ++tries) open = readReports(fds[0], 100, last);
        }
        killChild(child);
        // Reports already in the pipe were sent before the kill.
        while (readReports(fds[0], 1000, last)) {}
        close(fds[0]);
        return last;
    }

    void killChild(pid_t child) {
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status))
            ADD_FAILURE() << "the writer stopped by itself with status " << WEXITSTATUS(status)
                          << " (3: the store logged an error, 4: pipe, 5: ran out of keys)";
    }

    std::vector<fs::path> asideFiles(const std::string& dir) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
        return found;
    }

    TemporaryFolder folder_{"store-crash"};
    const std::string root_ = folder_.string();
    std::vector<std::string> logLines_;
};

TEST_F(StoreCrashTest, KilledWriterKeepsEveryFlushedSetAndTheOrderOfSets) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the writer runs in a forked process, which WebAssembly has not";
#endif
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(1, 30);

    std::string dir;
    std::string path;
    // Ranges [first, counter] of keys found in the current folder's store.
    std::vector<std::pair<int, int>> found;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round % kRoundsPerFolder == 0) {
            // A fresh folder now and then, so kills also land while the store is created.
            dir = root_ + "/" + std::to_string(round);
            fs::create_directories(dir);
            path = dir + "/store.sqlite";
            found.clear();
        }
        const int first = round * kKeysPerRound;
        const Kill kill{delayMs(random), round % 2 == 1};
        Store::shutDown();
        std::optional<int> flushed = writeUntilKilled(path, first, kill);

        logLines_.clear();
        Store::setFilePath(path);
        Store& store = Store::instance();
        EXPECT_TRUE(logLines_.empty()) << "opening after the kill logged: " << logLines_.front();
        EXPECT_TRUE(asideFiles(dir).empty()) << "the store was moved aside";

        for (auto [from, to] : found)
            for (int i = from; i <= to; ++i) ASSERT_TRUE(holdsKey(store, i)) << "lost " << keyName(i) << " of a round before";

        const int counter = store.getInt("counter", -1);
        if (flushed) {
            EXPECT_GE(counter, *flushed) << "a flushed set was lost";
        }
        if (counter >= first) {
            // Every set up to the counter; of the later ones at most the key set just before the next counter.
            for (int i = first; i <= counter; ++i)
                ASSERT_TRUE(holdsKey(store, i)) << "lost " << keyName(i) << ", set before counter " << counter;
            for (int i = counter + 2; i <= counter + kFlushEvery; ++i)
                ASSERT_FALSE(holdsKey(store, i)) << keyName(i) << " is in the file but counter " << counter << " is not past it";
            found.emplace_back(first, counter);
        }
        EXPECT_TRUE(logLines_.empty()) << "reading after the kill logged: " << logLines_.front();
        if (HasFatalFailure()) return;
    }
    Store::shutDown();
}

}  // namespace
