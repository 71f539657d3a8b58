#include "album/photo_layer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "album/big_show.h"
#include "album/photo_show.h"
#include "album/photo_store.h"
#include "engine/director.h"
#include "engine/textures.h"
#include "engine/view.h"

using engine::ui::TouchPhase;

namespace {
const char* const kPhotoLayerFile = "PhotoLayer.csb";

std::string slotName(const char* prefix, int slot) { return prefix + std::to_string(slot); }

// A photo is shown no bigger than its slot, so it is decoded no bigger.
engine::PixelSize thumbnailPixelsOf(const kit::SceneChildren& children) {
    engine::Size largestSlot;
    for (int i = 0; i < album::kSlotsPerPage; ++i)
        if (auto* slot = children.get<engine::Sprite>(slotName("d", i))) {
            engine::Size box = slot->boundingBox().size;
            largestSlot = {std::max(largestSlot.width, box.width), std::max(largestSlot.height, box.height)};
        }
    engine::View* view = engine::Director::instance().view();
    return view ? view->pixelsCovering(largestSlot) : engine::PixelSize{};
}

// Decoded in the background and kept across screens: the menu keeps the
// first page ready for the album.
void keepAhead(std::vector<std::string> photos, engine::PixelSize thumbnail) {
    using engine::PictureRequest;
    engine::TextureCache::instance().request({.pictures = std::move(photos),
                                              .largest = thumbnail,
                                              .when = PictureRequest::When::Background,
                                              .keep = PictureRequest::Keep::Ahead});
}

// Decoded in the background and held by the list as they arrive, which a
// new list for a later request replaces: the loads still on their way for
// the older one let their photos go. A photo that cannot be read is
// reported when its page is shown.
PhotoLayer::HeldPhotos readHeld(std::vector<std::string> photos, engine::PixelSize thumbnail) {
    auto held = std::make_shared<std::vector<engine::RefPtr<engine::Texture>>>();
    engine::TextureCache::instance().request({.pictures = std::move(photos),
                                              .largest = thumbnail,
                                              .when = engine::PictureRequest::When::Background,
                                              .keep = engine::PictureRequest::Keep::WhileShown,
                                              .logFailures = false,
                                              .done = [held](engine::Texture* photo) {
                                                  if (photo) held->emplace_back(photo);
                                              }});
    return held;
}

std::vector<std::string> photosOfPage(int page, int imageCount, const std::string& savePath) {
    std::vector<std::string> files;
    for (int i = 0; i < album::kSlotsPerPage; ++i) {
        int n = album::photoInSlot(page, i, imageCount);
        if (n != album::kEmptySlot) files.push_back(savePath + photos::fileName(n));
    }
    return files;
}

// Measured on a tree of the album's own, which is then dropped.
std::optional<engine::PixelSize> thumbnailPixelsOfTheAlbum(const kit::ScreenNames& names) {
    engine::RefPtr<engine::Node> tree(engine::SceneLoader::loadTree(kPhotoLayerFile));
    if (!tree) return std::nullopt;
    return thumbnailPixelsOf(kit::SceneChildren(tree.get(), names.scenes[0]));
}
}  // namespace

void PhotoLayer::keepFirstPageAhead() {
    if (auto thumbnail = thumbnailPixelsOfTheAlbum(screenNames()))
        keepAhead(photosOfPage(0, photos::count(), photos::folder()), *thumbnail);
}

PhotoLayer::HeldPhotos PhotoLayer::holdFirstPage() {
    auto thumbnail = thumbnailPixelsOfTheAlbum(screenNames());
    if (!thumbnail) return nullptr;
    return readHeld(photosOfPage(0, photos::count(), photos::folder()), *thumbnail);
}

const kit::ScreenNames& PhotoLayer::screenNames() {
    using namespace kit;
    static const ScreenNames names{
        "photo album",
        {{kPhotoLayerFile,
          joined<NodeName>({ofKind({"back", "left", "right", "out"}, NodeKind::Button),
                            ofKind(numbered("btn", 0, album::kSlotsPerPage - 1), NodeKind::Button),
                            ofKind(numbered("d", 0, album::kSlotsPerPage - 1), NodeKind::Sprite),
                            ofKind({"show"}, NodeKind::Sprite)}),
          std::nullopt}},
        {"image/di.png", "sound/btn.mp3"}};
    return names;
}

