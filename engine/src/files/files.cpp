/*
 * Finds files by name in a list of folders and reads them. The front paths are tried first, then
 * the asset root, then the extra paths; relative folders are resolved against the root on each
 * lookup, so a new root counts at once. exists and readFile go through fullPath, which decides
 * what may be opened and answers with an empty string for a refused or absent file, while
 * readFileAt opens the path it is given. The writable folder has rules of its own, and asking for
 * it creates it.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/base.h"
#include "engine/files.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string withTrailingSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string normalDir(const fs::path& dir) {
    return withTrailingSlash(fs::absolute(dir).lexically_normal().string());
}

// Looks at whole segments: "a/../b.png" is refused, while "a..b.png" passes.
bool hasParentSegment(const std::string& name) {
    for (const auto& part : fs::path(name))
        if (part == "..") return true;
    return false;
}

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Compares text, so both must be normalised and `dir` must end in a slash: without it
// "/data/game2/a.png" would count as inside "/data/game".
bool liesInside(const std::string& file, const std::string& dir) {
    return file.size() > dir.size() && file.compare(0, dir.size(), dir) == 0;
}

// A file of the writable folder is opened only as a plain file inside it:
// a link there could show any picture of the device.
bool isPlainFileBelow(const fs::path& file, const std::string& dir) {
    fs::path at = dir;
    std::error_code ec;
    // symlink_status does not follow links, so for "a/b.png" both the folder "a" and the file are
    // tested. `dir` itself is not.
    for (const auto& part : file.lexically_relative(dir)) {
        at /= part;
        if (fs::is_symlink(fs::symlink_status(at, ec))) return false;
    }
    return fs::is_regular_file(fs::symlink_status(at, ec));
}

// Variables that are unset or relative are passed over; the temporary folder is the last resort.
std::string defaultWritableDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/zevrali/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/zevrali/";
    return (fs::temp_directory_path() / "zevrali").string();
}

}  // namespace

Files& Files::instance() {
    static Files utils;
    return utils;
}

void Files::setAssetRoot(const std::string& root) { assetRoot_ = root.empty() ? "" : normalDir(root); }

// A path already in either list stays where it is, even when `front` is asked for. Each new front
// path goes before the earlier ones.
void Files::addSearchPath(const std::string& path, bool front) {
    for (const auto* list : {&frontPaths_, &extraPaths_})
        for (const auto& known : *list)
            if (known == path) return;
    if (front)
        frontPaths_.insert(frontPaths_.begin(), path);
    else
        extraPaths_.push_back(path);
}

std::vector<std::string> Files::searchPaths() const {
    const std::string root = assetRoot_.empty() ? normalDir(fs::current_path()) : assetRoot_;
    auto resolve = [&root](const std::string& dir) {
        fs::path p(dir);
        return normalDir(p.is_absolute() ? p : fs::path(root) / p);
    };
    std::vector<std::string> dirs;
    for (const auto& dir : frontPaths_) dirs.push_back(resolve(dir));
    dirs.push_back(root);
    for (const auto& dir : extraPaths_) dirs.push_back(resolve(dir));
    return dirs;
}

std::string Files::fullPath(const std::string& name) const {
    if (name.empty() || hasParentSegment(name)) return "";
    const std::vector<std::string> dirs = searchPaths();
    fs::path path(name);
    if (path.is_absolute()) {
        const std::string normal = path.lexically_normal().string();
        const std::string writable = writableFolder();
        // The answer is final for this folder: a link refused here gets no second chance through
        // the search folders below.
        if (liesInside(normal, writable)) return isPlainFileBelow(normal, writable) ? normal : "";
        if (!isRegularFile(normal)) return "";
        for (const auto& dir : dirs)
            if (liesInside(normal, dir)) return normal;
        return "";
    }
    for (const auto& dir : dirs) {
        std::string candidate = (fs::path(dir) / path).lexically_normal().string();
        // The first hit wins, so a file in a front path hides one of the same name under the asset
        // root.
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool Files::exists(const std::string& name) const { return !fullPath(name).empty(); }

std::optional<std::string> Files::readFile(const std::string& name) const {
    const std::string full = fullPath(name);
    if (full.empty()) return std::nullopt;
    return readFileAt(full);
}

std::optional<std::string> Files::readFileAt(const std::string& full) {
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets the fail bit of `buffer`, not of `in`, and so gives an empty string
    // instead of nullopt.
    if (in.bad()) return std::nullopt;
    return std::move(buffer).str();
}

std::string Files::writableFolder() const {
    const std::string dir = withTrailingSlash(writablePath_.empty() ? defaultWritableDir() : writablePath_);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Lookups of absolute names come through here, so a failure is logged once and not again while
    // the folder stays the same. The path is returned even then.
    if (ec && dir != unwritableReported_) {
        unwritableReported_ = dir;
        logError("cannot create the writable folder \"" + dir + "\": " + ec.message());
    }
    return dir;
}

// Made absolute at once: a relative folder names another place from every
// other working folder, and the game stores the folder it is given.
void Files::setWritableFolder(const std::string& dir) {
    std::error_code ec;
    fs::path absolute = dir.empty() ? fs::path() : fs::absolute(dir, ec);
    // An empty `dir` leaves the path empty, which brings back the default folder.
    writablePath_ = ec ? dir : absolute.lexically_normal().string();
}

void Files::reset() {
    assetRoot_.clear();
    extraPaths_.clear();
    frontPaths_.clear();
    writablePath_.clear();
    unwritableReported_.clear();
    writeObserver_ = nullptr;
}

}  // namespace engine
