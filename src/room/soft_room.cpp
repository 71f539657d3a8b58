#include "room/soft_room.h"

#include "bag/pack_up.h"
#include "engine/audio.h"
#include "engine/event.h"
#include "engine/store.h"
#include "shell/exit.h"
#include "shell/screen.h"
#include "shell/select.h"

using engine::ui::Button;
using engine::ui::TouchPhase;

namespace {

const char* const kSceneFile = "SoftRoomScene.csb";
const char* const kEffectFile = "TXNode.csb";
const char* const kHintFile = "SoftShow.csb";
const char* const kClickSound = "sound/click.mp3";
const int kThingsToDo = 15;
const int kEffectLastFrame = 145;
const float kSecondsToSelection = 1.0f;

std::string roomPicture(int stem) { return "image/" + std::string("room/") + std::to_string(stem) + "-1.png"; }

}  // namespace

SoftRoom* SoftRoom::create() { return shell::createZeroed<SoftRoom>(); }

engine::Scene* SoftRoom::createScene() { return shell::createSceneWith<SoftRoom>(); }

bool SoftRoom::init() {
    if (!Layer::init()) return false;
    Exit::setExit(this);
    engine::Node* root = shell::loadSceneInto(this, kSceneFile);
    packUp = nullptr;
    itemNum = kThingsToDo;
    if (root) {
        itemLabel = dynamic_cast<engine::ui::NumberLabel*>(shell::findChild(root, "item", kSceneFile));
        showItemNum();
        effectNode = shell::findChild(root, "tx", kSceneFile);
        if (effectNode) {
            effectTimeline = engine::SceneLoader::loadTimeline(kEffectFile);
            if (effectTimeline) effectNode->runAction(effectTimeline);
        }
        bindButtons(root);
        bindItems(root);
    }
    engine::AudioEngine::instance()->preloadEffect(kClickSound);
    return true;
}

void SoftRoom::bindButtons(engine::Node* root) {
    using namespace std::placeholders;
    nextBtn = shell::findButton(root, "next", kSceneFile);
    if (nextBtn) {
        nextBtn->setVisible(false);
        nextBtn->setTouchCallback(std::bind(&SoftRoom::nextEvent, this, _1, _2));
    }
    if (Button* home = shell::findButton(root, "home", kSceneFile))
        home->setTouchCallback(std::bind(&SoftRoom::homeEvent, this, _1, _2));
    if (Button* hint = shell::findButton(root, "hit", kSceneFile))
        hint->setTouchCallback(std::bind(&SoftRoom::hintEvent, this, _1, _2));
    if (Button* bag = shell::findButton(root, "bao", kSceneFile))
        bag->setTouchCallback(std::bind(&SoftRoom::baoEvent, this, _1, _2));
}

void SoftRoom::bindItems(engine::Node* root) {
    using namespace std::placeholders;
    for (int i = 0; i <= 5; ++i)
        if (Button* b = shell::findButton(root, "m" + std::to_string(i), kSceneFile))
            b->setTouchCallback(std::bind(&SoftRoom::btnEvent_0, this, _1, _2, b));
    for (int i = 0; i <= 3; ++i)
        if (Button* b = shell::findButton(root, std::to_string(i), kSceneFile))
            b->setTouchCallback(std::bind(&SoftRoom::btnEvent_1, this, _1, _2, b, i));
    for (int i = 0; i <= 2; ++i) {
        engine::Node* partner = shell::findChild(root, "xs" + std::to_string(i), kSceneFile);
        if (partner) partner->setVisible(false);
        if (Button* b = shell::findButton(root, "x" + std::to_string(i), kSceneFile))
            b->setTouchCallback(std::bind(&SoftRoom::btnEvent_2, this, _1, _2, b, partner));
    }
    auto* picture = dynamic_cast<engine::Sprite*>(shell::findChild(root, "ts0", kSceneFile));
    if (Button* b = shell::findButton(root, "t0", kSceneFile))
        b->setTouchCallback(std::bind(&SoftRoom::btnEvent_3, this, _1, _2, b, picture));
}

