// Files: search paths and the writable folder, the texture cache with
// synchronous and asynchronous loads, the sprite-frame cache, and capture of
// the next drawn frame to a PNG.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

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
    // search path or the writable folder. A name with ".." segments is never
    // resolved.
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Whole file by name (resolved as above); nullopt when missing or unreadable.
    std::optional<std::string> readFile(const std::string& name) const;

    // The writable folder, ending in "/"; created when missing. Desktop
    // default: $XDG_DATA_HOME/zevrali/, else ~/.local/share/zevrali/.
    std::string writableFolder() const;
    void setWritableFolder(const std::string& dir);

    // Forgets search paths and the writable folder override (tests).
    void reset();

private:
    std::string assetRoot_;
    std::vector<std::string> frontPaths_;
    std::vector<std::string> extraPaths_;
    std::string writablePath_;
    mutable std::string unwritableReported_;
};

// A decoded picture. Pixels stay in a surface with bytes B, G, R, A (the
// renderer's own order); the renderer uploads them on first use and keeps
// the uploaded texture with the picture.
class Texture : public Ref {
public:
    // Takes `surface` over, converting it to that byte order when it is in
    // another, and looks at its pixels once to tell whether it is opaque.
    Texture(SDL_Surface* surface, std::string path);
    // The same, from a decoder that already knows whether it is opaque.
    Texture(SDL_Surface* surface, std::string path, bool opaque);
    ~Texture() override;
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& path() const { return path_; }
    // Every pixel has full alpha: drawn at full opacity it is copied, not blended.
    bool isOpaque() const { return opaque_; }
    SDL_Surface* surface() const { return surface_; }
    // Uploaded copy for `renderer`, made on first call.
    SDL_Texture* gpuTexture(SDL_Renderer* renderer);
    // Drops every uploaded copy made for `renderer`; the renderer calls this
    // before it is destroyed.
    static void releaseGpuTextures(SDL_Renderer* renderer);
    // Every picture decoded and not yet destroyed, held by the cache or by a
    // node (memory checks and benchmarks).
    static std::vector<const Texture*> live();

private:
    SDL_Surface* surface_;
    std::string path_;
    int width_;
    int height_;
    bool opaque_;
    SDL_Texture* gpu_ = nullptr;
    SDL_Renderer* gpuOwner_ = nullptr;
    bool uploadFailureReported_ = false;
};

struct DecodedSurface;

class TextureCache {
public:
    static TextureCache& instance();

    // Synchronous load, cached by full path. A missing or corrupt picture
    // returns nullptr and logs one line, the first time in a run.
    Texture* addImage(const std::string& name);
    // The same, but a failure is described in `*error` instead of logged.
    Texture* addImage(const std::string& name, std::string* error);
    // Decodes on a worker thread; `done` runs on the game thread exactly once
    // per call, from TaskQueue::runPending (never from within this call), with
    // the texture or nullptr when the load failed (logged).
    void loadAsync(const std::string& name, std::function<void(Texture*)> done);
    // Decodes the pictures not cached yet side by side on worker threads and
    // caches them, so a screen's first frame does not decode them one by one.
    // Pictures that cannot be found or decoded are skipped silently; the
    // addImage() that needs them reports them.
    void preload(const std::vector<std::string>& names);
    Texture* cached(const std::string& name) const;
    // Drops the cache's hold on one picture; nodes that show it keep it alive.
    void remove(const std::string& name);
    void removeAll();
    // Loads started whose `done` has not run yet.
    int pendingAsyncLoads() const;
    // Blocks until every started load has been handed to the task queue, so
    // that the next TaskQueue::runPending completes them all (tests).
    void waitForAsyncLoads();

private:
    Texture* adopt(const std::string& fullPath, DecodedSurface decoded);
    Texture* completeAsyncLoad(const std::string& fullPath, DecodedSurface decoded, const std::string& error);

    void reportOnce(const std::string& problem);

    std::map<std::string, RefPtr<Texture>> textures_;
    std::shared_ptr<struct AsyncLoader> loader_;
    // Problems already logged: each missing or broken picture once per run.
    std::set<std::string> reported_;
};

// A named part of a sheet picture.
struct SpriteFrame {
    RefPtr<Texture> texture;
    Rect rect;  // pixels in the sheet, origin top-left
};

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    // Reads a .plist sheet description (see docs/sprite-sheets.md) and the
    // picture it names, or `picture` when given. Logs and adds nothing on error.
    void addSheet(const std::string& plist, const std::string& picture = "");
    void removeSheet(const std::string& plist);
    const SpriteFrame* frameNamed(const std::string& name) const;
    void removeAll();

private:
    std::map<std::string, SpriteFrame> frames_;
    std::map<std::string, std::vector<std::string>> framesByFile_;
    std::map<std::string, std::string> fileByFrame_;
};

// Capture of the next drawn frame. The renderer reads the pixels on the game
// thread right after drawing; a worker encodes and writes the PNG under a
// temporary name and renames it; `done(succeeded, fullPath)` runs on the game
// thread afterwards. A request made while another is pending fails at once.
using CaptureCallback = std::function<void(bool succeeded, const std::string& fullPath)>;
// A bare file name goes to the writable folder; a path is used as given.
void captureScreen(const CaptureCallback& done, const std::string& filename);

struct CapturedPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
    // The bytes are B, G, R, A as the renderer keeps them; the capture's
    // worker puts them in order, so the game thread only copies.
    bool bgra = false;
};

class CaptureQueue {
public:
    static CaptureQueue& instance();
    bool hasRequest() const;
    // Called by the renderer after it drew a frame: hands the pixels of that
    // frame to the worker for the pending request.
    void fulfil(CapturedPixels pixels);
    // Takes the request for the next drawn frame. When another request is
    // waiting or being written (or `fullPath` names no file) it returns false
    // and calls done(false, fullPath) before returning.
    bool request(const CaptureCallback& done, const std::string& fullPath);
    // True while a capture is requested or being written.
    bool busy() const;
    // Blocks until no file is being written, so that the next
    // TaskQueue::runPending delivers its result (tests).
    void waitIdle();
    // Waits for a write in progress and forgets a waiting request (tests).
    void reset();

private:
    struct CaptureState& state() const;
    mutable std::shared_ptr<struct CaptureState> state_;
};

// Writes RGBA pixels to `path` as a PNG, through a temporary file renamed into
// place. Returns false (and logs) on failure.
bool writePngAtomically(const CapturedPixels& pixels, const std::string& path);

}  // namespace engine
