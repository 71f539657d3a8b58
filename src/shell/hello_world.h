// The main menu: play opens the selection screen, look the photo album.
#pragma once

#include "engine/scene.h"
#include "engine/ui.h"

class HelloWorld : public engine::Layer {
public:
    static HelloWorld* create();
    static engine::Scene* createScene();
    bool init() override;
    std::string typeName() const override { return "HelloWorld"; }

    void playEvent(engine::Ref* sender, engine::ui::TouchPhase type);
    void moreEvent(engine::Ref* sender, engine::ui::TouchPhase type);
    void mailEvent(engine::Ref* sender, engine::ui::TouchPhase type);
    void zanEvent(engine::Ref* sender, engine::ui::TouchPhase type);
    void lookEvent(engine::Ref* sender, engine::ui::TouchPhase type, engine::Node* badge);

private:
    void bindButtons(engine::Node* root);
};