void SoftRoom::showItemNum() {
    if (itemLabel) itemLabel->setString(std::to_string(itemNum));
}

void SoftRoom::setItemNum() {
    itemNum -= 1;
    showItemNum();
    if (itemNum > 0) return;
    engine::Store::instance()->setBool("isOK_0", true);
    scheduleOnce([this](float elapsed) { showNext(elapsed); }, kSecondsToSelection, "showNext");
}

void SoftRoom::setAndPlay(engine::Vec2 point) {
    engine::AudioEngine::instance()->playEffect(kClickSound);
    if (!effectNode || !effectTimeline) return;
    effectNode->setPosition(point);
    effectTimeline->play(0, kEffectLastFrame, false);
}

void SoftRoom::btnEvent_0(engine::Ref*, TouchPhase type, Button* button) {
    if (type != TouchPhase::Ended) return;
    setItemNum();
    setAndPlay(button->getPosition());
    button->removeFromParent();
}

void SoftRoom::btnEvent_1(engine::Ref*, TouchPhase type, Button* button, int index) {
    if (type != TouchPhase::Ended) return;
    setItemNum();
    setAndPlay(button->getPosition());
    button->setTouchEnabled(false);
    button->setNormalImage(roomPicture(index));
    button->setPressedImage(roomPicture(index));
}

void SoftRoom::btnEvent_2(engine::Ref*, TouchPhase type, Button* button, engine::Node* partner) {
    if (type != TouchPhase::Ended) return;
    setItemNum();
    setAndPlay(button->getPosition());
    button->removeFromParent();
    if (partner) partner->setVisible(true);
}

void SoftRoom::btnEvent_3(engine::Ref*, TouchPhase type, Button* button, engine::Sprite* picture) {
    if (type != TouchPhase::Ended) return;
    setItemNum();
    setAndPlay(button->getPosition());
    button->removeFromParent();
    if (picture) picture->setImage(roomPicture(4));
}

void SoftRoom::baoEvent(engine::Ref*, TouchPhase type) {
    if (type != TouchPhase::Ended) return;
    if (packUp) {
        packUp->setVisible(true);
        return;
    }
    packUp = PackUp::create();
    if (!packUp) return;
    addChild(packUp);
    scheduleUpdate();
}

void SoftRoom::update(float) {
    if (!packUp || !packUp->allPacked) return;
    unscheduleUpdate();
    setItemNum();
}

void SoftRoom::hintEvent(engine::Ref*, TouchPhase type) {
    if (type == TouchPhase::Began) shell::playButtonSound();
    if (type != TouchPhase::Ended) return;
    engine::Node* overlay = shell::loadSceneInto(this, kHintFile);
    if (!overlay) return;
    using namespace std::placeholders;
    if (Button* back = shell::findButton(overlay, "back", kHintFile))
        back->setTouchCallback(std::bind(&SoftRoom::showBackEvent, this, _1, _2, overlay));
}

void SoftRoom::showBackEvent(engine::Ref*, TouchPhase type, engine::Node* overlay) {
    if (type == TouchPhase::Began) shell::playButtonSound();
    if (type == TouchPhase::Ended) removeChild(overlay, true);
}

void SoftRoom::takeDownBag() {
    if (!packUp) return;
    // Nothing may read the bag once it is gone, not even this frame's check.
    unscheduleUpdate();
    std::exchange(packUp, nullptr)->removePackup();
}

void SoftRoom::showNext(float) {
    takeDownBag();
    engine::EventDispatcher::instance().removeAllListeners();
    engine::Director::instance()->replaceScene(Select::createScene());
}

void SoftRoom::homeEvent(engine::Ref*, TouchPhase type) {
    if (type == TouchPhase::Began) shell::playButtonSound();
    if (type != TouchPhase::Ended) return;
    shell::goHome([this] {
        takeDownBag();
        engine::EventDispatcher::instance().removeAllListeners();
    });
}

void SoftRoom::nextEvent(engine::Ref*, TouchPhase) {}
