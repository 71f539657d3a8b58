// The photo album, laid over the main menu: the saved photos eight to a
// page, oldest first, with page buttons, an enlarged view of one photo and a
// back button that takes the album away again.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "album/album_pages.h"
#include "engine/scene.h"
#include "engine/textures.h"
#include "engine/ui.h"
#include "kit/scene_names.h"
#include "kit/screen.h"

class PhotoShow;

class PhotoLayer : public kit::Overlay<PhotoLayer> {
public:
    static constexpr const char* kName = "PhotoLayer";
    static const kit::ScreenNames& screenNames();
    bool init() override;
    // Asks for the first page's photos in the background, reduced as the
    // slots show them, kept ahead, so that opening the album does not wait
    // for them.
    static void keepFirstPageAhead();
    // Photos decoded in the background, held as they arrive.
    using HeldPhotos = std::shared_ptr<std::vector<engine::RefPtr<engine::Texture>>>;
    // The same photos, held by the list instead of kept ahead: for a press
    // of "look", whose release opens the album, whatever the screen keeps
    // ahead meanwhile.
    static HeldPhotos holdFirstPage();

    // Shows page `page` in the eight slots; pages outside 0..pageCount-1 do nothing.
    void changePage(int page);
    void leftEvent(engine::Ref* sender, engine::ui::TouchPhase phase);
    void rightEvent(engine::Ref* sender, engine::ui::TouchPhase phase);
    void backEvent(engine::Ref* sender, engine::ui::TouchPhase phase);

    engine::Node* rootNode = nullptr;
    std::array<PhotoShow*, album::kSlotsPerPage> shows{};
    int pageCount = 0;
    int curPage = 0;
    int imageCount = 0;
    std::string savePath;

private:
    // The most pixels a slot covers on the screen.
    engine::PixelSize thumbnailPixels_;

    void buildSlots(const kit::SceneChildren& children);
    void buildEnlargedView(const kit::SceneChildren& children);
    // Asks for the photos of `page`, side by side before the slots show
    // them, each reduced to the pixels a slot shows and kept only while shown.
    void preloadPage(int page) const;
    // Decodes the pages either side of `page` in the background and
    // holds them until the next turn, so that a turn finds its photos ready.
    void readNeighboursAhead(int page);

    // The photos of the pages either side, as they arrive; a new list at
    // each turn, so that loads still on their way for an older turn let
    // their photos go.
    HeldPhotos neighbours_;
};
