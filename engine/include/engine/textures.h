// Textures: decoded pictures ready to draw, the texture cache that holds
// them by file name and answers every request for pictures (now or on the
// loading worker, and for how long), and the sprite-frame cache of named
// parts of sheet pictures.
//
//     TextureCache& cache = TextureCache::instance();
//     Texture* picture = cache.request({.pictures = {"image/room/bg.png"}}).first();
//     cache.request({.pictures = photos, .largest = {192, 108},
//                    .keep = PictureRequest::Keep::WhileShown});
//     cache.request({.pictures = {"image/a.png"}, .when = PictureRequest::When::Background,
//                    .done = [](Texture* t) { ... }});
//     SpriteFrameCache::instance().addSheet("image/items.plist");
//     const SpriteFrame* frame = SpriteFrameCache::instance().frameNamed("cup.png");
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base.h"
#include "engine/image.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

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
    // The limit a reduced picture was decoded to.
    PixelSize reducedTo() const { return reducedTo_; }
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
    // A second copy for `renderer` in `pixelFormat` (an SDL_PixelFormatEnum),
    // made when missing: the software renderer copies a picture held in the
    // format it draws into row by row, where it converts every pixel of
    // gpuTexture's. Only for copies of an opaque picture neither scaled,
    // tinted nor blended: SDL takes other paths for other formats, whose
    // pixels differ. gpuTexture's when the formats agree.
    SDL_Texture* gpuTextureIn(SDL_Renderer* renderer, uint32_t pixelFormat);
    // Whether a renderer has drawn the picture since it was made.
    bool wasDrawn() const { return drawn_; }
    void noteDrawn() { drawn_ = true; }

    // The renderer that pictures are uploaded to as they are made; the frame
    // renderer names itself, and the pictures made before it are uploaded
    // then. nullptr: none, pictures wait for it or for their first draw.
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
    SDL_Texture* gpuInFormat_ = nullptr;  // gpuTextureIn's, for gpuOwner_
    uint32_t gpuInFormatPixels_ = 0;      // its SDL_PixelFormatEnum
    mutable bool pixelsLostReported_ = false;
    bool uploadFailureReported_ = false;
};

// How many of a picture's pixels a request needs: whatever the cache holds
// (a reduced copy will do), or every one of them up to the request's limit.
enum class Detail { AsCached, Full };

// The one way to ask for pictures: which ones, at most how many pixels, now
// or in the background, and how long the engine keeps them.
struct PictureRequest {
    enum class When {
        // Decoded (side by side) before request() returns.
        Now,
        // Decoded one after the other on the loading worker; each is cached
        // (uploaded) on the game thread as it is done, a frame's share at a time.
        Background,
    };
    enum class Keep {
        // Until the screen changes and no node shows it any more: what a
        // screen's own pictures need.
        ForTheScreen,
        // Only while a node shows it: let go after the first frame drawn
        // with no node holding it, whether or not the screen changes. A
        // picture kept ahead so far is from now on kept only while shown.
        WhileShown,
        // Across screen changes, with the pictures already kept ahead, so
        // that a later screen finds them ready.
        Ahead,
        // The same, in place of the pictures kept ahead so far; those that
        // nothing but the cache holds any more are let go now.
        AheadInstead,
    };

    std::vector<std::string> pictures = {};
    // Each picture is decoded reduced to at most this many pixels on each
    // axis (never enlarged), for pictures shown smaller than their own size:
    // it keeps its own size and is drawn over the same area with fewer
    // pixels. A picture cached already is taken as it is (Detail::AsCached);
    // with Detail::Full, one cached reduced to another limit is decoded again
    // to this one (0 x 0: whole), for a picture that may be far bigger than
    // the screen that shows it.
    PixelSize largest = {};
    Detail detail = Detail::AsCached;
    When when = When::Now;
    Keep keep = Keep::ForTheScreen;
    // A picture that cannot be found or decoded is logged once a run; when
    // false, it is left out silently (its reason is in the answer).
    bool logFailures = true;
    // Background, kept for the screen or while shown: called once per
    // picture on the game thread, from TaskQueue::runPending (never from
    // within request()), with the texture or nullptr when it failed.
    std::function<void(Texture*)> done = nullptr;
};

