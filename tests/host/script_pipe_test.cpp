// `zevrali --script -` plays each line as it arrives on a pipe: a tool can
// wait for what one command did before it writes the next.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "temporary_folder.h"

namespace fs = std::filesystem;

namespace {

class PipedScript : public ::testing::Test {
protected:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        child_ = ::fork();
        ASSERT_GE(child_, 0);
        // The child keeps only its standard input. Its copy of the write end must be closed too,
        // or it would never see the end of the input.
        if (child_ == 0) {
            ::dup2(fds[0], STDIN_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            // The scripts dump to relative names, which must land in the folder that appears()
            // watches. Status 120 means this step failed, 121 that the program could not be
            // started.
            if (::chdir(work_.c_str()) != 0) _exit(120);
            const std::string data = (work_ / "data").string();
            ::execl(ZEVRALI_EXE, ZEVRALI_EXE, "--headless", "--mute", "--script", "-", "--data-dir", data.c_str(),
                    "--assets", ZEVRALI_SOURCE_DIR, static_cast<char*>(nullptr));
            _exit(121);
        }
        ::close(fds[0]);
        input_ = fds[1];
    }

    void TearDown() override {
        if (input_ >= 0) ::close(input_);
        // A child already reaped by hasExited() must not be signalled: its process number may
        // belong to another process by then.
        if (child_ > 0 && !exited_) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
    }

    void send(const std::string& lines) {
        ASSERT_EQ(::write(input_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }

    // Polls for `name` in the run's folder for up to a minute (a loaded
    // machine under the sanitizers); no timing is measured.
    bool appears(const std::string& name) {
        for (int i = 0; i < 600; ++i) {
            if (fs::exists(work_ / name)) return true;
            // Looks once more, since the file may have been written between the check above and
            // the exit.
            if (hasExited()) return fs::exists(work_ / name);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    bool hasExited() {
        if (exited_) return true;
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child runs. It can reap the child only once,
        // so the status is kept for later calls.
        if (::waitpid(child_, &status, WNOHANG) != child_) return false;
        exited_ = true;
        status_ = status;
        return true;
    }

    // The exit status, waiting up to a minute; -1 when it did not end.
    int exitStatus() {
        for (int i = 0; i < 600 && !hasExited(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // A child ended by a signal also gives -1, as it has no exit status.
        if (!exited_ || !WIFEXITED(status_)) return -1;
        return WEXITSTATUS(status_);
    }

    TemporaryFolder folder_{"pipe"};
    const fs::path work_ = folder_.path();
    pid_t child_ = -1;
    int input_ = -1;
    bool exited_ = false;
    int status_ = 0;
};

TEST_F(PipedScript, PlaysEachLineBeforeTheNextArrives) {
    send("wait 6.1\nexpect scene HelloWorld\ndump menu.txt\n");
    ASSERT_TRUE(appears("menu.txt")) << "the first lines were not played while the pipe stayed open";
    EXPECT_FALSE(hasExited());
    send("tap play\nexpect scene Select\ndump select.txt\n");
    ASSERT_TRUE(appears("select.txt"));
    ::close(input_);
    // Keeps TearDown from closing the same descriptor again.
    input_ = -1;
    EXPECT_EQ(exitStatus(), 0) << "the end of the input ends the script";
}

TEST_F(PipedScript, AFailedLineEndsTheRunWithoutWaitingForTheEndOfInput) {
    // The pipe stays open, so only the failed line can end the run.
    send("expect scene Select\n");
    EXPECT_EQ(exitStatus(), 1);
}

TEST_F(PipedScript, ATermSignalEndsARunWaitingForItsNextLine) {
    send("frames 1\ndump first.txt\n");
    // Once the file is there the program is running and has played its lines.
    ASSERT_TRUE(appears("first.txt"));
    ::kill(child_, SIGTERM);
    // 128 + 15 = 143 has to be a real exit status: a process killed outright by the signal would
    // give -1 here, so the program must handle the signal and exit itself.
    EXPECT_EQ(exitStatus(), 128 + SIGTERM);
}

}  // namespace
