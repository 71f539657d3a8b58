#include "shell/hello_world.h"

#include "engine/audio.h"
#include "engine/scenefile.h"
#include "engine/store.h"
#include "shell/exit.h"
#include "shell/screen.h"
#include "shell/select.h"

using engine::ui::Button;
using engine::ui::TouchPhase;

namespace {
const char* const kSceneFile = "MainScene.csb";
}

HelloWorld* HelloWorld::create() { return shell::createZeroed<HelloWorld>(); }

engine::Scene* HelloWorld::createScene() { return shell::createSceneWith<HelloWorld>(); }

bool HelloWorld::init() {
    if (!Layer::init()) return false;
    Exit::setExit(this);
    engine::Node* root = shell::loadSceneInto(this, kSceneFile);
    if (root) {
        if (engine::Timeline* timeline = engine::SceneLoader::loadTimeline(kSceneFile)) {
            root->runAction(timeline);
            timeline->play(0, 40, true);
        }
        bindButtons(root);
    }
    auto* audio = engine::AudioEngine::instance();
    audio->preloadEffect("sound/btn.mp3");
    audio->preloadMusic("sound/bg.mp3");
    if (!audio->isMusicPlaying()) audio->playMusic("sound/bg.mp3", true);
    return true;
}

void HelloWorld::bindButtons(engine::Node* root) {
    using namespace std::placeholders;
    if (Button* play = shell::findButton(root, "play", kSceneFile)) {
        play->setTouchCallback(std::bind(&HelloWorld::playEvent, this, _1, _2));
        play->setPositionX(play->getPositionX() - 60);
    }
    if (Button* more = shell::findButton(root, "more", kSceneFile)) {
        more->setVisible(false);
        more->setTouchCallback(std::bind(&HelloWorld::moreEvent, this, _1, _2));
    }
    if (Button* mail = shell::findButton(root, "mail", kSceneFile)) {
        mail->setTouchCallback(std::bind(&HelloWorld::mailEvent, this, _1, _2));
        mail->setVisible(false);
    }
    Button* zan = shell::findButton(root, "zan", kSceneFile);
    if (zan) {
        zan->setTouchCallback(std::bind(&HelloWorld::zanEvent, this, _1, _2));
        zan->setVisible(false);
    }
    if (Button* look = shell::findButton(root, "look", kSceneFile)) {
        if (zan) look->setPosition(zan->getPosition());
        engine::Node* badge = shell::findChild(look, "new", kSceneFile);
        look->setTouchCallback(std::bind(&HelloWorld::lookEvent, this, _1, _2, badge));
        if (badge) badge->setVisible(engine::Store::instance()->getBool("isHaveNew", false));
    }
}

void HelloWorld::playEvent(engine::Ref*, TouchPhase type) {
    if (type == TouchPhase::Began) shell::playButtonSound();
    if (type == TouchPhase::Ended) engine::Director::instance()->replaceScene(Select::createScene());
}

void HelloWorld::moreEvent(engine::Ref*, TouchPhase type) {
    if (type == TouchPhase::Began) shell::playButtonSound();
}

void HelloWorld::mailEvent(engine::Ref*, TouchPhase type) {
    if (type == TouchPhase::Began) shell::playButtonSound();
}

void HelloWorld::zanEvent(engine::Ref*, TouchPhase type) {
    if (type == TouchPhase::Began) shell::playButtonSound();
}

void HelloWorld::lookEvent(engine::Ref*, TouchPhase type, engine::Node* badge) {
    if (type == TouchPhase::Began) shell::playButtonSound();
    if (type != TouchPhase::Ended) return;
    auto* store = engine::Store::instance();
    if (store->getBool("isHaveNew", false)) {
        store->setBool("isHaveNew", false);
        if (badge) badge->setVisible(false);
    }
    // The photo album is laid over the menu here once it exists.
}
