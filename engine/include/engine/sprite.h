// A node that draws a picture.
#pragma once

#include <string>

#include "engine/base.h"
#include "engine/textures.h"
#include "engine/node.h"

namespace engine {

// A picture from a file, or from a frame of a sprite sheet.
class Sprite : public Node {
public:
    static Sprite* create();
    // nullptr-safe: a missing picture gives a sprite that draws nothing.
    static Sprite* create(const std::string& file);
    static Sprite* createWithFrame(const std::string& frameName);
    Sprite();
    std::string typeName() const override { return "Sprite"; }

    // Replaces the picture; the sprite takes the size of the new image.
    // Returns false (and keeps drawing nothing) when it cannot be loaded.
    bool setImage(const std::string& file);
    // The same, with as many of the picture's pixels as `detail` asks.
    bool setImage(const std::string& file, Detail detail);
    bool setFrame(const std::string& frameName);
    void setTexture(Texture* texture, const Rect& pixels);
    Texture* texture() const { return texture_.get(); }
    // The file or frame name last given, "" if none.
    const std::string& imageName() const { return imageName_; }

    void draw(Canvas& canvas, const Affine& world, float alpha) override;

private:
    RefPtr<Texture> texture_;
    Rect pixels_;
    std::string imageName_;
};

}  // namespace engine
