#include "shell/select.h"

#include "engine/store.h"
#include "shell/activities.h"
#include "shell/exit.h"
#include "shell/keys.h"

using engine::ui::Button;
using engine::ui::TouchPhase;

namespace {

const char* const kSceneFile = "SelectScene.csb";

std::string completionPicture(int index) {
    return "image/" + std::string("select/0") + std::to_string(index + 1) + "_01.png";
}

bool isDone(int index) { return engine::Store::instance().getBool(shell::keys::completion(index), false); }

}  // namespace

const shell::ScreenNames& Select::screenNames() {
    using namespace shell;
    static const ScreenNames names{
        "selection",
        {{kSceneFile,
          joined<NodeName>({ofKind({"home", "0", "1", "2", "3"}, NodeKind::Button), {{"1/s"}, {"2/s"}, {"3/s"}}}),
          std::nullopt}},
        joined<std::string>({numbered("image/select/0", 1, 4, "_01.png"), {"sound/btn.mp3"}})};
    return names;
}

// The activity a child plays next: the first one not done yet.
shell::ScreensAhead Select::screensAhead() const {
    for (int i = 0; i < shell::kActivityCount; ++i)
        if (!isDone(i)) return {shell::activityNames(i)};
    return {};
}

bool Select::init() {
    if (!Layer::init()) return false;
    Exit::setExit(this);
    engine::Node* root = shell::loadSceneInto(this, kSceneFile);
    if (!root) return true;
    shell::SceneChildren children(root, screenNames().scenes[0]);
    shell::bind(children.button("home"), this, &Select::homeEvent);
    for (int i = 0; i < shell::kActivityCount; ++i) setActivityButton(children, i);
    return true;
}

void Select::setActivityButton(const shell::SceneChildren& children, int index) {
    const std::string name = std::to_string(index);
    Button* button = children.button(name);
    if (!button) return;
    shell::bind(button, this, &Select::playEvent, index);
    if (isDone(index)) {
        std::string picture = completionPicture(index);
        button->setNormalImage(picture);
        button->setPressedImage(picture);
    }
    if (index == 0) return;
    if (isDone(index - 1)) {
        if (engine::Node* lock = children.node(name + "/s")) lock->setVisible(false);
    } else {
        button->setTouchable(false);
    }
}

void Select::homeEvent(engine::Ref*, TouchPhase type) {
    if (shell::pressed(type)) shell::goHome();
}

void Select::playEvent(engine::Ref*, TouchPhase type, int index) {
    if (!shell::pressed(type)) return;
    if (engine::Scene* scene = shell::activityScene(index)) engine::Director::instance().replaceRunningScene(scene);
}
