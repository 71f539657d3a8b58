/*
 * Shows a button as one of up to three pictures, choosing among them at each draw from the enabled
 * and highlighted flags. The setters all go through loadFace, which fills a face with a texture
 * and the pixel rectangle to cut from it. Widget's touch handlers change the highlight that draw
 * reads.
 */
#include "engine/ui.h"

namespace engine::ui {

Button* Button::create() {
    auto* button = makeAutoreleased<Button>();
    button->setTouchable(true);
    return button;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       ImageSource type) {
    Button* button = create();
    button->setImages(normal, pressed, disabled, type);
    return button;
}

void Button::setImages(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          ImageSource type) {
    setNormalImage(normal, type);
    setPressedImage(pressed, type);
    setDisabledImage(disabled, type);
}

// Only the normal picture sets the content size, which is also the area Widget tests touches
// against; a larger pressed or disabled picture does not widen it. Clearing the face succeeds too,
// but without a texture the old size stays.
void Button::setNormalImage(const std::string& file, ImageSource type) {
    if (loadFace(normal_, normalName_, file, type) && normal_.texture)
        setContentSize({normal_.pixels.size.width, normal_.pixels.size.height});
}

void Button::setPressedImage(const std::string& file, ImageSource type) {
    loadFace(pressed_, pressedName_, file, type);
}

void Button::setDisabledImage(const std::string& file, ImageSource type) {
    loadFace(disabled_, disabledName_, file, type);
}

// An empty name clears the face; a picture that cannot be found leaves the
// face as it was (the loaders log the missing file).
bool Button::loadFace(Face& face, std::string& name, const std::string& file, ImageSource type) {
    if (file.empty()) {
        face = {};
        name.clear();
        return true;
    }
    if (type == ImageSource::SpriteSheet) {
        const SpriteFrame* frame = SpriteFrameCache::instance().frameNamed(file);
        if (!frame || !frame->texture) {
            logError("Button: no sprite frame named \"" + file + "\"");
            return false;
        }
        face = {frame->texture, frame->rect};
    } else {
        Texture* texture = TextureCache::instance().request({.pictures = {file}}).first();
        if (!texture) return false;
        face = {texture, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()))};
    }
    // Written once the lookup has succeeded, so the name and the face change together.
    name = file;
    return true;
}

// Keep this order the same as in draw, or the name returned would differ from the picture shown. A
// disabled button without a disabled picture falls through to the pressed or normal one.
const std::string& Button::currentImage() const {
    if (!enabled_ && disabled_.texture) return disabledName_;
    if (highlighted_ && pressed_.texture) return pressedName_;
    return normalName_;
}

void Button::draw(Canvas& canvas, const Affine& world, float alpha) {
    const Face* face = &normal_;
    if (!enabled_ && disabled_.texture) face = &disabled_;
    else if (highlighted_ && pressed_.texture) face = &pressed_;
    if (!face->texture) return;
    // Each face keeps its own size, centred on the button.
    Size size = contentSize();
    Size own = face->pixels.size;
    // The origin goes negative for a face larger than the button: 120x50 on a 100x40 button starts
    // at (-10, -5).
    Rect quad((size.width - own.width) / 2, (size.height - own.height) / 2, own.width, own.height);
    Vec2 corners[4];
    transformCorners(world, quad, corners);
    canvas.drawTexture(face->texture.get(), face->pixels, corners, color(), alpha);
}

}  // namespace engine::ui
