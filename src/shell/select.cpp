/*
 * Shows one button per activity and derives its state from the stored completion flags. A finished
 * activity gets another picture, and an activity opens once the one before it is done. The flags
 * are read while init sets up the buttons, so a change shows when the screen is next created.
 */
#include "shell/select.h"

#include "engine/store.h"
#include "kit/keys.h"
#include "shell/activities.h"

using engine::ui::Button;
using engine::ui::TouchPhase;

namespace {

const char* const kSelectSceneFile = "SelectScene.csb";

// File names count from 1: index 0 gives "image/select/01_01.png", index 3
// "image/select/04_01.png".
std::string completionPicture(int index) {
    return "image/" + std::string("select/0") + std::to_string(index + 1) + "_01.png";
}

bool isDone(int index) { return engine::Store::instance().getBool(kit::keys::completion(index), false); }

}  // namespace

const kit::ScreenNames& Select::screenNames() {
    using namespace kit;
    static const ScreenNames names{
        "selection",
        {{kSelectSceneFile,
          joined<NodeName>({ofKind({"home", "0", "1", "2", "3"}, NodeKind::Button), {{"1/s"}, {"2/s"}, {"3/s"}}}),
          std::nullopt}},
        joined<std::string>({numbered("image/select/0", 1, 4, "_01.png"), {"sound/btn.mp3"}})};
    return names;
}

// The activity a child plays next: the first one not done yet.
kit::ScreensAhead Select::screensAhead() const {
    // With activities 0 and 1 done this returns the names of activity 2; with none left to do,
    // nothing is prepared.
    for (int i = 0; i < shell::kActivityCount; ++i)
        if (!isDone(i)) return {shell::activityNames(i)};
    return {};
}

bool Select::init() {
    if (!Screen::init()) return false;
    engine::Node* root = kit::loadSceneInto(this, kSelectSceneFile);
    kit::SceneChildren children(root, screenNames().scenes[0]);
    kit::bind(children.button("home"), this, &Select::homeEvent);
    // The index doubles as the button's name in the scene file, so the activity count must match
    // the buttons named there.
    for (int i = 0; i < shell::kActivityCount; ++i) setActivityButton(children, i);
    return true;
}

void Select::setActivityButton(const kit::SceneChildren& children, int index) {
    const std::string name = std::to_string(index);
    Button* button = children.button(name);
    kit::bind(button, this, &Select::playEvent, index);
    if (isDone(index)) {
        std::string picture = completionPicture(index);
        button->setNormalImage(picture);
        button->setPressedImage(picture);
    }
    // The first activity has no predecessor and no "/s" child, so it stays open.
    if (index == 0) return;
    // With just activity 0 done, button 1 loses its "/s" node and can be touched, while 2 and 3
    // keep theirs and ignore touches.
    if (isDone(index - 1)) {
        children.node(name + "/s")->setVisible(false);
    } else {
        button->setTouchable(false);
    }
}

void Select::homeEvent(engine::Ref*, TouchPhase type) {
    if (kit::pressed(type)) kit::goHome();
}

void Select::playEvent(engine::Ref*, TouchPhase type, int index) {
    if (!kit::pressed(type)) return;
    // Without a scene for the index the selection screen simply stays.
    if (engine::Scene* scene = shell::activityScene(index)) engine::Director::instance().replaceRunningScene(scene);
}
