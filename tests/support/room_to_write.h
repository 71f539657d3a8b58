#pragma once
// Runs a piece of a test in a child process whose writes stop after a given
// number of bytes per file, as on a nearly full disk.

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The child may write only `bytes` bytes to any file; its exit status is what
// `body` returns, or 100 plus the signal that ended it.
inline int withRoomFor(rlim_t bytes, const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}
