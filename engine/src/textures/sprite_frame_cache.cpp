/*
 * Keeps the frames of loaded sprite sheets by name, each with its texture and rectangle.
 * addSheet() reads the list, gets the picture from the texture cache and checks every frame before
 * it changes a map, so a bad sheet leaves the cache as it was. The three maps must agree: frame by
 * name, names by sheet, and the sheet that owns each name.
 */
#include "engine/files.h"
#include "engine/textures.h"
#include "engine/plist.h"
#include "engine/textures.h"

namespace engine {
namespace {

// Keeps the slash, so a file name can be appended: "ui/menu.plist" gives "ui/", and "menu.plist"
// gives "".
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string pictureNextTo(const std::string& plist) {
    const size_t dot = plist.rfind('.');
    const size_t slash = plist.rfind('/');
    // A dot in a folder's name is no extension: "v1.2/menu" becomes "v1.2/menu.png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? plist.substr(0, dot) : plist) + ".png";
}

// The right and bottom edges are enough, as the parser refuses negative positions.
bool fitsInside(const Rect& rect, const Texture& texture) {
    return rect.maxX() <= static_cast<float>(texture.width()) && rect.maxY() <= static_cast<float>(texture.height());
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSheet(const std::string& plist, const std::string& picture) {
    auto complain = [&plist](const std::string& problem) { logError("sprite sheet \"" + plist + "\": " + problem); };
    std::optional<std::string> xml = Files::instance().readFile(plist);
    if (!xml) return complain("cannot find or read the file");
    std::string error;
    std::optional<SpriteSheetDescription> sheet = parseSpriteSheetPlist(*xml, error);
    if (!sheet) return complain(error);

    // The caller's picture wins, then the one the sheet names, relative to the sheet's folder,
    // then the one beside the sheet.
    std::string pictureName = picture;
    if (pictureName.empty())
        pictureName = sheet->textureFileName.empty() ? pictureNextTo(plist) : folderOf(plist) + sheet->textureFileName;
    PictureAnswer answer = TextureCache::instance().request({.pictures = {pictureName}, .logFailures = false});
    Texture* texture = answer.first();
    if (!texture) return complain(answer.errors.front());
    for (const auto& frame : sheet->frames)
        if (!fitsInside(frame.rect, *texture))
            return complain("frame \"" + frame.name + "\" lies outside the picture \"" + pictureName + "\" (" +
                            std::to_string(texture->width()) + "x" + std::to_string(texture->height()) + ")");

    // Drops the frames of an earlier load of this file, as some may no longer be in it.
    removeSheet(plist);
    std::vector<std::string>& names = framesByFile_[plist];
    for (auto& frame : sheet->frames) {
        frames_[frame.name] = SpriteFrame{texture, frame.rect};
        fileByFrame_[frame.name] = plist;
        names.push_back(frame.name);
    }
}

void SpriteFrameCache::removeSheet(const std::string& plist) {
    auto file = framesByFile_.find(plist);
    if (file == framesByFile_.end()) return;
    for (const auto& name : file->second) {
        // A later sheet may have taken the name over; its frame stays.
        auto owner = fileByFrame_.find(name);
        if (owner == fileByFrame_.end() || owner->second != plist) continue;
        fileByFrame_.erase(owner);
        frames_.erase(name);
    }
    framesByFile_.erase(file);
}

// The pointer leads into the map, so it should not be kept across adding or removing sheets.
const SpriteFrame* SpriteFrameCache::frameNamed(const std::string& name) const {
    auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : &found->second;
}

void SpriteFrameCache::removeAll() {
    frames_.clear();
    framesByFile_.clear();
    fileByFrame_.clear();
}

}  // namespace engine
