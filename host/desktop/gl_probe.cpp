/*
 * Finds the display's GL driver by making a real context, either in this process or in a child.
 * The parent starts this same program with a probe option, and the child prints its libraries and
 * then the renderer's name. The parent reads both pipes under one deadline, reaps the child and
 * turns its output and exit status into a GlDriver. The printed format is thus shared by
 * runGlProbe and probeGlDriverApart and must change in both together.
 */
#include "gl_probe.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <set>
#include <sstream>
#include <string_view>

// POSIX leaves this declaration to the program.
extern char** environ;

namespace host {
namespace {

constexpr const char* kNoAnswer = "the GL probe gave no answer";
constexpr std::string_view kLibraryLine = "library ";

// The paths of the shared objects loaded in this process.
std::set<std::string> loadedLibraries() {
    std::set<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program is listed with an empty name and is skipped. The set comes in
            // through the void pointer because a C callback cannot capture.
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
            return 0;
        },
        &paths);
    return paths;
}

// Reads both of the child's outputs to their ends, for at most `timeoutMs`
// in all; false on a timeout.
bool readBoth(int outFd, std::string& out, int errFd, std::string& err, int timeoutMs) {
    // Both pipes are polled together: reading one to its end first could leave the child blocked
    // on the other once that was full. The deadline is fixed here, so output that trickles in does
    // not extend it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* texts[2] = {&out, &err};
    char buffer[512];
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        int polled = poll(fds, 2, int(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return false;
        for (int i = 0; i < 2; ++i) {
            // Any event counts, not just POLLIN: a hang-up must lead to the read that returns 0
            // and retires the descriptor.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) fds[i].fd = -1;  // poll skips negative descriptors
            else texts[i]->append(buffer, size_t(got));
        }
    }
    return true;
}

// The probe's "library PATH" lines.
std::vector<std::string> libraryLines(const std::string& text) {
    std::vector<std::string> paths;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(kLibraryLine)) paths.push_back(line.substr(kLibraryLine.size()));
    return paths;
}

// A driver may print warnings before the probe's own last word.
std::string lastLine(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // Trailing newlines are gone by now, so "warning\nname\n" gives "name"; text of newlines alone
    // gives "".
    return text.substr(text.rfind('\n') + 1);  // from the start when there is one line
}

}  // namespace

GlDriver probeGlDriverHere() {
    GlDriver driver;
    // Taken before the window exists, because making a GL window already loads libraries. What was
    // loaded earlier is not reported, so a second probe in the same process can find a driver and
    // list no libraries.
    const std::set<std::string> before = loadedLibraries();
    SDL_Window* probe = SDL_CreateWindow("gl probe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) {
        driver.problem = SDL_GetError();
        return driver;
    }
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const GLubyte*(APIENTRY*)(GLenum);
        // Looked up through SDL, so the program need not link to GL. The new context is current at
        // this point, as glGetString requires.
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
        if (name && *name) {
            driver.found = true;
            // Copied while the context lives, since the string belongs to GL.
            driver.name = reinterpret_cast<const char*>(name);
            for (const std::string& path : loadedLibraries())
                if (!before.count(path)) driver.libraries.push_back(path);
        } else {
            driver.problem = "the GL context names no renderer";
        }
        SDL_GL_DeleteContext(context);
    } else {
        driver.problem = SDL_GetError();
    }
    SDL_DestroyWindow(probe);
    return driver;
}

int runGlProbe() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "no video: " << SDL_GetError() << '\n';
        return 1;
    }
    GlDriver driver = probeGlDriverHere();
    SDL_Quit();
    if (!driver.found) {
        std::cerr << driver.problem << '\n';
        return 1;
    }
    // Libraries go first and the name last, because the parent takes the last line as the name.
    // Anything a driver printed earlier is then harmless.
    for (const std::string& path : driver.libraries) std::cout << kLibraryLine << path << '\n';
    std::cout << driver.name << '\n';
    return 0;
}

GlDriver probeGlDriverApart(int timeoutMs) {
    GlDriver driver;
    int answer[2], complaint[2];
    // Close-on-exec keeps the pipes' own descriptors out of the child; the copies made by dup2
    // below do not carry the flag and survive as its stdout and stderr.
    if (pipe2(answer, O_CLOEXEC) != 0) {
        driver.problem = std::string("cannot start the GL probe: ") + std::strerror(errno);
        return driver;
    }
    if (pipe2(complaint, O_CLOEXEC) != 0) {
        driver.problem = std::string("cannot start the GL probe: ") + std::strerror(errno);
        close(answer[0]);
        close(answer[1]);
        return driver;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, answer[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, complaint[1], STDERR_FILENO);
    // The kernel's link to the running program works whatever the working directory or the name it
    // was started by. These are arrays because argv takes non-const pointers.
    char self[] = "/proc/self/exe";
    char option[] = "--gl-probe";
    char* argv[] = {self, option, nullptr};
    pid_t child = -1;
    int spawned = posix_spawn(&child, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends before reading; while they are open the pipes never
    // report an end and readBoth would run into its timeout.
    close(answer[1]);
    close(complaint[1]);
    if (spawned != 0) {
        // posix_spawn returns the error number itself, so errno is not consulted.
        driver.problem = std::string("cannot start the GL probe: ") + std::strerror(spawned);
        close(answer[0]);
        close(complaint[0]);
        return driver;
    }
    std::string out, err;
    bool answered = readBoth(answer[0], out, complaint[0], err, timeoutMs);
    close(answer[0]);
    close(complaint[0]);
    // Must come before the wait, which would otherwise block for as long as a stuck child lives.
    if (!answered) kill(child, SIGKILL);
    int status = 0;
    // Reaps the child on every path, so no zombie remains; a signal that interrupts the wait only
    // restarts it.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested first, because the kill above would otherwise be reported as a crash of the probe.
    if (!answered) {
        driver.problem = "the GL probe did not answer within " + std::to_string(timeoutMs) + " ms";
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !lastLine(out).empty()) {
        driver.found = true;
        driver.name = lastLine(out);
        driver.libraries = libraryLines(out);
    } else if (WIFSIGNALED(status)) {
        driver.problem = std::string("the GL probe was killed by signal ") + strsignal(WTERMSIG(status));
    } else {
        // The child's last stderr line is its own problem text; the fixed message stands in when
        // it wrote nothing.
        driver.problem = lastLine(err).empty() ? kNoAnswer : lastLine(err);
    }
    return driver;
}

bool isSoftwareRasterizer(const std::string& rendererName) {
    std::string name = rendererName;
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char may hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // Mesa's llvmpipe and softpipe (also under zink on lavapipe), its old
    // swrast ("Software Rasterizer"), Google's SwiftShader, and the driver
    // Windows gives a machine without a GPU (seen through WSL's d3d12).
    // A GPU driver may mention LLVM (AMD's do), so that word says nothing.
    static constexpr std::array<const char*, 6> kMarks = {"llvmpipe", "softpipe", "software rasterizer",
                                                          "swiftshader", "basic render driver", "swrast"};
    // A mark may stand anywhere in the name: "Google SwiftShader" is lowered and matches
    // "swiftshader". An empty name matches nothing and counts as hardware.
    return std::any_of(kMarks.begin(), kMarks.end(),
                       [&](const char* mark) { return name.find(mark) != std::string::npos; });
}

}  // namespace host
