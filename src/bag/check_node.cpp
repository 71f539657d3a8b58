/*
 * Turns a touch and a drop into the packing of one item. A touch on the picture gives it its
 * picked-up look, the caller then moves it, and the drop ends either in a packed slot or in a
 * glide home. `packed` and `returning` carry the state between these calls; while either is set,
 * no pick-up succeeds.
 */
#include "bag/check_node.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "kit/screen.h"

namespace {

const char* const kCheckedSceneFile = "PackUpScene.csb";
const float kGlideSeconds = 0.5f;

void setPicture(engine::Node* node, const std::string& file) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (!sprite) {
        engine::logError(std::string(kCheckedSceneFile) + ": \"" + node->name() + "\" is not a picture; " + file +
                         " not shown");
        return;
    }
    sprite->setImage(file);
}

// The upper half of the slot: the part an item has to touch to be packed.
engine::Rect dropZone(const engine::Node* slot) {
    // The position is taken as the slot's centre: a slot at (100, 200) sized 80 by 60 gives x 60
    // to 140 and y 200 to 230.
    engine::Vec2 centre = slot->position();
    engine::Size size = slot->boundingBox().size;
    return engine::Rect(centre.x - size.width / 2, centre.y, size.width, size.height / 2);
}

}  // namespace

void CheckNode::initNode(int n, const kit::SceneChildren& children) {
    packed = false;
    returning = false;
    index = n;
    std::string name = std::to_string(n);
    slot = children.node(name);
    item = children.node("x" + name);
    if (item) homePos = item->position();
}

std::string CheckNode::picture(int folder, int look) const {
    // For item 3, picture(1, 0) gives "image/beibao/1/3-0.png".
    return "image/beibao/" + std::to_string(folder) + "/" + std::to_string(index) + "-" + std::to_string(look) +
           ".png";
}

bool CheckNode::isNodeSelected(engine::Vec2 point) {
    if (packed || returning || !item || !slot) return false;
    if (!item->boundingBox().containsPoint(point)) return false;
    setPicture(item, picture(1, 1));
    return true;
}

bool CheckNode::isNodeChecked() {
    if (packed) return true;
    if (!item || !slot) return false;
    if (!dropZone(slot).intersectsRect(item->boundingBox())) {
        sendHome();
        return false;
    }
    // `item` keeps its pointer after the removal below, so `packed` has to be tested before the
    // picture is used.
    packed = true;
    setPicture(slot, picture(0, 1));
    item->removeFromParent();
    engine::AudioEngine::instance().playEffect("sound/true.mp3");
    return true;
}

void CheckNode::sendHome() {
    if (packed || !item) return;
    setPicture(item, picture(1, 0));
    returning = true;
    // The call at the end holds the item, so it can never reach a destroyed one.
    engine::RefPtr<CheckNode> self(this);
    auto* arrived = engine::Callback::create([self] { self->returning = false; });
    item->run(engine::Sequence::create(engine::MoveTo::create(kGlideSeconds, homePos), arrived));
}
