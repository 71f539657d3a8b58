/*
 * A node that shows a texture or a rectangle of one. setImage and setFrame look the picture up in
 * the caches and pass it to setTexture, which also sets the content size; draw maps the rectangle
 * onto the transformed corners of the content area.
 */
#include "engine/sprite.h"

#include "engine/canvas.h"

namespace engine {

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

Sprite* Sprite::create() {
    auto* sprite = makeAutoreleased<Sprite>();
    return sprite->init() ? sprite : nullptr;
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* sprite = create();
    // If the picture cannot be loaded the sprite is still returned, with nothing to draw.
    if (sprite) sprite->setImage(file);
    return sprite;
}

Sprite* Sprite::createWithFrame(const std::string& frameName) {
    Sprite* sprite = create();
    if (sprite) sprite->setFrame(frameName);
    return sprite;
}

bool Sprite::setImage(const std::string& file) { return setImage(file, Detail::AsCached); }

bool Sprite::setImage(const std::string& file, Detail detail) {
    Texture* texture = TextureCache::instance().request({.pictures = {file}, .detail = detail}).first();
    // On failure the sprite keeps the picture it had.
    if (!texture) return false;
    setTexture(texture, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())));
    // Must follow setTexture, which sets the name to the texture's path.
    imageName_ = file;
    return true;
}

bool Sprite::setFrame(const std::string& frameName) {
    const SpriteFrame* frame = SpriteFrameCache::instance().frameNamed(frameName);
    if (!frame || !frame->texture) {
        logError("Sprite: no sprite frame named '" + frameName + "'");
        return false;
    }
    setTexture(frame->texture.get(), frame->rect);
    // Set last for the same reason: the frame's name replaces the path of the texture it is cut
    // from.
    imageName_ = frameName;
    return true;
}

void Sprite::setTexture(Texture* texture, const Rect& pixels) {
    texture_ = texture;
    pixels_ = pixels;
    imageName_ = texture ? texture->path() : "";
    // Overwrites any size set earlier; without a texture the size is empty.
    setContentSize(texture ? pixels.size : Size());
}

void Sprite::draw(Canvas& canvas, const Affine& world, float alpha) {
    if (!texture_) return;
    Size size = contentSize();
    Vec2 corners[4];
    // Built from the content size, not from pixels_, so a size set after the texture stretches the
    // picture.
    transformCorners(world, Rect(0, 0, size.width, size.height), corners);
    canvas.drawTexture(texture_.get(), pixels_, corners, color_, alpha);
}

}  // namespace engine
