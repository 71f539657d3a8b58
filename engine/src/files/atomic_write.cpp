#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/files.h"

namespace engine {
namespace {

std::string temporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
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
    if (mayReplace(path, error) && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    if (error.empty()) error = std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace engine
