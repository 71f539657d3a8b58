#include "shell/exit.h"

#include "engine/files.h"
#include "shell/screen.h"

using engine::ui::Button;
using engine::ui::TouchPhase;

namespace {

// A picture that is there but does not decode is as good as missing.
bool pictureLoads(const std::string& file) {
    std::string error;
    if (engine::TextureCache::instance().addImage(file, &error)) return true;
    engine::logError("exit prompt: " + error + "; that part is left out");
    return false;
}

Button* promptButton(const std::string& file) {
    if (!pictureLoads(file)) return nullptr;
    return Button::create(file, file);
}

}  // namespace

const shell::ScreenNames& Exit::screenNames() {
    static const shell::ScreenNames names{
        "exit prompt", false, {}, {"Exit/bg.png", "Exit/0.png", "Exit/yes.png", "Exit/no.png"}};
    return names;
}

void Exit::setExit(engine::Layer* layer) {
    Exit* node = Exit::create();
    if (!node) return;
    node->canShowPrompt = true;
    node->hasKeyListener = false;
    node->createExit();
    node->hostLayer = layer;
    layer->addChild(node);
}

void Exit::createExit() {
    if (hasKeyListener) return;
    hasKeyListener = true;
    auto* listener = engine::KeyListener::create();
    listener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
    engine::EventDispatcher::instance().addSceneGraphListener(listener, this);
}

void Exit::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back) return;
    if (canShowPrompt) openPrompt();
    else closePrompt();
}

void Exit::openPrompt() {
    canShowPrompt = false;
    // A finger already on the screen must not act under the prompt.
    engine::EventDispatcher::instance().cancelAllTouches();
    engine::Size visible = engine::Director::instance()->getVisibleSize();
    engine::Vec2 centre(visible.width / 2, visible.height / 2);

    // Without its picture the backdrop still covers the screen, so the
    // screen beneath stays untouchable while the prompt is open.
    Button* backdrop = promptButton("Exit/bg.png");
    if (!backdrop) {
        backdrop = Button::create();
        backdrop->setContentSize(visible);
    }
    backdrop->setName("exit");
    backdrop->setPosition(centre);
    hostLayer->addChild(backdrop, 9999);

    if (pictureLoads("Exit/0.png")) {
        engine::Sprite* message = engine::Sprite::create("Exit/0.png");
        message->setPosition(centre);
        backdrop->addChild(message);
    }
    const struct { const char* file; float dx; bool yes; } choices[] = {{"Exit/yes.png", -100, true},
                                                                       {"Exit/no.png", 100, false}};
    for (const auto& choice : choices) {
        Button* button = promptButton(choice.file);
        if (!button) continue;
        button->setPosition(centre.x + choice.dx, centre.y);
        backdrop->addChild(button);
        bool yes = choice.yes;
        button->setTouchCallback(
            [this, yes](engine::Ref* sender, TouchPhase type) { exitEvent(sender, type, yes); });
    }
    engine::Director::instance()->pause();
}

// A screen that goes while its prompt is open takes the pause with it, so the
// next screen never starts frozen without a prompt over it.
void Exit::onExit() {
    if (!canShowPrompt) {
        canShowPrompt = true;
        engine::Director::instance()->resume();
    }
    engine::Node::onExit();
}

void Exit::closePrompt() {
    canShowPrompt = true;
    if (engine::Node* prompt = hostLayer->getChildByName("exit")) hostLayer->removeChild(prompt, true);
    engine::Director::instance()->resume();
}

void Exit::exitEvent(engine::Ref*, TouchPhase type, bool yes) {
    if (type != TouchPhase::Ended) return;
    if (yes) engine::Director::instance()->end();
    else closePrompt();
}
