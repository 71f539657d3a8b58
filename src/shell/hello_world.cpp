#include "shell/hello_world.h"

#include "engine/audio.h"
#include "engine/scenefile.h"
#include "engine/store.h"
#include "shell/exit.h"
#include "shell/screen.h"
#include "shell/select.h"

using engine::ui::Button;
using engine::ui::TouchEventType;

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
        if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kSceneFile)) {
            root->runAction(timeline);
            timeline->gotoFrameAndPlay(0, 40, true);
        }
        bindButtons(root);
    }
    auto* audio = engine::AudioEngine::getInstance();
    audio->preloadEffect("sound/btn.mp3");
    audio->preloadBackgroundMusic("sound/bg.mp3");
    if (!audio->isBackgroundMusicPlaying()) audio->playBackgroundMusic("sound/bg.mp3", true);
    return true;
}

void HelloWorld::bindButtons(engine::Node* root) {
    using namespace std::placeholders;
    if (Button* play = shell::findButton(root, "play", kSceneFile)) {
        play->addTouchEventListener(std::bind(&HelloWorld::playEvent, this, _1, _2));
        play->setPositionX(play->getPositionX() - 60);
    }
    if (Button* more = shell::findButton(root, "more", kSceneFile)) {
        more->setVisible(false);
        more->addTouchEventListener(std::bind(&HelloWorld::moreEvent, this, _1, _2));
    }
    if (Button* mail = shell::findButton(root, "mail", kSceneFile)) {
        mail->addTouchEventListener(std::bind(&HelloWorld::mailEvent, this, _1, _2));
        mail->setVisible(false);
    }
    Button* zan = shell::findButton(root, "zan", kSceneFile);
    if (zan) {
        zan->addTouchEventListener(std::bind(&HelloWorld::zanEvent, this, _1, _2));
        zan->setVisible(false);
    }
    if (Button* look = shell::findButton(root, "look", kSceneFile)) {
        if (zan) look->setPosition(zan->getPosition());
        engine::Node* badge = shell::findChild(look, "new", kSceneFile);
        look->addTouchEventListener(std::bind(&HelloWorld::lookEvent, this, _1, _2, badge));
        if (badge) badge->setVisible(engine::UserDefault::getInstance()->getBoolForKey("isHaveNew", false));
    }
}

void HelloWorld::playEvent(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::BEGAN) shell::playButtonSound();
    if (type == TouchEventType::ENDED) engine::Director::getInstance()->replaceScene(Select::createScene());
}

void HelloWorld::moreEvent(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::BEGAN) shell::playButtonSound();
}

void HelloWorld::mailEvent(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::BEGAN) shell::playButtonSound();
}

void HelloWorld::zanEvent(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::BEGAN) shell::playButtonSound();
}

void HelloWorld::lookEvent(engine::Ref*, TouchEventType type, engine::Node* badge) {
    if (type == TouchEventType::BEGAN) shell::playButtonSound();
    if (type != TouchEventType::ENDED) return;
    auto* store = engine::UserDefault::getInstance();
    if (store->getBoolForKey("isHaveNew", false)) {
        store->setBoolForKey("isHaveNew", false);
        if (badge) badge->setVisible(false);
    }
    // The photo album is laid over the menu here once it exists.
}
