// The activity selection screen: one button per activity, unlocked in turn.
#pragma once

#include "engine/scene.h"
#include "engine/ui.h"
#include "kit/scene_names.h"
#include "kit/screen.h"

class Select : public kit::Screen<Select> {
public:
    static constexpr const char* kName = "Select";
    static const kit::ScreenNames& screenNames();
    bool init() override;
    // The screens this one can lead to, got ready while it is shown.
    kit::ScreensAhead screensAhead() const;

    void homeEvent(engine::Ref* sender, engine::ui::TouchPhase type);
    void playEvent(engine::Ref* sender, engine::ui::TouchPhase type, int index);

private:
    void setActivityButton(const kit::SceneChildren& children, int index);
};
