// The activity selection screen: one button per activity, unlocked in turn.
#pragma once

#include "engine/scene.h"
#include "engine/ui.h"

class Select : public engine::Layer {
public:
    static Select* create();
    static engine::Scene* createScene();
    bool init() override;
    std::string typeName() const override { return "Select"; }

    void homeEvent(engine::Ref* sender, engine::ui::TouchPhase type);
    void playEvent(engine::Ref* sender, engine::ui::TouchPhase type, int index);

private:
    void setActivityButton(engine::Node* root, int index);
};
