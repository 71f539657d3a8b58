#include "shell/coming_soon.h"

#include "shell/exit.h"
#include "shell/screen.h"

using engine::ui::TouchPhase;

ComingSoon* ComingSoon::create(int activity) {
    auto* layer = engine::makeAutoreleased<ComingSoon>();
    layer->activity = activity;
    return layer->init() ? layer : nullptr;
}

engine::Scene* ComingSoon::createScene(int activity) {
    engine::Scene* scene = engine::Scene::create();
    if (ComingSoon* layer = create(activity)) scene->addChild(layer);
    return scene;
}

bool ComingSoon::init() {
    if (!Layer::init()) return false;
    Exit::setExit(this);
    engine::Size visible = engine::Director::instance()->getVisibleSize();
    auto* picture = engine::Sprite::create("image/select/btn" + std::to_string(activity) + ".png");
    picture->setPosition(visible.width / 2, visible.height / 2);
    addChild(picture);
    auto* home = engine::ui::Button::create("image/select/home.png", "image/select/home_p.png");
    home->setName("home");
    home->setPosition(100, visible.height - 90);
    home->setTouchCallback([this](engine::Ref* sender, TouchPhase type) { homeEvent(sender, type); });
    addChild(home);
    return true;
}

void ComingSoon::homeEvent(engine::Ref*, TouchPhase type) {
    if (type == TouchPhase::Began) shell::playButtonSound();
    if (type == TouchPhase::Ended) shell::goHome();
}