bool PhotoLayer::init() {
    if (!Screen::init()) return false;
    // Without its scene file the album would be an invisible layer over the
    // menu; no album at all leaves the menu usable.
    rootNode = engine::SceneLoader::loadTree(kPhotoLayerFile);
    if (!rootNode) return false;
    addChild(rootNode);
    kit::SceneChildren children(rootNode, screenNames().scenes[0]);
    kit::bind(children.button("back"), this, &PhotoLayer::backEvent);
    kit::bind(children.button("left"), this, &PhotoLayer::leftEvent);
    kit::bind(children.button("right"), this, &PhotoLayer::rightEvent);
    imageCount = photos::count();
    savePath = photos::folder();
    curPage = 0;
    pageCount = album::pageCountFor(imageCount);
    buildSlots(children);
    buildEnlargedView(children);
    readNeighboursAhead(curPage);
    return true;
}

void PhotoLayer::buildSlots(const kit::SceneChildren& children) {
    thumbnailPixels_ = thumbnailPixelsOf(children);
    preloadPage(0);
    for (int i = 0; i < album::kSlotsPerPage; ++i) {
        PhotoShow* show = kit::create<PhotoShow>();
        shows[i] = show;
        if (!show) continue;
        rootNode->addChild(show);
        show->dSprite = children.get<engine::Sprite>(slotName("d", i));
        show->slotBtn = children.button(slotName("btn", i));
        show->initSelf(i < imageCount ? i : album::kEmptySlot, savePath);
    }
}

void PhotoLayer::buildEnlargedView(const kit::SceneChildren& children) {
    BigShow* view = BigShow::getInstance();
    if (!view) return;
    // The single view may still hang under an album that is on its way out.
    if (view->parent()) view->removeFromParent(false);
    addChild(view);
    view->outBtn = children.button("out");
    view->showSprite = children.get<engine::Sprite>("show");
    view->initSelf(savePath);
}

void PhotoLayer::preloadPage(int page) const {
    // Without a slot to measure the photos are decoded whole.
    engine::TextureCache::instance().request({.pictures = photosOfPage(page, imageCount, savePath),
                                              .largest = thumbnailPixels_,
                                              .keep = engine::PictureRequest::Keep::WhileShown});
}

void PhotoLayer::readNeighboursAhead(int page) {
    std::vector<std::string> photos = photosOfPage(page - 1, imageCount, savePath);
    for (std::string& photo : photosOfPage(page + 1, imageCount, savePath)) photos.push_back(std::move(photo));
    // Held here, they stay cached while the page beside them shows.
    neighbours_ = readHeld(std::move(photos), thumbnailPixels_);
}

void PhotoLayer::changePage(int page) {
    if (page < 0 || page >= pageCount) return;
    preloadPage(page);
    for (int i = 0; i < album::kSlotsPerPage; ++i)
        if (shows[i]) shows[i]->setIamge(album::photoInSlot(page, i, imageCount));
    readNeighboursAhead(page);
}

void PhotoLayer::leftEvent(engine::Ref*, TouchPhase phase) {
    if (!kit::pressed(phase) || curPage <= 0) return;
    curPage -= 1;
    changePage(curPage);
}

void PhotoLayer::rightEvent(engine::Ref*, TouchPhase phase) {
    if (!kit::pressed(phase) || curPage + 1 >= pageCount) return;
    curPage += 1;
    changePage(curPage);
}

void PhotoLayer::backEvent(engine::Ref*, TouchPhase phase) {
    if (!kit::pressed(phase)) return;
    // The menu is uncovered: its next "look" finds the first page ready.
    keepAhead(photosOfPage(0, imageCount, savePath), thumbnailPixels_);
    if (rootNode) removeChild(std::exchange(rootNode, nullptr));
    shows = {};
    neighbours_.reset();
    if (BigShow* view = BigShow::getInstance()) view->removeSelf();
    kit::popOverlay(this);
}
