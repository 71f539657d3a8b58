// The activity selection screen: one button per activity, unlocked in turn.
#pragma once

#include "engine/scene.h"
#include "engine/ui.h"
#include "shell/scene_names.h"
#include "shell/screen.h"

class Select : public shell::Screen<Select> {
public:
    static constexpr const char* kName = "Select";
    static const shell::ScreenNames& screenNames();
    bool init() override;
    // The screens this one can lead to, got ready while it is shown.
    shell::ScreensAhead screensAhead() const;

    void homeEvent(engine::Ref* sender, engine::ui::TouchPhase type);
    void playEvent(engine::Ref* sender, engine::ui::TouchPhase type, int index);

private:
    void setActivityButton(const shell::SceneChildren& children, int index);
};
