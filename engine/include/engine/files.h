// Files: search paths (the asset root, then appended paths such as "res"),
// reading files, the writable folder, and writes that replace a file whole.
//
//     Files& files = Files::instance();
//     files.addSearchPath("res");
//     std::optional<std::string> text = files.readFile("MainScene.csb");
//     std::string saved = files.writableFolder() + "screen1.png";
//     std::string error;
//     if (!writeFileAtomically(saved, bytes, error)) logError(saved + ": " + error);
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
public:
    static Files& instance();

    // The asset root comes first; appended paths ("res") follow in order.
    // Relative search paths are taken relative to the asset root; an empty
    // root means the current directory. `front` puts a path before the root.
    void setAssetRoot(const std::string& root);
    const std::string& assetRoot() const { return assetRoot_; }
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> searchPaths() const;

    // Full path of the first search path holding `name`, or "" when none does.
    // An absolute name is returned when the file exists and lies inside a
    // search path, or inside the writable folder as a plain file (not a
    // symbolic link, nor below one). A name with ".." segments is never
    // resolved.
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Whole file by name (resolved as above); nullopt when missing or unreadable.
    std::optional<std::string> readFile(const std::string& name) const;
    // Whole file at a path already resolved.
    static std::optional<std::string> readFileAt(const std::string& fullPath);

    // The writable folder, ending in "/"; created when missing. Desktop
    // default: $XDG_DATA_HOME/zevrali/, else ~/.local/share/zevrali/.
    std::string writableFolder() const;
    // A relative `dir` is taken from the current working folder, now.
    void setWritableFolder(const std::string& dir);

    // Told, on the game thread, of each file the engine has finished writing
    // in the writable folder: after every store set and every saved capture.
    // A host whose writable folder only mirrors slower durable storage (the
    // browser's) flushes it from here.
    using WriteObserver = std::function<void(const std::string& fullPath)>;
    void setWriteObserver(WriteObserver observer) { writeObserver_ = std::move(observer); }
    void fileWritten(const std::string& fullPath) const {
        if (writeObserver_) writeObserver_(fullPath);
    }

    // Forgets search paths, the writable folder override and the write
    // observer (tests).
    void reset();

private:
    std::string assetRoot_;
    std::vector<std::string> frontPaths_;
    std::vector<std::string> extraPaths_;
    std::string writablePath_;
    mutable std::string unwritableReported_;
    WriteObserver writeObserver_;
};

// The whole file at a path already resolved, as bytes; false with the
// reason in `error` when it cannot be read. Any thread may call this.
bool readFileBytes(const std::string& fullPath, std::vector<uint8_t>& bytes, std::string& error);

// Writes `bytes` to `path` under a temporary name, syncs it to the disk and
// renames it into place, then syncs the folder: the file is never seen half
// written, nor left empty behind its name by a power cut. Only a regular
// file, or nothing, is replaced. False with the reason in `error`; nothing
// logged, so any thread may call this.
bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
// Removes from `folder` the temporary files of such writes whose process
// is gone (killed between writing and renaming); returns how many. Called
// once at start-up, before anything is written.
int removeUnfinishedWrites(const std::string& folder);

}  // namespace engine
