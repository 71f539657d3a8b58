/*
 * Helpers for screens built from scene files: finding named children, loading a tree into a
 * parent, the button sound and the way back to the main menu. The lookups report a problem in the
 * log and return nullptr, so callers must check the result.
 */
#include "shell/screen.h"

#include "engine/audio.h"
#include "engine/scenefile.h"
#include "shell/admob_helper.h"
#include "shell/hello_world.h"

namespace shell {

engine::Node* findChild(engine::Node* root, const std::string& name, const std::string& file) {
    // A null root is treated like a missing child: logged, then nullptr.
    engine::Node* child = root ? root->getChildByName(name) : nullptr;
    if (!child) engine::logError(file + ": no child named \"" + name + "\"; left out");
    return child;
}

engine::ui::Button* findButton(engine::Node* root, const std::string& name, const std::string& file) {
    engine::Node* child = findChild(root, name, file);
    auto* button = dynamic_cast<engine::ui::Button*>(child);
    // A missing child was already logged by findChild; this adds a message just for one of the
    // wrong type.
    if (child && !button) engine::logError(file + ": child \"" + name + "\" is not a button; left out");
    return button;
}

engine::Node* loadSceneInto(engine::Node* parent, const std::string& file) {
    engine::Node* root = engine::SceneLoader::loadTree(file);
    if (root) parent->addChild(root);
    return root;
}

void playButtonSound() { engine::AudioEngine::instance()->playEffect(std::string("sound/") + "btn.mp3"); }

void goHome(const std::function<void()>& cleanUp) {
    AdmobHelper::displayInterstitial();
    // Runs before the menu is created and the scene replaced; an empty function is skipped.
    if (cleanUp) cleanUp();
    engine::Director::instance()->replaceScene(HelloWorld::createScene());
}

}  // namespace shell
