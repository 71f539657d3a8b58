/*
 * Saves a probed GL driver as a small text file and reads it back on a later run. The record opens
 * with the display's identity, lists each library with its size and modification time, and ends
 * with the renderer's name. Recall compares the identity and takes every stamp afresh, and any
 * mismatch or malformed line yields no driver, which leaves the caller to probe again.
 */
#include "gl_driver_memory.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace host {
namespace {

// One line each: "display ...", then "library SIZE MTIME_NS PATH" per
// driver file, then "renderer NAME".
constexpr std::string_view kDisplay = "display ";
constexpr std::string_view kLibrary = "library ";
constexpr std::string_view kRenderer = "renderer ";

// An unset variable and an empty one look the same to callers.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Size and modification time of a file, "" when it cannot be read.
std::string stamp(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return "";
    // The long long factor keeps the sum in 64 bits: 3 s and 5 ns become 3000000005.
    return std::to_string(info.st_size) + " " +
           std::to_string(info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec);
}

}  // namespace

std::string glDriverMemoryFile() {
    std::string cache = environment("XDG_CACHE_HOME");
    if (cache.empty()) {
        std::string home = environment("HOME");
        if (home.empty()) return "";
        cache = home + "/.cache";
    }
    return cache + "/zevrali/gl-driver";
}

std::string displayIdentity() {
    // Null until SDL's video is started, so the identity must be built in the same SDL state for
    // remembering and recalling, or the two will not match.
    const char* video = SDL_GetCurrentVideoDriver();
    std::string identity = std::string("video=") + (video ? video : "");
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER",
                             "MESA_LOADER_DRIVER_OVERRIDE", "__GLX_VENDOR_LIBRARY_NAME", "LD_LIBRARY_PATH"})
        identity += std::string(" ") + name + "=" + environment(name);
    return identity;
}

std::optional<GlDriver> recallGlDriver(const std::string& file, const std::string& display) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line) || line != std::string(kDisplay) + display) return std::nullopt;
    GlDriver driver;
    while (std::getline(in, line)) {
        if (line.starts_with(kLibrary)) {
            // "SIZE MTIME PATH": the path is all after the second space.
            std::string rest = line.substr(kLibrary.size());
            // For "4096 17 /opt/a b.so" the second space is at 7: the stamp is "4096 17" and the
            // path keeps its own space. With fewer than two spaces the result is npos.
            size_t second = rest.find(' ', rest.find(' ') + 1);
            if (second == std::string::npos) return std::nullopt;
            std::string path = rest.substr(second + 1);
            // A file that has gone gives an empty stamp, which differs from the stored one too.
            if (stamp(path) != rest.substr(0, second)) return std::nullopt;
            driver.libraries.push_back(path);
        } else if (line.starts_with(kRenderer)) {
            driver.name = line.substr(kRenderer.size());
            driver.found = !driver.name.empty() && !driver.libraries.empty();
            // The renderer line closes the record, so a file that lost its end never gets here and
            // is refused below.
            return driver.found ? std::optional<GlDriver>(driver) : std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;  // cut short
}

bool rememberGlDriver(const std::string& file, const std::string& display, const GlDriver& driver) {
    if (file.empty() || !driver.found || driver.libraries.empty()) return false;
    std::ostringstream text;
    text << kDisplay << display << '\n';
    for (const std::string& path : driver.libraries) {
        std::string fileStamp = stamp(path);
        // One library that cannot be stamped drops the whole record, since recall could not check
        // it.
        if (fileStamp.empty()) return false;
        text << kLibrary << fileStamp << ' ' << path << '\n';
    }
    text << kRenderer << driver.name << '\n';
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // The process id keeps two runs from writing the same temporary file; being in the same
    // folder, it can be renamed over the old record in one step.
    std::string temporary = file + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << text.str();
        // Flushing brings write errors out before the rename, so a partly written file does not
        // replace a good record.
        if (!out.flush()) {
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

}  // namespace host
