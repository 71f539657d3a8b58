/*
 * Creates layers and scenes anchored at their lower left corner and as large as the visible area;
 * the size is read once in init and does not follow later changes of the view.
 */
#include "engine/node.h"

#include "engine/director.h"

namespace engine {
namespace {

template <class T>
T* createInitialised() {
    T* node = makeAutoreleased<T>();
    return node->init() ? node : nullptr;
}

void fillVisibleArea(Node& node) {
    node.setAnchorPoint({0, 0});
    node.setContentSize(Director::instance().visibleSize());
}

}  // namespace

Layer* Layer::create() { return createInitialised<Layer>(); }

bool Layer::init() {
    fillVisibleArea(*this);
    return true;
}

Scene* Scene::create() { return createInitialised<Scene>(); }

bool Scene::init() {
    fillVisibleArea(*this);
    return true;
}

}  // namespace engine
