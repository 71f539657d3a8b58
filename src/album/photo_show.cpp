/*
 * Fills one album slot with a photo or the empty frame, and passes touches on its button to the
 * shared enlarged view. The number kept at the last fill decides which photo a touch opens.
 */
#include "album/photo_show.h"

#include "album/big_show.h"
#include "album/photo_store.h"
#include "engine/textures.h"

namespace {
const char* const kEmptyFrame = "image/di.png";
}

// Needs slotBtn and dSprite set beforehand, as PhotoLayer::buildSlots does.
void PhotoShow::initSelf(int n, const std::string& path) {
    kit::bind(slotBtn, this, &PhotoShow::showEvent);
    savePath = path;
    setIamge(n);
}

void PhotoShow::setIamge(int n) {
    index = n;
    if (!dSprite) return;
    if (n == album::kEmptySlot) return showEmptyFrame();
    // Measured before setImage changes the content size: a 200 x 100 box and a 400 x 400 photo
    // give scales 0.5 and 0.25.
    engine::Size before = dSprite->boundingBox().size;
    fileName = photos::fileName(n);
    // A failed capture or a file deleted by hand: the cache has logged the
    // file, the slot shows an empty frame and cannot be enlarged.
    if (!dSprite->setImage(savePath + fileName)) {
        fileName.clear();
        index = album::kEmptySlot;
        return showEmptyFrame();
    }
    if (auto scale = album::stretchScale(before, dSprite->contentSize())) {
        dSprite->setScaleX(scale->x);
        dSprite->setScaleY(scale->y);
    }
}

void PhotoShow::showEmptyFrame() {
    dSprite->setImage(kEmptyFrame);
    // Drops the previous photo's stretch, which would distort the frame.
    dSprite->setScaleX(1);
    dSprite->setScaleY(1);
}

void PhotoShow::showEvent(engine::Ref*, engine::ui::TouchPhase phase) {
    if (index == album::kEmptySlot) return;
    BigShow* view = BigShow::getInstance();
    if (phase == engine::ui::TouchPhase::Began) view->readAhead(index);
    if (phase == engine::ui::TouchPhase::Cancelled) view->letGo();
    if (kit::released(phase)) view->show(index);
}
