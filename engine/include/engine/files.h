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

// A size in whole pixels; as a limit, an axis of 0 is not limited.
struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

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
    // Whole file at a path already resolved.
    static std::optional<std::string> readFileAt(const std::string& fullPath);

    // The writable folder, ending in "/"; created when missing. Desktop
    // default: $XDG_DATA_HOME/zevrali/, else ~/.local/share/zevrali/.
    std::string writableFolder() const;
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

// A decoded picture, bytes B, G, R, A (the renderer's own order), held once:
// as a surface until a renderer has it, then only as that renderer's texture.
// The picture is uploaded to the upload renderer as soon as it is made, so
// its first draw costs no more than any other.
class Texture : public Ref {
public:
    // Takes `surface` over, converting it to that byte order when it is in
    // another, and looks at its pixels once to tell whether it is opaque.
    // Its pixels cannot be had again once a renderer took them without a way
    // to give them back, so they are then kept as well.
    Texture(SDL_Surface* surface, std::string path);
    // A picture decoded from the file `fullPath` by a decoder that already
    // knows whether it is opaque; the file gives the pixels again if needed.
    Texture(SDL_Surface* surface, std::string fullPath, bool opaque);
    // The same for a picture decoded with fewer pixels than its own size
    // `ownSize` (0 x 0: the surface's size), reduced to fit `reducedTo`:
    // nodes lay it out and scale it by its own size, the renderer draws its
    // pixels over that same area, and the file gives the same pixels again.
    Texture(SDL_Surface* surface, std::string fullPath, bool opaque, PixelSize ownSize, PixelSize reducedTo);
    ~Texture() override;
    // The picture's own size: what nodes lay out and scale by.
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels it holds: its own size, or fewer when decoded reduced.
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    bool isReduced() const { return pixelWidth_ != width_ || pixelHeight_ != height_; }
    const std::string& path() const { return path_; }
    // Every pixel has full alpha: drawn at full opacity it is copied, not blended.
    bool isOpaque() const { return opaque_; }
    // A new surface (B, G, R, A) with the picture's pixels (pixelWidth x
    // pixelHeight) for the caller to free; nullptr (logged) when they cannot
    // be had.
    SDL_Surface* copyPixels() const;
    // Whether the picture's pixels are held as a surface of its own (not yet
    // or not only by a renderer).
    bool holdsSurface() const { return surface_ != nullptr; }
    // The renderer's copy for `renderer`, made when missing.
    SDL_Texture* gpuTexture(SDL_Renderer* renderer);
    // Whether a renderer has drawn the picture since it was made.
    bool wasDrawn() const { return drawn_; }
    void noteDrawn() { drawn_ = true; }

    // The renderer that pictures are uploaded to as they are made; the frame
    // renderer names itself. nullptr: none, pictures wait for their first draw.
    static void setUploadRenderer(SDL_Renderer* renderer);
    static SDL_Renderer* uploadRenderer();
    // Drops every copy made for `renderer`, taking the pixels back first where
    // no other copy holds them; the renderer calls this before it is destroyed.
    static void releaseGpuTextures(SDL_Renderer* renderer);
    // Every picture decoded and not yet destroyed, held by the cache or by a
    // node (memory checks and benchmarks).
    static std::vector<const Texture*> live();

private:
    // The pixels as a surface of their own, from wherever they are held.
    SDL_Surface* takePixelsBack() const;
    bool canGetPixelsBack() const;
    void dropGpuCopy();

    SDL_Surface* surface_;
    std::string path_;
    int pixelWidth_;
    int pixelHeight_;
    int width_;
    int height_;
    PixelSize reducedTo_;
    bool opaque_;
    bool fromFile_ = false;
    bool drawn_ = false;
    SDL_Texture* gpu_ = nullptr;
    SDL_Renderer* gpuOwner_ = nullptr;
    bool gpuReadable_ = false;  // a streaming texture of the software renderer: lockable
    mutable bool pixelsLostReported_ = false;
    bool uploadFailureReported_ = false;
};

struct DecodedSurface;

// How many of a picture's pixels a load needs: whatever the cache holds (a
// copy reduced by preload() will do), or every one of them.
enum class Detail { AsCached, Full };

class TextureCache {
public:
    static TextureCache& instance();

