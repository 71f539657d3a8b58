// One of the album's eight thumbnail slots: its picture and its button, and
// the photo it shows.
#pragma once

#include <string>

#include "album/album_pages.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "kit/screen.h"

class PhotoShow : public kit::Screen<PhotoShow, engine::Node> {
public:
    static constexpr const char* kName = "PhotoShow";

    // Binds the slot button, keeps the photo folder and shows photo `n`
    // (kEmptySlot for an empty frame).
    void initSelf(int n, const std::string& path);
    // Shows photo `n`, stretched to the slot's size, or the empty frame for
    // kEmptySlot and for a photo whose file cannot be shown.
    void setIamge(int n);
    // Enlarges the photo of a filled slot, read ahead from the press; silent.
    void showEvent(engine::Ref* sender, engine::ui::TouchPhase phase);

    engine::Sprite* dSprite = nullptr;
    engine::ui::Button* slotBtn = nullptr;
    int index = album::kEmptySlot;
    std::string savePath;
    std::string fileName;

private:
    void showEmptyFrame();
};
