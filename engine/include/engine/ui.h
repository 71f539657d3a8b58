// UI widgets: the button with touch callbacks, the loading bar and the atlas
// number label.
//
//     auto* play = ui::Button::create("image/play.png", "image/play_down.png");
//     play->setTouchCallback([](Ref*, ui::TouchPhase phase) {
//         if (phase == ui::TouchPhase::Ended) { ... }
//     });
//     ui::LoadingBar::create("Loading/bar.png", 40)->setPercent(80);
#pragma once

#include <functional>
#include <string>

#include "engine/event.h"
#include "engine/scene.h"

namespace engine::ui {

// Phase of a button touch: 0 began, 1 moved, 2 ended (released inside),
// 3 cancelled (released outside, or cancelled by the system).
enum class TouchPhase : int { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

enum class ImageSource { File = 0, SpriteSheet = 1 };

// Base of the widgets: a node that can take touches through its own listener.
class Widget : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchPhase type)>;
    Widget();
    ~Widget() override;
    std::string typeName() const override { return "Widget"; }
    // Turning touch on registers the widget's swallowing listener at its
    // scene-graph priority; turning it off unregisters it. A listener dropped
    // by removeAllListeners() comes back only when the widget enters the
    // running scene again.
    void setTouchable(bool on);
    bool isTouchable() const { return touchEnabled_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isHighlighted() const { return highlighted_; }
    // A new binding replaces the old one.
    void setTouchCallback(const TouchCallback& callback) { callback_ = callback; }
    // Whether a touch at `world` lands inside this widget.
    bool hitTest(Vec2 world) const;
    void onEnter() override;

protected:
    virtual void onPressStateChanged() {}
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    void fire(TouchPhase type);
    void setHighlighted(bool on);
    void registerTouchListener();

    TouchCallback callback_;
    RefPtr<TouchListener> listener_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
};

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", ImageSource type = ImageSource::File);
    std::string typeName() const override { return "Button"; }

    void setImages(const std::string& normal, const std::string& pressed, const std::string& disabled = "",
                      ImageSource type = ImageSource::File);
    void setNormalImage(const std::string& file, ImageSource type = ImageSource::File);
    void setPressedImage(const std::string& file, ImageSource type = ImageSource::File);
    void setDisabledImage(const std::string& file, ImageSource type = ImageSource::File);
    const std::string& normalImage() const { return normalName_; }
    const std::string& pressedImage() const { return pressedName_; }
    const std::string& disabledImage() const { return disabledName_; }
    // The picture drawn now: pressed while held, disabled when disabled.
    const std::string& currentImage() const;

    void draw(Canvas& canvas, const Affine& world, float alpha) override;

private:
    struct Face {
        RefPtr<Texture> texture;
        Rect pixels;
    };
    bool loadFace(Face& face, std::string& name, const std::string& file, ImageSource type);
    Face normal_, pressed_, disabled_;
    std::string normalName_, pressedName_, disabledName_;
};

// A bar filled from the left to `percent` of its width.
class LoadingBar : public Widget {
public:
    static LoadingBar* create();
    static LoadingBar* create(const std::string& texture, float percent = 0);
    std::string typeName() const override { return "LoadingBar"; }
    void setImage(const std::string& file, ImageSource type = ImageSource::File);
    const std::string& imageName() const { return imageName_; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float percent() const { return percent_; }
    void draw(Canvas& canvas, const Affine& world, float alpha) override;

private:
    RefPtr<Texture> texture_;
    Rect pixels_;
    std::string imageName_;
    float percent_ = 0;
};

// Shows a string of digits from a strip picture holding the characters from
// `startChar` on, each `itemWidth` x `itemHeight` pixels.
class NumberLabel : public Widget {
public:
    static NumberLabel* create();
    static NumberLabel* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startChar);
    std::string typeName() const override { return "NumberLabel"; }
    void setAtlas(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startChar);
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    const std::string& imageName() const { return imageName_; }
    void draw(Canvas& canvas, const Affine& world, float alpha) override;

private:
    RefPtr<Texture> texture_;
    std::string imageName_;
    std::string text_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    char startChar_ = '0';
};

}  // namespace engine::ui
