#include "shell/select.h"

#include "engine/store.h"
#include "shell/activities.h"
#include "shell/exit.h"
#include "shell/screen.h"

using engine::ui::Button;
using engine::ui::TouchPhase;

namespace {

const char* const kSceneFile = "SelectScene.csb";

std::string completionKey(int index) { return "isOK_" + std::to_string(index); }

std::string completionPicture(int index) {
    return "image/" + std::string("select/0") + std::to_string(index + 1) + "_01.png";
}

}  // namespace

Select* Select::create() { return shell::createZeroed<Select>(); }

engine::Scene* Select::createScene() { return shell::createSceneWith<Select>(); }

bool Select::init() {
    if (!Layer::init()) return false;
    Exit::setExit(this);
    engine::Node* root = shell::loadSceneInto(this, kSceneFile);
    if (!root) return true;
    using namespace std::placeholders;
    if (Button* home = shell::findButton(root, "home", kSceneFile))
        home->setTouchCallback(std::bind(&Select::homeEvent, this, _1, _2));
    for (int i = 0; i < 4; ++i) setActivityButton(root, i);
    return true;
}

void Select::setActivityButton(engine::Node* root, int index) {
    Button* button = shell::findButton(root, std::to_string(index), kSceneFile);
    if (!button) return;
    using namespace std::placeholders;
    button->setTouchCallback(std::bind(&Select::playEvent, this, _1, _2, index));
    auto* store = engine::Store::instance();
    if (store->getBool(completionKey(index).c_str(), false)) {
        std::string picture = completionPicture(index);
        button->setNormalImage(picture);
        button->setPressedImage(picture);
    }
    if (index == 0) return;
    if (store->getBool(completionKey(index - 1).c_str(), false)) {
        if (engine::Node* lock = shell::findChild(button, "s", kSceneFile)) lock->setVisible(false);
    } else {
        button->setTouchEnabled(false);
    }
}

void Select::homeEvent(engine::Ref*, TouchPhase type) {
    if (type == TouchPhase::Began) shell::playButtonSound();
    if (type == TouchPhase::Ended) shell::goHome();
}

void Select::playEvent(engine::Ref*, TouchPhase type, int index) {
    if (type == TouchPhase::Began) shell::playButtonSound();
    if (type != TouchPhase::Ended) return;
    if (engine::Scene* scene = shell::activityScene(index)) engine::Director::instance()->replaceScene(scene);
}
