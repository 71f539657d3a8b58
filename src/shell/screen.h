// What every screen class shares: the zero-filling factory, the scene
// factory, looking up named children of a scene file and the button sound.
#pragma once

#include <cstring>
#include <functional>
#include <new>
#include <string>

#include "engine/scene.h"
#include "engine/ui.h"

namespace shell {

// Allocates T without throwing, zero-fills it, constructs and initialises it;
// returns it auto-released, or nullptr when allocation or init() fails.
template <class T>
T* createZeroed() {
    void* memory = ::operator new(sizeof(T), std::nothrow);
    if (!memory) return nullptr;
    std::memset(memory, 0, sizeof(T));
    T* object = new (memory) T();
    if (!object->init()) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// A new scene holding one new T; the empty scene when T cannot be created.
template <class T>
engine::Scene* createSceneWith() {
    engine::Scene* scene = engine::Scene::create();
    if (T* layer = T::create()) scene->addChild(layer);
    return scene;
}

// The direct child `name` of `root`; a missing one is logged naming the file.
engine::Node* findChild(engine::Node* root, const std::string& name, const std::string& file);
engine::ui::Button* findButton(engine::Node* root, const std::string& name, const std::string& file);

// Loads a scene file and adds its root to `parent`; nullptr (logged by the
// loader) when the file cannot be read.
engine::Node* loadSceneInto(engine::Node* parent, const std::string& file);

// The button sound, played when a button touch begins.
void playButtonSound();

// The common home button action: the advertisement, the screen's own
// clean-up if it has one, then the main menu.
void goHome(const std::function<void()>& cleanUp = nullptr);

}  // namespace shell
