// The hooks the host calls on the game's application object.
#pragma once

namespace engine {

// The game's application object derives from this; the host asks it for the
// context attributes, the launch and the lifecycle notifications.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* instance();
    virtual void contextAttributes() {}
    virtual bool launch() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
};

}  // namespace engine
