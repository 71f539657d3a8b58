// The application object: context attributes, the launch and the lifecycle.
#pragma once

#include "engine/scene.h"

class Game : public engine::Application {
public:
    void contextAttributes() override;
    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;
};