// What a request made Now gets back, one entry per picture in its order.
struct PictureAnswer {
    std::vector<Texture*> textures;   // nullptr where the picture failed
    std::vector<std::string> errors;  // why it failed; "" where it did not
    Texture* first() const { return textures.empty() ? nullptr : textures.front(); }
};

// The cache owns the memory of pictures: what it holds, in how many pixels,
// and when each is let go (as its request's Keep says). Cached by full path.
class TextureCache {
public:
    static TextureCache& instance();

    // A request made Background answers with empty lists.
    PictureAnswer request(const PictureRequest& request);
    Texture* cached(const std::string& name) const;

    // The director's calls: after each frame was drawn, and after a screen
    // change (the pictures only the left screen used are let go).
    void frameDrawn();
    void screenChanged();

    // Runs `work` on the loading worker after the decodes already started,
    // then `then` on the game thread; waitForAsyncLoads() waits for `work`
    // and puts `then` in the task queue. `work` carries plain data only (no
    // reference-counted object, no callback holding one); `then` never leaves
    // the game thread and may hold anything.
    void runOnLoadingWorker(std::function<void()> work, std::function<void()> then);
    // Background loads started whose `done` has not run yet.
    int pendingAsyncLoads() const;
    // How many pictures requests made Now have decoded on the calling thread
    // since the process started, each one a wait for the frame that asked:
    // a screen whose pictures were got ready ahead adds none.
    unsigned long decodedNow() const { return decodedNow_; }
    // Blocks until every started load has been handed to the task queue, so
    // that the next TaskQueue::runPending completes them, as many as a
    // frame's upload allowance takes (three full-screen pictures' worth; at
    // least one); the rest complete on the calls after it (tests).
    void waitForAsyncLoads();
    // Forgets one picture, or every picture and every problem reported
    // (tests, benchmarks and tools that start afresh); nodes that show a
    // picture keep it alive.
    void remove(const std::string& name);
    void removeAll();

private:
    // A missing or corrupt picture returns nullptr and, without `error`,
    // logs one line, the first time in a run.
    Texture* load(const std::string& name, std::string* error = nullptr);
    PictureAnswer loadNow(const PictureRequest& request);
    void loadAsync(const std::string& name, std::function<void(Texture*)> done, PixelSize largest = {},
                   Detail detail = Detail::AsCached, bool reportFailure = true);
    // A copy reduced to another limit than `largest` does not do for a
    // request of every pixel up to it.
    static bool fallsShort(const Texture& cached, PixelSize largest, Detail detail);
    void loadInBackground(const PictureRequest& request);
    void keepWhileShown(const std::string& fullPath);
    // Decodes side by side the pictures not cached yet, skipping failures.
    void preload(const std::vector<std::string>& names, PixelSize largest = {});
    void preloadAsync(const std::vector<std::string>& names, PixelSize largest = {});
    void keepAhead(const std::vector<std::string>& names, PixelSize largest = {});
    void removeUnused();
    Texture* adopt(const std::string& fullPath, DecodedSurface decoded);
    // `error` empty: a failure is not logged.
    // `ahead`: a preload, dropped when the pictures kept ahead no longer name it.
    // `detail` Full: a copy cached meanwhile that falls short is replaced.
    Texture* completeAsyncLoad(const std::string& fullPath, DecodedSurface decoded, const std::string& error,
                               bool ahead, Detail detail);
    void startDecode(const std::string& fullPath, std::function<void(Texture*)> finish, bool reportFailure,
                     PixelSize largest = {}, Detail detail = Detail::AsCached);
    void arrive(const std::string& fullPath, const std::function<void(Texture*)>& finish,
                const std::shared_ptr<struct DecodedPicture>& picture, bool reportFailure, Detail detail);

    // One full-screen picture a frame (and the small ones that fit beside
    // it): an upload writes fresh memory, whose first touch costs a
    // full-screen picture 1 to 4 ms of the frame on a quiet machine and more
    // under memory pressure. A picture larger than this still goes alone.
    static constexpr size_t kUploadBytesPerFrame = size_t(3) << 20;
    unsigned uploadRound_ = 0;
    size_t uploadedBytes_ = 0;
    unsigned long decodedNow_ = 0;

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
    // Full paths of the pictures kept only while a node shows them.
    std::set<std::string> whileShown_;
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

}  // namespace engine
