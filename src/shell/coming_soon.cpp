/*
 * Shows a placeholder screen for an activity index: the picture of its selection button, a home
 * button and the back-key exit prompt. createScene() wraps the layer that create() builds, and
 * homeEvent() leads back to the main menu.
 */
#include "shell/coming_soon.h"

#include "shell/exit.h"
#include "shell/screen.h"

using engine::ui::TouchPhase;

ComingSoon* ComingSoon::create(int activity) {
    auto* layer = new (std::nothrow) ComingSoon();
    if (!layer) return nullptr;
    // Must come before init(), which builds the picture's name from it: activity 2 shows
    // image/select/btn2.png. Pictures are listed for 0 to 3.
    layer->activity = activity;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

const shell::ScreenNames& ComingSoon::screenNames() {
    using namespace shell;
    static const ScreenNames names{
        "coming soon", false, {},
        joined<std::string>({numbered("image/select/btn", 0, 3, ".png"),
                             {"image/select/home.png", "image/select/home_p.png"}})};
    return names;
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
    // Measured down from the top edge: with a visible height of 640, the button sits at (100,
    // 550).
    home->setPosition(100, visible.height - 90);
    shell::bind(home, this, &ComingSoon::homeEvent);
    addChild(home);
    return true;
}

void ComingSoon::homeEvent(engine::Ref*, TouchPhase type) {
    if (shell::pressed(type)) shell::goHome();
}
