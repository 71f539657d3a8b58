#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <thread>

#include <SDL.h>
#include <sched.h>

#include "base/worker_thread.h"
#include "engine/files.h"
#include "engine/textures.h"
#include "image/image_io.h"

namespace engine {

struct AsyncLoader {
    int pending = 0;  // started, completion not yet run; game thread only
    WorkerThread worker;
};

// A decoded surface on its way to the game thread; freed if nobody takes it
// (for example when the task queue is dropped at exit).
struct DecodedPicture {
    DecodedSurface decoded;
    std::string error;
    ~DecodedPicture() { SDL_FreeSurface(decoded.surface); }
    DecodedSurface take() { return std::exchange(decoded, {}); }
};

namespace {

// The cores this process may run on: fewer than the machine has when it is
// pinned to some (taskset, a container's CPU set); more threads than that
// only take turns.
size_t usableCores() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return size_t(std::max(1, CPU_COUNT(&set)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

TextureCache& TextureCache::instance() {
    // The task queue is made first so that it outlives the cache's worker,
    // which may still post while the cache is being destroyed.
    TaskQueue::instance();
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::adopt(const std::string& fullPath, DecodedSurface decoded) {
    auto* texture = new Texture(decoded.surface, fullPath, decoded.opaque, decoded.ownSize, decoded.reducedTo);
    textures_[fullPath] = texture;
    texture->release();  // the cache holds the only reference
    // Made into the renderer's texture now, not at the first draw.
    if (SDL_Renderer* renderer = Texture::uploadRenderer()) texture->gpuTexture(renderer);
    return texture;
}

void TextureCache::preload(const std::vector<std::string>& names, PixelSize largest) {
    std::set<std::string> wanted;
    for (const std::string& name : names) {
        if (name.empty()) continue;
        std::string fullPath = Files::instance().fullPath(name);
        if (!fullPath.empty() && !textures_.count(fullPath)) wanted.insert(fullPath);
    }
    if (wanted.empty()) return;
    initImageCodecs();
    decodedNow_ += wanted.size();
    std::vector<std::string> paths(wanted.begin(), wanted.end());
    std::vector<DecodedSurface> surfaces(paths.size());
    std::atomic<size_t> next{0};
    auto decodeSome = [&] {
        std::string ignored;
        for (size_t i; (i = next++) < paths.size();) surfaces[i] = decodePicture(paths[i], ignored, largest);
    };
    size_t helpers = kHasThreads ? std::min<size_t>(paths.size(), usableCores()) - 1 : 0;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i)
        threads.emplace_back([&decodeSome] {
            decodeSome();
            SDL_TLSCleanup();  // SDL's per-thread error buffer would leak otherwise
        });
    decodeSome();
    for (std::thread& thread : threads) thread.join();
    for (size_t i = 0; i < paths.size(); ++i)
        if (surfaces[i].surface) adopt(paths[i], surfaces[i]);
}

Texture* TextureCache::load(const std::string& name, std::string* error) {
    const std::string fullPath = Files::instance().fullPath(name);
    std::string reason;
    Texture* texture = nullptr;
    if (fullPath.empty()) {
        reason = "cannot find picture \"" + name + "\"";
    } else if (auto found = textures_.find(fullPath); found != textures_.end()) {
        return found->second.get();
    } else {
        initImageCodecs();
        ++decodedNow_;
        std::string decodeError;
        if (DecodedSurface decoded = decodePicture(fullPath, decodeError); decoded.surface)
            texture = adopt(fullPath, decoded);
        else
            reason = "cannot load picture \"" + fullPath + "\": " + decodeError;
    }
    if (!texture) {
        if (error)
            *error = reason;
        else
            reportOnce(reason);
    }
    return texture;
}

AsyncLoader& TextureCache::loader() {
    if (!loader_) {
        initImageCodecs();
        loader_ = std::make_shared<AsyncLoader>();
    }
    return *loader_;
}

void TextureCache::runOnLoadingWorker(std::function<void()> work, std::function<void()> then) {
    loader().worker.post(std::move(work), std::move(then));
}

bool TextureCache::fallsShort(const Texture& cached, PixelSize largest, Detail detail) {
    return detail == Detail::Full && cached.isReduced() && cached.reducedTo() != largest;
}

void TextureCache::loadAsync(const std::string& name, std::function<void(Texture*)> done, PixelSize largest,
                             Detail detail, bool reportFailure) {
    ++loader().pending;
    const std::string fullPath = Files::instance().fullPath(name);
    auto finish = [loader = std::weak_ptr<AsyncLoader>(loader_), done = std::move(done)](Texture* texture) {
        if (auto alive = loader.lock()) --alive->pending;
        if (done) done(texture);
    };
    if (fullPath.empty()) {
        TaskQueue::instance().post([name, finish, reportFailure] {
            if (reportFailure) TextureCache::instance().reportOnce("cannot find picture \"" + name + "\"");
            finish(nullptr);
        });
        return;
    }
    if (auto cached = textures_.find(fullPath);
        cached != textures_.end() && !fallsShort(*cached->second, largest, detail)) {
        TaskQueue::instance().post([texture = cached->second, finish] { finish(texture.get()); });
        return;
    }
    startDecode(fullPath, finish, reportFailure, largest, detail);
}

void TextureCache::startDecode(const std::string& fullPath, std::function<void(Texture*)> finish,
                               bool reportFailure, PixelSize largest, Detail detail) {
    // `finish` may hold a node (the screen waiting for the picture): it stays
    // on the game thread, and the worker sees only the path and the picture.
    auto picture = std::make_shared<DecodedPicture>();
    loader().worker.post(
        [fullPath, picture, largest] { picture->decoded = decodePicture(fullPath, picture->error, largest); },
        [fullPath, finish = std::move(finish), picture, reportFailure, detail] {
            TextureCache::instance().arrive(fullPath, finish, picture, reportFailure, detail);
        });
}

void TextureCache::arrive(const std::string& fullPath, const std::function<void(Texture*)>& finish,
                          const std::shared_ptr<DecodedPicture>& picture, bool reportFailure, Detail detail) {
    // Uploads take time on the game thread: a frame takes so many bytes of
    // them, and the pictures beyond wait for the next frame.
    unsigned round = TaskQueue::instance().rounds();
    if (round != uploadRound_) {
        uploadRound_ = round;
        uploadedBytes_ = 0;
    }
    const SDL_Surface* surface = picture->decoded.surface;
    size_t bytes = surface ? size_t(surface->w) * size_t(surface->h) * 4 : 0;
    if (uploadedBytes_ > 0 && uploadedBytes_ + bytes > kUploadBytesPerFrame) {
        TaskQueue::instance().post([fullPath, finish, picture, reportFailure, detail] {
            TextureCache::instance().arrive(fullPath, finish, picture, reportFailure, detail);
        });
        return;
    }
    uploadedBytes_ += bytes;
    Texture* texture = completeAsyncLoad(fullPath, picture->take(), reportFailure ? picture->error : std::string(),
                                         !finish, detail);
    if (finish) finish(texture);
}

Texture* TextureCache::completeAsyncLoad(const std::string& fullPath, DecodedSurface decoded,
                                         const std::string& error, bool ahead, Detail detail) {
    // A picture loaded ahead that the list no longer names is not wanted.
    if (ahead && decodingAhead_.erase(fullPath) && !ahead_.count(fullPath)) {
        SDL_FreeSurface(decoded.surface);
        return nullptr;
    }
    // Another load of the same picture may have finished first; one reduced
    // to another limit gives way to this one's pixels (its nodes keep it).
    if (auto found = textures_.find(fullPath);
        found != textures_.end() && !(decoded.surface && fallsShort(*found->second, decoded.reducedTo, detail))) {
        SDL_FreeSurface(decoded.surface);
        return found->second.get();
    }
    if (!decoded.surface) {
        if (!error.empty()) reportOnce("cannot load picture \"" + fullPath + "\": " + error);
        return nullptr;
    }
    return adopt(fullPath, decoded);
}

Texture* TextureCache::cached(const std::string& name) const {
    std::string fullPath = Files::instance().fullPath(name);
    auto found = textures_.find(fullPath.empty() ? name : fullPath);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::remove(const std::string& name) {
    std::string fullPath = Files::instance().fullPath(name);
    textures_.erase(fullPath.empty() ? name : fullPath);
}

void TextureCache::removeAll() {
    textures_.clear();
    ahead_.clear();
    reported_.clear();
    whileShown_.clear();
}

// A picture used in many places would otherwise fill the log with one line per use.
void TextureCache::reportOnce(const std::string& problem) {
    if (reported_.insert(problem).second) logError(problem);
}

void TextureCache::removeUnused() {
    std::erase_if(textures_, [this](const auto& entry) {
        const Texture& texture = *entry.second;
        return texture.referenceCount() == 1 && texture.wasDrawn() && !ahead_.count(entry.first);
    });
}

std::set<std::string> TextureCache::fullPathsOf(const std::vector<std::string>& names) const {
    std::set<std::string> fullPaths;
    for (const std::string& name : names) {
        if (name.empty()) continue;
        if (std::string fullPath = Files::instance().fullPath(name); !fullPath.empty()) fullPaths.insert(fullPath);
    }
    return fullPaths;
}

void TextureCache::startPreloads(const std::set<std::string>& fullPaths, PixelSize largest) {
    for (const std::string& fullPath : fullPaths) {
        ahead_.insert(fullPath);
        if (textures_.count(fullPath) || !decodingAhead_.insert(fullPath).second) continue;
        startDecode(fullPath, nullptr, false, largest);
    }
}

void TextureCache::preloadAsync(const std::vector<std::string>& names, PixelSize largest) {
    startPreloads(fullPathsOf(names), largest);
}

void TextureCache::keepAhead(const std::vector<std::string>& names, PixelSize largest) {
    std::set<std::string> wanted = fullPathsOf(names);
    for (const std::string& fullPath : ahead_) {
        if (wanted.count(fullPath)) continue;
        auto found = textures_.find(fullPath);
        if (found != textures_.end() && found->second->referenceCount() == 1) textures_.erase(found);
    }
    ahead_.clear();
    startPreloads(wanted, largest);
}

int TextureCache::pendingAsyncLoads() const { return loader_ ? loader_->pending : 0; }

void TextureCache::waitForAsyncLoads() {
    if (loader_) loader_->worker.waitIdle();
}

}  // namespace engine
