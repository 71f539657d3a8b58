#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/files.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr char kTemporaryMark[] = ".tmp-";

std::string temporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process that named `fileName` as its temporary file, when it is one:
// "NAME.tmp-PID-COUNT".
std::optional<long> writerOf(const std::string& fileName) {
    size_t mark = fileName.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) return std::nullopt;
    std::string rest = fileName.substr(mark + sizeof kTemporaryMark - 1);
    size_t dash = rest.find('-');
    if (dash == std::string::npos || dash > 9 || !allDigits(rest.substr(0, dash)) || !allDigits(rest.substr(dash + 1)))
        return std::nullopt;
    return std::stol(rest.substr(0, dash));
}

// This process has written nothing yet when it tidies up, so its own id
// names a file left by an earlier process that had the same id.
bool writerIsGone(long pid) { return pid == ::getpid() || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH); }

void syncFolderOf(const std::string& path) {
    std::string folder = fs::path(path).parent_path().string();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Only a regular file, or nothing, may be replaced: never a device node, a
// folder, or a link whose target lies who knows where.
bool mayReplace(const std::string& path, std::string& error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        error = std::strerror(errno);
        return false;
    }
    if (S_ISREG(info.st_mode)) return true;
    error = "it exists and is not a regular file";
    return false;
}

// A new file holding exactly `bytes`, or false with the reason; every short
// write and failed close is seen.
bool writeNewFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing more could be written";
            ::close(fd);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // On the disk before it is renamed into place: a power cut must not
    // leave an empty file behind the name.
    if (::fsync(fd) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool readFileBytes(const std::string& fullPath, std::vector<uint8_t>& bytes, std::string& error) {
    std::FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) {
        error = std::string("cannot open it: ") + std::strerror(errno);
        return false;
    }
    uint8_t chunk[64 * 1024];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) error = "cannot read it";
    return !failed;
}

bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    if (!mayReplace(path, error)) return false;
    const std::string temporary = temporaryNameFor(path);
    if (!writeNewFile(temporary, bytes, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (mayReplace(path, error) && std::rename(temporary.c_str(), path.c_str()) == 0) {
        // The rename lasts once the folder is on the disk; a folder that
        // cannot be synced still holds the whole file.
        syncFolderOf(path);
        return true;
    }
    if (error.empty()) error = std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
}

int removeUnfinishedWrites(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::optional<long> writer = writerOf(entry.path().filename().string());
        if (!writer || entry.is_symlink(ec) || !entry.is_regular_file(ec) || !writerIsGone(*writer)) continue;
        if (fs::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

}  // namespace engine
