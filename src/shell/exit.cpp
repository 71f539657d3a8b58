#include "shell/exit.h"

#include "engine/textures.h"
#include "kit/screen.h"

using engine::ui::Button;
using engine::ui::TouchPhase;

namespace {

// A picture that is there but does not decode is as good as missing; the
// texture cache logs either once.
bool pictureLoads(const std::string& file) { return engine::TextureCache::instance().request({.pictures = {file}}).first() != nullptr; }

Button* promptButton(const std::string& file) {
    if (!pictureLoads(file)) return nullptr;
    return Button::create(file, file);
}

}  // namespace

const kit::ScreenNames& Exit::screenNames() {
    static const kit::ScreenNames names{
        "exit prompt", {}, {"Exit/bg.png", "Exit/0.png", "Exit/yes.png", "Exit/no.png"}};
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
    engine::Size visible = engine::Director::instance().visibleSize();
    engine::Vec2 centre(visible.width / 2, visible.height / 2);

    auto* prompt = engine::Node::create();
    prompt->setName("exit");
    kit::pushOverlay(hostLayer, prompt, 9999);
    // Whatever the pictures do, the screen beneath takes no touch.
    kit::addTouchCover(prompt);
    for (const char* picture : {"Exit/bg.png", "Exit/0.png"}) {
        if (!pictureLoads(picture)) continue;
        engine::Sprite* sprite = engine::Sprite::create(picture);
        sprite->setPosition(centre);
        prompt->addChild(sprite);
    }
    const struct { const char* file; float dx; bool yes; } choices[] = {{"Exit/yes.png", -100, true},
                                                                       {"Exit/no.png", 100, false}};
    for (const auto& choice : choices) {
        Button* button = promptButton(choice.file);
        if (!button) continue;
        button->setPosition(centre.x + choice.dx, centre.y);
        prompt->addChild(button);
        kit::bind(button, this, &Exit::exitEvent, choice.yes);
    }
    engine::Director::instance().pause();
}

// A screen that goes while its prompt is open takes the pause with it, so the
// next screen never starts frozen without a prompt over it.
void Exit::onExit() {
    if (!canShowPrompt) {
        canShowPrompt = true;
        engine::Director::instance().resume();
    }
    engine::Node::onExit();
}

void Exit::closePrompt() {
    canShowPrompt = true;
    if (engine::Node* prompt = hostLayer->childNamed("exit")) kit::popOverlay(prompt);
    engine::Director::instance().resume();
}

void Exit::exitEvent(engine::Ref*, TouchPhase type, bool yes) {
    if (!kit::released(type)) return;
    if (yes) engine::Director::instance().end();
    else closePrompt();
}
