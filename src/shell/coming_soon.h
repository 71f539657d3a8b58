// Stands in for an activity that is not built yet: its picture and a home
// button back to the main menu.
#pragma once

#include "engine/scene.h"
#include "engine/ui.h"
#include "shell/scene_names.h"

class ComingSoon : public engine::Layer {
public:
    static ComingSoon* create(int activity);
    static engine::Scene* createScene(int activity);
    bool init() override;
    std::string typeName() const override { return "ComingSoon"; }
    static const shell::ScreenNames& screenNames();
    void homeEvent(engine::Ref* sender, engine::ui::TouchPhase type);

    int activity = 0;
};