    // Synchronous load, cached by full path. A missing or corrupt picture
    // returns nullptr and logs one line, the first time in a run.
    Texture* load(const std::string& name);
    // The same, but a failure is described in `*error` instead of logged.
    Texture* load(const std::string& name, std::string* error);
    // The same; with Detail::Full a copy cached reduced is decoded again with
    // all its pixels and takes its place in the cache (the nodes that show
    // the reduced copy keep it).
    Texture* load(const std::string& name, Detail detail);
    // Decodes on a worker thread; `done` runs on the game thread exactly once
    // per call, from TaskQueue::runPending (never from within this call), with
    // the texture or nullptr when the load failed (logged).
    void loadAsync(const std::string& name, std::function<void(Texture*)> done);
    // Decodes the pictures not cached yet side by side on worker threads and
    // caches them, so a screen's first frame does not decode them one by one.
    // Pictures that cannot be found or decoded are skipped silently; the
    // load() that needs them reports them. With `largest`, each is
    // reduced while it is decoded to at most that many pixels on each axis
    // (never enlarged), for pictures shown smaller than their own size: it
    // keeps its own size, and is drawn over the same area with fewer pixels.
    void preload(const std::vector<std::string>& names, PixelSize largest = {});
    // Decodes the pictures not cached yet one after the other on the worker
    // and caches them (uploaded) on the game thread as each is done, so that
    // a later screen finds them ready. Pictures that cannot be loaded are
    // left out silently; the load() that needs them reports them.
    // Those pictures are kept ahead: a screen change does not drop them even
    // once drawn, until keepAhead() names others.
    // With `largest`, each is reduced as preload() reduces it.
    void preloadAsync(const std::vector<std::string>& names, PixelSize largest = {});
    // The pictures the next screens will show, in place of the previous
    // list: those not cached yet are decoded in the background as
    // preloadAsync() does, and the previous list's pictures that nothing but
    // the cache holds any more are dropped now.
    void keepAhead(const std::vector<std::string>& names);
    // Runs `job` on the loading worker after the decodes already started;
    // waitForAsyncLoads() waits for it too. What it posts to the task queue
    // runs on the game thread.
    void runOnLoadingWorker(std::function<void()> job);
    Texture* cached(const std::string& name) const;
    // Drops the cache's hold on one picture; nodes that show it keep it alive.
    void remove(const std::string& name);
    void removeAll();
    // Drops the pictures that have been drawn and that nothing but the cache
    // holds any more (those of a screen that was left). Pictures kept ahead,
    // and those loaded but not drawn yet, stay. The director calls this after
    // a scene change.
    void removeUnused();
    // Loads started whose `done` has not run yet.
    int pendingAsyncLoads() const;
    // Blocks until every started load has been handed to the task queue, so
    // that the next TaskQueue::runPending completes them, as many as a
    // frame's upload allowance takes (three full-screen pictures' worth; at
    // least one); the rest complete on the calls after it (tests).
    void waitForAsyncLoads();

private:
    Texture* adopt(const std::string& fullPath, DecodedSurface decoded);
    // `error` empty: a failure is not logged.
    // `ahead`: a preload, dropped when the pictures kept ahead no longer name it.
    Texture* completeAsyncLoad(const std::string& fullPath, DecodedSurface decoded, const std::string& error,
                               bool ahead);
    void startDecode(const std::string& fullPath, std::function<void(Texture*)> finish, bool reportFailure,
                     PixelSize largest = {});
    void arrive(const std::string& fullPath, const std::function<void(Texture*)>& finish,
                const std::shared_ptr<struct DecodedPicture>& picture, bool reportFailure);

    // About three full-screen pictures a frame.
    static constexpr size_t kUploadBytesPerFrame = size_t(8) << 20;
    unsigned uploadRound_ = 0;
    size_t uploadedBytes_ = 0;

    void reportOnce(const std::string& problem);
    struct AsyncLoader& loader();
    void startPreloads(const std::set<std::string>& fullPaths, PixelSize largest = {});
    std::set<std::string> fullPathsOf(const std::vector<std::string>& names) const;

    std::map<std::string, RefPtr<Texture>> textures_;
    std::shared_ptr<struct AsyncLoader> loader_;
    // Full paths of the pictures kept ahead, and of those being decoded for it.
    std::set<std::string> ahead_;
    std::set<std::string> decodingAhead_;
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
