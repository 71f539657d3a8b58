// The game is killed at random moments while it takes photo after photo
// (photo_writer). After each kill the data folder must hold every photo whose
// show completed, whole; no photo at a number the count has not handed out
// (the next show would overwrite it); a store that opens, with a count that
// never goes down; and, once the next start has tidied up, no temporary file.
//
// ZEVRALI_PHOTO_KILLS sets the number of kills (a dozen by default; the long
// runs are done by hand), ZEVRALI_PHOTO_KILL_SEED the seed of their moments,
// so that long runs side by side kill at different moments.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/store.h"
#include "temporary_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKillsPerFolder = 25;

int killCount() {
    const char* text = std::getenv("ZEVRALI_PHOTO_KILLS");
    return text ? std::max(1, std::atoi(text)) : 12;
}

unsigned killSeed() {
    const char* text = std::getenv("ZEVRALI_PHOTO_KILL_SEED");
    return text ? unsigned(std::strtoul(text, nullptr, 10)) : 20261225;
}

struct Round {
    std::optional<int> lastCompleted;
    std::vector<int> completed;
    bool endedByItself = false;
    int status = 0;
};

// Starts the writer on `dir`, kills it `afterMs` after start (or after its
// first completed photo plus `afterMs` when `afterAPhoto`).
Round writeUntilKilled(const fs::path& dir, int afterMs, bool afterAPhoto) {
    int fds[2];
    Round round;
    if (::pipe(fds) != 0) return round;
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(PHOTO_WRITER, PHOTO_WRITER, ZEVRALI_SOURCE_DIR, (dir.string() + "/").c_str(), static_cast<char*>(nullptr));
        _exit(120);
    }
    ::close(fds[1]);
    auto read = [&](int timeoutMs) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return true;
        int number;
        ssize_t got = ::read(fds[0], &number, sizeof number);
        if (got <= 0) return false;
        if (got == static_cast<ssize_t>(sizeof number)) {
            round.lastCompleted = number;
            round.completed.push_back(number);
        }
        return true;
    };
    bool open = true;
    if (afterAPhoto)
        for (int tries = 0; open && !round.lastCompleted && tries < 600; ++tries) open = read(100);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(afterMs);
    while (open && std::chrono::steady_clock::now() < deadline) open = read(5);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Anything but our kill (an exit, a crash) ended it by itself.
    round.endedByItself = !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    round.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Reports already in the pipe were sent before the kill.
    while (read(200)) {
    }
    ::close(fds[0]);
    return round;
}

// "" when `file` is a whole photo of the writer's frame, else what it is.
std::string photoProblem(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return "missing";
    SDL_Surface* picture = IMG_Load(file.c_str());
    std::string problem;
    if (!picture)
        problem = "unreadable (" + std::to_string(fs::file_size(file, ec)) + " bytes): " + IMG_GetError();
    else if (picture->w != 284 || picture->h != 160)
        problem = std::to_string(picture->w) + "x" + std::to_string(picture->h);
    SDL_FreeSurface(picture);
    return problem;
}

class PhotoKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    }
    void TearDown() override {
        engine::Store::shutDown();
        engine::Store::setFilePath("");
        engine::setLogSink(nullptr);
    }

    // What the folder must hold after a kill; the count the store holds.
    // `completed`: every photo whose show completed in this folder so far (a
    // show killed before its photo was written leaves its number unused).
    int checkFolder(const fs::path& dir, const Round& round, const std::set<int>& completed, int countBefore) {
        const std::string what = "after a kill in " + dir.string();
        engine::Store::setFilePath((dir / "store.sqlite").string());
        int count = engine::Store::instance().getInt("imageNum", 0);
        engine::Store::shutDown();
        EXPECT_GE(count, countBefore) << "the photo count went down " << what;
        if (round.lastCompleted) {
            EXPECT_GT(count, *round.lastCompleted) << what;
        }
        for (int n : completed)
            EXPECT_EQ(photoProblem(dir / ("screen" + std::to_string(n) + ".png")), "") << "photo " << n << " " << what;
        // The start-up's tidying, as the next launch runs it.
        engine::removeUnfinishedWrites(dir.string() + "/");
        static const std::regex expected(R"(screen(0|[1-9][0-9]*)\.png|store\.sqlite(-wal|-shm|-journal)?)");
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename();
            EXPECT_TRUE(std::regex_match(name, expected)) << "left behind: " << name << " " << what;
            std::smatch number;
            if (!std::regex_match(name, number, std::regex(R"(screen([0-9]+)\.png)"))) continue;
            EXPECT_LT(std::stol(number[1]), count) << name << " lies beyond the count and would be overwritten " << what;
            EXPECT_EQ(photoProblem(entry.path()), "") << name << " " << what;
        }
        return count;
    }

    TemporaryFolder folder_{"photo-kill"};
    const fs::path root_ = folder_.path();
};

TEST_F(PhotoKillTest, NoPhotoIsLostCorruptOrLeftHalfWritten) {
    std::mt19937 random(killSeed());
    int checked = 0;
    int count = 0;
    std::set<int> completed;
    fs::path dir;
    for (int kill = 0; kill < killCount(); ++kill) {
        if (kill % kKillsPerFolder == 0) {
            dir = root_ / std::to_string(kill / kKillsPerFolder);
            fs::create_directories(dir);
            count = 0;
            completed.clear();
        }
        // Half the kills land anywhere in a run (start-up included), half
        // while photos are being taken.
        bool afterAPhoto = kill % 2 == 1;
        int afterMs = std::uniform_int_distribution<int>(0, afterAPhoto ? 400 : 2500)(random);
        Round round = writeUntilKilled(dir, afterMs, afterAPhoto);
        ASSERT_FALSE(round.endedByItself) << "the writer stopped with status " << round.status
                                          << " (3 launch, 4 no show button, 5 no replay, 6 pipe, 7 no activity 3, "
                                          << "over 128 a signal)";
        completed.insert(round.completed.begin(), round.completed.end());
        count = checkFolder(dir, round, completed, count);
        ++checked;
        if (HasFailure()) {
            std::string listing;
            for (const auto& entry : fs::directory_iterator(dir)) listing += entry.path().filename().string() + " ";
            ADD_FAILURE() << "round " << kill << " killed after " << afterMs << " ms"
                          << (afterAPhoto ? " past a photo" : "") << "; the folder holds " << listing;
            break;
        }
    }
    std::printf("photo kills: %d checked, %s\n", checked, HasFailure() ? "the last one failed" : "all sound");
}

}  // namespace
