/*
 * Shows the left part of a picture in proportion to a percentage, cutting the picture instead of
 * squeezing it. The image and the percentage may be set in either order, since draw combines what
 * is stored.
 */
#include <algorithm>

#include "engine/ui.h"

namespace engine::ui {

LoadingBar* LoadingBar::create() { return makeAutoreleased<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& texture, float percent) {
    LoadingBar* bar = create();
    bar->setImage(texture);
    bar->setPercent(percent);
    return bar;
}

void LoadingBar::setImage(const std::string& file, ImageSource type) {
    // Unlike a button's face, an empty name keeps the present picture.
    if (file.empty()) return;
    if (type == ImageSource::SpriteSheet) {
        const SpriteFrame* frame = SpriteFrameCache::instance().frameNamed(file);
        if (!frame || !frame->texture) {
            logError("LoadingBar: no sprite frame named \"" + file + "\"");
            return;
        }
        texture_ = frame->texture;
        pixels_ = frame->rect;
    } else {
        Texture* texture = TextureCache::instance().request({.pictures = {file}}).first();
        if (!texture) return;
        texture_ = texture;
        pixels_ = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    }
    imageName_ = file;
    setContentSize(pixels_.size);
}

// Keeps percent_ within 0 to 100: -5 becomes 0 and 130 becomes 100. Beyond 100, draw would reach
// past the picture's rectangle, into its neighbours on a sprite sheet.
void LoadingBar::setPercent(float percent) {
    // Written so that NaN ends up as 0.
    percent_ = percent > 0 ? std::min(percent, 100.0f) : 0.0f;
}

void LoadingBar::draw(Canvas& canvas, const Affine& world, float alpha) {
    if (!texture_ || percent_ <= 0) return;
    float part = percent_ / 100;
    Size size = contentSize();
    // Source and target are cut by the same factor: at 25 percent, a 200 pixel wide picture gives
    // its left 50 pixels to the left quarter of the bar.
    Rect source(pixels_.origin.x, pixels_.origin.y, pixels_.size.width * part, pixels_.size.height);
    Vec2 corners[4];
    transformCorners(world, Rect(0, 0, size.width * part, size.height), corners);
    canvas.drawTexture(texture_.get(), source, corners, color(), alpha);
}

}  // namespace engine::ui
