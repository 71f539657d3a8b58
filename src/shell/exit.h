// The back-key exit prompt: an invisible node a screen attaches to itself.
#pragma once

#include "engine/event.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "kit/scene_names.h"
#include "kit/screen.h"

class Exit : public kit::Screen<Exit, engine::Node> {
public:
    static constexpr const char* kName = "Exit";
    static const kit::ScreenNames& screenNames();
    // Attaches a new exit prompt to a screen layer.
    static void setExit(engine::Layer* layer);
    void onExit() override;

    // Registers the key listener, once.
    void createExit();
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    void exitEvent(engine::Ref* sender, engine::ui::TouchPhase type, bool yes);

    engine::Layer* hostLayer = nullptr;
    bool canShowPrompt = false;
    bool hasKeyListener = false;

private:
    void openPrompt();
    void closePrompt();
};
