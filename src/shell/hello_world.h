// The main menu: play opens the selection screen, look the photo album.
#pragma once

#include "album/photo_layer.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "kit/scene_names.h"
#include "kit/screen.h"

class HelloWorld : public kit::Screen<HelloWorld> {
public:
    static constexpr const char* kName = "HelloWorld";
    static const kit::ScreenNames& screenNames();
    bool init() override;
    // The screens this one can lead to, got ready while it is shown.
    kit::ScreensAhead screensAhead() const;

    void playEvent(engine::Ref* sender, engine::ui::TouchPhase type);
    void moreEvent(engine::Ref* sender, engine::ui::TouchPhase type);
    void mailEvent(engine::Ref* sender, engine::ui::TouchPhase type);
    void zanEvent(engine::Ref* sender, engine::ui::TouchPhase type);
    void lookEvent(engine::Ref* sender, engine::ui::TouchPhase type, engine::Node* badge);

private:
    void bindButtons(const kit::SceneChildren& children);

    // The album's first page, from the press of "look" to its release.
    PhotoLayer::HeldPhotos firstPage_;
};
