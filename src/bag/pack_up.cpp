/*
 * Runs the bag packing layer: it loads the scene, makes a CheckNode for each item number and
 * routes touches to them, one drag at a time. The item judges its own drop; a packed one leaves
 * `items`, and the drop that empties the list sets `allPacked`. The return button only hides the
 * layer, while removePackup takes it down.
 */
#include "bag/pack_up.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/scenefile.h"

using engine::ui::TouchPhase;

namespace {

const char* const kPackUpSceneFile = "PackUpScene.csb";
const int kItemCount = 10;
const int kListenerPriority = -1;

// A touch location in the coordinates of the tree that holds `picture`.
engine::Vec2 pointAt(const engine::Node* picture, const engine::Touch* touch) {
    const engine::Node* tree = picture->parent();
    return tree ? tree->fromWorld(touch->location) : touch->location;
}

}  // namespace

const kit::ScreenNames& PackUp::screenNames() {
    using namespace kit;
    static const ScreenNames names{
        "bag packing",
        {{kPackUpSceneFile,
          joined<NodeName>({{{"return", NodeKind::Button}},
                            ofKind(numbered("", 0, kItemCount - 1), NodeKind::Sprite),
                            ofKind(numbered("x", 0, kItemCount - 1), NodeKind::Sprite)}),
          std::nullopt}},
        joined<std::string>({numbered("image/beibao/1/", 0, 9, "-1.png"), numbered("image/beibao/1/", 0, 9, "-0.png"),
                             numbered("image/beibao/0/", 0, 9, "-1.png"), {"sound/click.mp3", "sound/true.mp3"}})};
    return names;
}

bool PackUp::init() {
    if (!Screen::init()) return false;
    engine::Node* root = engine::SceneLoader::loadTree(kPackUpSceneFile);
    if (root) {
        // The room's buttons lie beneath the bag.
        kit::addTouchCover(this, root->zOrder());
        addChild(root, root->zOrder());
        // The packing scene has to stay first in screenNames(), because the lookups here take
        // their names from index 0.
        kit::SceneChildren children(root, screenNames().scenes[0]);
        returnButton = children.button("return");
        kit::bind(returnButton, this, &PackUp::returnEvent);
        addItems(children);
    }
    // This runs even when the scene did not load. `items` is then empty, so no drag starts, and
    // `allPacked` stays false because only the end of a drag can set it.
    listenToTouches();
    engine::AudioEngine::instance().preloadEffect("sound/true.mp3");
    return true;
}

void PackUp::addItems(const kit::SceneChildren& children) {
    for (int n = 0; n < kItemCount; ++n) {
        CheckNode* item = CheckNode::create();
        if (!item) continue;
        item->initNode(n, children);
        addChild(item);
        items.emplace_back(item);
    }
}

void PackUp::listenToTouches() {
    touchListener.start(
        kListenerPriority, [this](engine::Touch* t) { return onTouchBegan(t); },
        [this](engine::Touch* t) { onTouchMoved(t); }, [this](engine::Touch* t) { onTouchEnded(t); },
        [this](engine::Touch* t) { onTouchCancelled(t); });
}

bool PackUp::onTouchBegan(engine::Touch* touch) {
    // The listener keeps running while the return button has the layer hidden, hence the
    // visibility test. A second finger is turned away while an item is dragged.
    if (!isVisible() || dragged) return false;
    // Items are tried in ascending number, so where two pictures overlap the lower number is
    // picked up.
    for (const auto& item : items) {
        if (item->packed || !item->item) continue;
        engine::Vec2 point = pointAt(item->item, touch);
        if (!item->isNodeSelected(point)) continue;
        dragged = item.get();
        dragged->item->setPosition(point);
        engine::AudioEngine::instance().playEffect("sound/click.mp3");
        return true;
    }
    return false;
}

void PackUp::onTouchMoved(engine::Touch* touch) {
    if (dragged) dragged->item->setPosition(pointAt(dragged->item, touch));
}

void PackUp::onTouchEnded(engine::Touch*) {
    if (!dragged) return;
    // `dragged` is cleared before the judgement, so it cannot outlast the entry erased below. A
    // missed drop keeps its entry: `allPacked` needs a packed drop for every item in the list.
    CheckNode* item = std::exchange(dragged, nullptr);
    if (item->isNodeChecked()) std::erase_if(items, [item](const auto& entry) { return entry.get() == item; });
    if (items.empty()) allPacked = true;
}

// A drag the system takes away sends the item home, so a new one can start.
void PackUp::onTouchCancelled(engine::Touch*) {
    if (!dragged) return;
    std::exchange(dragged, nullptr)->sendHome();
}

void PackUp::returnEvent(engine::Ref*, TouchPhase type) {
    if (kit::released(type)) setVisible(false);
}

void PackUp::removePackup() {
    // Touches stop first, so none can reach items on their way out. `dragged` points at an object
    // held by `items` and is cleared before them.
    touchListener.stop();
    dragged = nullptr;
    items.clear();
    removeAllChildren(true);
    kit::popOverlay(this);
}
