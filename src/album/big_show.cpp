#include "album/big_show.h"

#include <cmath>

#include "album/album_pages.h"
#include "album/photo_store.h"
#include "engine/textures.h"
#include "engine/view.h"

BigShow* big = nullptr;

BigShow::~BigShow() {
    if (big == this) big = nullptr;
}

BigShow* BigShow::getInstance() {
    if (!big) big = kit::create<BigShow>();
    return big;
}

void BigShow::initSelf(const std::string& path) {
    savePath = path;
    kit::bind(outBtn, this, &BigShow::backEvent);
    setShown(false);
}

// Over the whole screen it needs the screen's pixels, those the thumbnail
// went without, but never more (an 8000 x 8000 photo is a quarter of a
// gigabyte whole), and only while it shows: closed, the view lets its photo
// go.
engine::PictureRequest BigShow::requestFor(int n, engine::PictureRequest::When when) const {
    return {.pictures = {savePath + photos::fileName(n)},
            .largest = screenPixels(),
            .detail = engine::Detail::Full,
            .when = when,
            .keep = engine::PictureRequest::Keep::WhileShown};
}

void BigShow::readAhead(int n) {
    readingAhead_ = std::make_shared<engine::RefPtr<engine::Texture>>();
    engine::PictureRequest request = requestFor(n, engine::PictureRequest::When::Background);
    // A photo that cannot be read is reported when it is shown.
    request.logFailures = false;
    request.done = [held = readingAhead_](engine::Texture* photo) { *held = photo; };
    engine::TextureCache::instance().request(request);
}

void BigShow::letGo() { readingAhead_.reset(); }

void BigShow::show(int n) {
    if (!showSprite) return;
    fileName = photos::fileName(n);
    // Found ready when its press read it ahead.
    engine::TextureCache::instance().request(requestFor(n, engine::PictureRequest::When::Now));
    letGo();
    if (!showSprite->setImage(savePath + fileName)) return;
    setShown(true);
    engine::Size visible = engine::Director::instance().visibleSize();
    if (auto scale = album::stretchScale(visible, showSprite->contentSize())) {
        showSprite->setScaleX(scale->x);
        showSprite->setScaleY(scale->y);
    }
}

engine::PixelSize BigShow::screenPixels() {
    engine::View* view = engine::Director::instance().view();
    engine::Size frame = view ? view->frameSize() : engine::Size();
    return {int(std::ceil(frame.width)), int(std::ceil(frame.height))};
}

void BigShow::backEvent(engine::Ref*, engine::ui::TouchPhase phase) {
    if (kit::released(phase)) setShown(false);
}

void BigShow::removeSelf() {
    removeFromParent();
    if (big == this) big = nullptr;
}

void BigShow::setShown(bool shown) {
    if (outBtn) outBtn->setVisible(shown);
    if (!showSprite) return;
    showSprite->setVisible(shown);
    if (shown) return;
    // Hidden, the view lets its photo go, and the engine frees it.
    showSprite->setTexture(nullptr, engine::Rect());
}
