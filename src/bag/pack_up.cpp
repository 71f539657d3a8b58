#include "bag/pack_up.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/scenefile.h"
#include "shell/screen.h"

using engine::ui::TouchPhase;

namespace {

const char* const kSceneFile = "PackUpScene.csb";
const int kItemCount = 10;
const int kListenerPriority = -1;

// A touch location in the coordinates of the tree that holds `picture`.
engine::Vec2 pointAt(const engine::Node* picture, const engine::Touch* touch) {
    const engine::Node* tree = picture->getParent();
    return tree ? tree->fromWorld(touch->getLocation()) : touch->getLocation();
}

}  // namespace

PackUp* PackUp::create() { return shell::createZeroed<PackUp>(); }

PackUp::~PackUp() {
    // The listener is not tied to the tree: never leave it calling a destroyed layer.
    if (touchListener) engine::EventDispatcher::instance().removeListener(touchListener.get());
}

bool PackUp::init() {
    if (!Layer::init()) return false;
    engine::Node* root = engine::SceneLoader::loadTree(kSceneFile);
    if (root) {
        addCover(root->getLocalZOrder());
        addChild(root, root->getLocalZOrder());
        using namespace std::placeholders;
        returnButton = shell::findButton(root, "return", kSceneFile);
        if (returnButton) returnButton->setTouchCallback(std::bind(&PackUp::returnEvent, this, _1, _2));
    }
    allPacked = false;
    dragged = nullptr;
    if (root) addItems(root);
    listenToTouches();
    engine::AudioEngine::instance()->preloadEffect("sound/true.mp3");
    return true;
}

// The room's buttons lie beneath the bag: a full-screen button without a
// picture or an action takes every touch the bag itself does not.
void PackUp::addCover(int localZOrder) {
    engine::Size visible = engine::Director::instance()->getVisibleSize();
    auto* cover = engine::ui::Button::create();
    cover->setName("cover");
    cover->setContentSize(visible);
    cover->setPosition(visible.width / 2, visible.height / 2);
    addChild(cover, localZOrder);
}

void PackUp::addItems(engine::Node* root) {
    for (int n = 0; n < kItemCount; ++n) {
        CheckNode* item = CheckNode::create();
        if (!item) continue;
        item->initNode(n, root);
        addChild(item);
        items.emplace_back(item);
    }
}

void PackUp::listenToTouches() {
    touchListener = engine::TouchListener::create();
    touchListener->setSwallowing(false);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    engine::EventDispatcher::instance().addFixedPriorityListener(touchListener.get(), kListenerPriority);
}

bool PackUp::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // The listener comes before the scene graph, so it has to respect the
    // exit prompt's pause itself.
    if (!isVisible() || dragged || engine::Director::instance()->isPaused()) return false;
    for (const auto& item : items) {
        if (item->packed || !item->item) continue;
        engine::Vec2 point = pointAt(item->item, touch);
        if (!item->isNodeSelected(point)) continue;
        dragged = item.get();
        dragged->item->setPosition(point);
        engine::AudioEngine::instance()->playEffect("sound/click.mp3");
        return true;
    }
    return false;
}

void PackUp::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (dragged) dragged->item->setPosition(pointAt(dragged->item, touch));
}

void PackUp::onTouchEnded(engine::Touch*, engine::Event*) {
    if (!dragged) return;
    CheckNode* item = std::exchange(dragged, nullptr);
    if (item->isNodeChecked()) std::erase_if(items, [item](const auto& entry) { return entry.get() == item; });
    if (items.empty()) allPacked = true;
}

// A drag the system takes away sends the item home, so a new one can start.
void PackUp::onTouchCancelled(engine::Touch*, engine::Event*) {
    if (!dragged) return;
    std::exchange(dragged, nullptr)->sendHome();
}

void PackUp::returnEvent(engine::Ref*, TouchPhase type) {
    if (type == TouchPhase::Ended) setVisible(false);
}

void PackUp::removePackup() {
    if (touchListener) engine::EventDispatcher::instance().removeListener(touchListener.get());
    dragged = nullptr;
    items.clear();
    removeAllChildren(true);
    removeFromParent(true);
}
