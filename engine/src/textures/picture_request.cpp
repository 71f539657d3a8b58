// The one way to ask for pictures, and the part of the memory policy that
// follows the frames: which pictures are let go when.
#include <algorithm>

#include "engine/files.h"
#include "engine/textures.h"

namespace engine {

PictureAnswer TextureCache::request(const PictureRequest& request) {
    if (request.when == PictureRequest::When::Now) return loadNow(request);
    loadInBackground(request);
    return {};
}

PictureAnswer TextureCache::loadNow(const PictureRequest& request) {
    const std::vector<std::string>& names = request.pictures;
    if (request.detail == Detail::Full) {
        // The copies reduced for another use leave the cache; the nodes that
        // show them keep them.
        for (const std::string& name : names) {
            auto found = textures_.find(Files::instance().fullPath(name));
            if (found != textures_.end() && fallsShort(*found->second, request.largest, request.detail))
                textures_.erase(found);
        }
    }
    // Several pictures, or reduced ones, are decoded side by side first.
    if (names.size() > 1 || request.largest.width > 0 || request.largest.height > 0) preload(names, request.largest);
    PictureAnswer answer;
    for (const std::string& name : names) {
        std::string error;
        Texture* texture = load(name, request.logFailures ? nullptr : &error);
        answer.textures.push_back(texture);
        answer.errors.push_back(std::move(error));
    }
    using Keep = PictureRequest::Keep;
    if (request.keep == Keep::WhileShown) {
        for (Texture* texture : answer.textures)
            if (texture) keepWhileShown(texture->path());
    } else if (request.keep == Keep::Ahead) {
        for (Texture* texture : answer.textures)
            if (texture) ahead_.insert(texture->path());
    } else if (request.keep == Keep::AheadInstead) {
        keepAhead(names);
    }
    return answer;
}

void TextureCache::loadInBackground(const PictureRequest& request) {
    using Keep = PictureRequest::Keep;
    if (request.keep == Keep::Ahead) return preloadAsync(request.pictures, request.largest);
    if (request.keep == Keep::AheadInstead) return keepAhead(request.pictures, request.largest);
    const bool whileShown = request.keep == Keep::WhileShown;
    for (const std::string& name : request.pictures) {
        // Marked as it arrives, so that no frame drawn before lets it go.
        auto done = [whileShown, done = request.done](Texture* texture) {
            if (texture && whileShown) TextureCache::instance().keepWhileShown(texture->path());
            if (done) done(texture);
        };
        loadAsync(name, std::move(done), request.largest, request.detail, request.logFailures);
    }
}

// The latest request decides: a picture kept ahead so far (the first page of
// photos the menu got ready) is kept from now on only while it is shown.
void TextureCache::keepWhileShown(const std::string& fullPath) {
    whileShown_.insert(fullPath);
    ahead_.erase(fullPath);
}

void TextureCache::frameDrawn() {
    if (whileShown_.empty()) return;
    std::erase_if(whileShown_, [this](const std::string& fullPath) {
        auto found = textures_.find(fullPath);
        if (found == textures_.end()) return true;
        if (found->second->referenceCount() > 1 || ahead_.count(fullPath)) return false;
        textures_.erase(found);
        return true;
    });
}

void TextureCache::screenChanged() { removeUnused(); }

}  // namespace engine
