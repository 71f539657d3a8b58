#include "bag/pack_up.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/scenefile.h"
#include "shell/screen.h"

using engine::ui::TouchEventType;

namespace {

const char* const kSceneFile = "PackUpScene.csb";
const int kItemCount = 10;
const int kListenerPriority = -1;

// A touch location in the coordinates of the tree that holds `picture`.
engine::Vec2 pointAt(const engine::Node* picture, const engine::Touch* touch) {
    const engine::Node* tree = picture->getParent();
    return tree ? tree->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
}

}  // namespace

PackUp* PackUp::create() { return shell::createZeroed<PackUp>(); }

PackUp::~PackUp() {
    // The listener is not tied to the tree: never leave it calling a destroyed layer.
    if (touchListener) engine::EventDispatcher::instance().removeEventListener(touchListener.get());
}

bool PackUp::init() {
    if (!Layer::init()) return false;
    engine::Node* root = engine::CSLoader::createNode(kSceneFile);
    if (root) {
        addCover(root->getLocalZOrder());
        addChild(root, root->getLocalZOrder());
        using namespace std::placeholders;
        returnButton = shell::findButton(root, "return", kSceneFile);
        if (returnButton) returnButton->addTouchEventListener(std::bind(&PackUp::returnEvent, this, _1, _2));
    }
    allPacked = false;
    dragged = nullptr;
    if (root) addItems(root);
    listenToTouches();
    engine::AudioEngine::getInstance()->preloadEffect("sound/true.mp3");
    return true;
}

// The room's buttons lie beneath the bag: a full-screen button without a
// picture or an action takes every touch the bag itself does not.
void PackUp::addCover(int localZOrder) {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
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
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    engine::EventDispatcher::instance().addEventListenerWithFixedPriority(touchListener.get(), kListenerPriority);
}

bool PackUp::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // The listener comes before the scene graph, so it has to respect the
    // exit prompt's pause itself.
    if (!isVisible() || dragged || engine::Director::getInstance()->isPaused()) return false;
    for (const auto& item : items) {
        if (item->packed || !item->item) continue;
        engine::Vec2 point = pointAt(item->item, touch);
        if (!item->isNodeSelected(point)) continue;
        dragged = item.get();
        dragged->item->setPosition(point);
        engine::AudioEngine::getInstance()->playEffect("sound/click.mp3");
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

void PackUp::returnEvent(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) setVisible(false);
}

void PackUp::removePackup() {
    if (touchListener) engine::EventDispatcher::instance().removeEventListener(touchListener.get());
    dragged = nullptr;
    items.clear();
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
}
