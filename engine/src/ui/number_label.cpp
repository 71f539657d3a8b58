/*
 * Writes text with characters cut from a grid picture, one fixed-size cell per byte. setAtlas
 * stores the grid and hands the text to setText, which sizes the label; draw then finds each
 * byte's cell by its distance from the start character.
 */
#include "engine/ui.h"

namespace engine::ui {

NumberLabel* NumberLabel::create() { return makeAutoreleased<NumberLabel>(); }

NumberLabel* NumberLabel::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startChar) {
    NumberLabel* atlas = create();
    atlas->setAtlas(text, charMapFile, itemWidth, itemHeight, startChar);
    return atlas;
}

void NumberLabel::setAtlas(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                            const std::string& startChar) {
    if (itemWidth <= 0 || itemHeight <= 0) {
        logError("NumberLabel: item size " + std::to_string(itemWidth) + "x" + std::to_string(itemHeight) +
                 " for \"" + charMapFile + "\" is not positive");
        // Zero in both makes the label's size zero and stops draw before it divides by them.
        itemWidth = itemHeight = 0;
    }
    texture_ = charMapFile.empty() ? nullptr : TextureCache::instance().request({.pictures = {charMapFile}}).first();
    imageName_ = charMapFile;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar.empty() ? '0' : startChar[0];
    // Comes last because the content size is computed from the cell size stored above.
    setText(text);
}

void NumberLabel::setText(const std::string& text) {
    text_ = text;
    setContentSize({static_cast<float>(text_.size() * itemWidth_), static_cast<float>(itemHeight_)});
}

// Characters are laid out in rows of the picture, left to right, from
// `startChar` on; a character outside the picture leaves its cell empty.
void NumberLabel::draw(Canvas& canvas, const Affine& world, float alpha) {
    if (!texture_ || itemWidth_ <= 0 || itemHeight_ <= 0) return;
    int columns = texture_->width() / itemWidth_;
    int rows = texture_->height() / itemHeight_;
    if (columns <= 0 || rows <= 0) return;
    for (size_t i = 0; i < text_.size(); ++i) {
        // Unsigned, so that bytes above 127 do not turn negative where char is signed.
        int index = static_cast<unsigned char>(text_[i]) - static_cast<unsigned char>(startChar_);
        // A space (32) with start '0' (48) gives -16: it is skipped, but later characters keep
        // their places because the cell's position comes from i.
        if (index < 0 || index >= columns * rows) continue;
        // With 5 columns of 32x20 cells starting at '0', '7' has index 7: column 2, row 1, so the
        // source starts at (64, 20).
        Rect source(static_cast<float>(index % columns * itemWidth_), static_cast<float>(index / columns * itemHeight_),
                    static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
        Rect cell(static_cast<float>(i * itemWidth_), 0, static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
        Vec2 corners[4];
        transformCorners(world, cell, corners);
        canvas.drawTexture(texture_.get(), source, corners, color(), alpha);
    }
}

}  // namespace engine::ui
