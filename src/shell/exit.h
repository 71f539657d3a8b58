// The back-key exit prompt: an invisible node a screen attaches to itself.
#pragma once

#include "engine/event.h"
#include "engine/scene.h"
#include "engine/ui.h"

class Exit : public engine::Node {
public:
    static Exit* create();
    // Attaches a new exit prompt to a screen layer.
    static void setExit(engine::Layer* layer);
    std::string typeName() const override { return "Exit"; }

    // Registers the key listener, once.
    void createExit();
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    void exitEvent(engine::Ref* sender, engine::ui::TouchPhase type, bool yes);

    engine::Layer* hostLayer;
    bool canShowPrompt;
    bool hasKeyListener;

private:
    void openPrompt();
    void closePrompt();
};
