/*
 * Runs the room-tidying activity as a countdown. init() loads the room tree, binds its buttons and
 * shows the starting count; an item handler then counts through setItemNum(), plays the tap effect
 * and puts its button out of use. The bag is one more unit: baoEvent() opens it and starts the
 * per-frame update(), which counts it when it is packed. At 0, or on the way home, takeDownBag()
 * removes the bag layer before the screen is left.
 */
#include "room/soft_room.h"

#include "bag/pack_up.h"
#include "engine/audio.h"
#include "engine/event.h"

using engine::ui::Button;
using engine::ui::TouchPhase;

namespace {

const char* const kSoftRoomSceneFile = "SoftRoomScene.csb";
const char* const kEffectFile = "TXNode.csb";
const char* const kHintFile = "SoftShow.csb";
const char* const kClickSound = "sound/click.mp3";
// Six m buttons, four numbered ones, three x buttons and t0 make 14; the packed bag makes 15. A
// change in the number of items must change this too, or the activity ends early or never.
const int kThingsToDo = 15;
const int kEffectLastFrame = 145;
const int kSoftRoomActivity = 0;

std::string roomPicture(int stem) { return "image/" + std::string("room/") + std::to_string(stem) + "-1.png"; }

// Index 2 relies on the order of the scenes in screenNames(): room, effect, hint. init() takes the
// room at index 0 in the same way.
const kit::SceneNames& hintNames() { return SoftRoom::screenNames().scenes[2]; }

}  // namespace

const kit::ScreenNames& SoftRoom::screenNames() {
    using namespace kit;
    static const ScreenNames names{
        "room tidying",
        {{kSoftRoomSceneFile,
          joined<NodeName>({
              {{"item", NodeKind::NumberLabel}, {"tx"}},
              ofKind(joined<std::string>(
                         {{"next", "home", "hit", "bao"}, numbered("m", 0, 5), numbered("", 0, 3), numbered("x", 0, 2), {"t0"}}),
                     NodeKind::Button),
              ofKind(numbered("xs", 0, 2), NodeKind::Any),
              {{"ts0", NodeKind::Sprite}},
          }),
          std::nullopt},
         {kEffectFile, {}, TimelineUse{kEffectLastFrame, {}}},
         {kHintFile, {{"back", NodeKind::Button}}, std::nullopt}},
        joined<std::string>({numbered("image/room/", 0, 4, "-1.png"), {kClickSound, "sound/btn.mp3"}})};
    return names;
}

kit::ScreensAhead SoftRoom::screensAhead() const { return {&PackUp::screenNames()}; }

bool SoftRoom::init() {
    if (!Screen::init()) return false;
    engine::Node* root = kit::loadSceneInto(this, kSoftRoomSceneFile);
    // Set before showItemNum() below, which would otherwise show the field's initial 0.
    itemNum = kThingsToDo;
    kit::SceneChildren children(root, screenNames().scenes[0]);
    itemLabel = children.get<engine::ui::NumberLabel>("item");
    showItemNum();
    effectNode = children.node("tx");
    effectTimeline = engine::SceneLoader::loadTimeline(kEffectFile);
    // Attached once here; each tap only replays it. When the timeline did not load, setAndPlay()
    // stops after the sound and the items still count.
    if (effectTimeline) effectNode->run(effectTimeline);
    bindButtons(children);
    bindItems(children);
    engine::AudioEngine::instance().preloadEffect(kClickSound);
    return true;
}

void SoftRoom::bindButtons(const kit::SceneChildren& children) {
    nextBtn = children.button("next");
    nextBtn->setVisible(false);
    kit::bind(nextBtn, this, &SoftRoom::nextEvent);
    kit::bind(children.button("home"), this, &SoftRoom::homeEvent);
    kit::bind(children.button("hit"), this, &SoftRoom::hintEvent);
    kit::bind(children.button("bao"), this, &SoftRoom::baoEvent);
}

void SoftRoom::bindItems(const kit::SceneChildren& children) {
    for (int i = 0; i <= 5; ++i) {
        Button* b = children.button('m' + std::to_string(i));
        kit::bind(b, this, &SoftRoom::btnEvent_0, b);
    }
    for (int i = 0; i <= 3; ++i) {
        Button* b = children.button(std::to_string(i));
        kit::bind(b, this, &SoftRoom::btnEvent_1, b, i);
    }
    for (int i = 0; i <= 2; ++i) {
        engine::Node* partner = children.node("xs" + std::to_string(i));
        // Hidden until btnEvent_2 removes the matching button and shows this node instead: x1 goes
        // with xs1.
        partner->setVisible(false);
        Button* b = children.button('x' + std::to_string(i));
        kit::bind(b, this, &SoftRoom::btnEvent_2, b, partner);
    }
    Button* b = children.button("t0");
    kit::bind(b, this, &SoftRoom::btnEvent_3, b, children.get<engine::Sprite>("ts0"));
}

void SoftRoom::showItemNum() {
    itemLabel->setText(std::to_string(itemNum));
}

void SoftRoom::setItemNum() {
    itemNum -= 1;
    showItemNum();
    if (itemNum > 0) return;
    // The leave is delayed by 1.0 s, so the last tap's effect, which the handlers start after this
    // call, still gets to play.
    kit::finishActivity(this, kSoftRoomActivity, [this] { takeDownBag(); }, "showNext");
}

void SoftRoom::setAndPlay(engine::Vec2 point) {
    engine::AudioEngine::instance().playEffect(kClickSound);
    if (!effectTimeline) return;
    effectNode->setPosition(point);
    effectTimeline->play(0, kEffectLastFrame, false);
}

void SoftRoom::btnEvent_0(engine::Ref*, TouchPhase type, Button* button) {
    if (!kit::released(type)) return;
    setItemNum();
    // The position is read before the button leaves the tree, since removal may drop the last
    // reference to it.
    setAndPlay(button->position());
    button->removeFromParent();
}

void SoftRoom::btnEvent_1(engine::Ref*, TouchPhase type, Button* button, int index) {
    if (!kit::released(type)) return;
    setItemNum();
    setAndPlay(button->position());
    // This button stays in the room with a new picture, so its touch is switched off to keep it
    // from counting twice. Index 2 shows image/room/2-1.png in both states.
    button->setTouchable(false);
    button->setNormalImage(roomPicture(index));
    button->setPressedImage(roomPicture(index));
}

void SoftRoom::btnEvent_2(engine::Ref*, TouchPhase type, Button* button, engine::Node* partner) {
    if (!kit::released(type)) return;
    setItemNum();
    setAndPlay(button->position());
    button->removeFromParent();
    partner->setVisible(true);
}

void SoftRoom::btnEvent_3(engine::Ref*, TouchPhase type, Button* button, engine::Sprite* picture) {
    if (!kit::released(type)) return;
    setItemNum();
    setAndPlay(button->position());
    button->removeFromParent();
    // Pictures 0 to 3 belong to the numbered buttons of btnEvent_1; 4 is the one for this sprite.
    picture->setImage(roomPicture(4));
}

void SoftRoom::baoEvent(engine::Ref*, TouchPhase type) {
    if (!kit::released(type)) return;
    // An existing bag is only shown again, and updates are not restarted, so reopening a packed
    // bag cannot count it a second time.
    if (packUp) {
        packUp->setVisible(true);
        return;
    }
    packUp = PackUp::create();
    if (!packUp) return;
    kit::pushOverlay(this, packUp);
    startUpdates();
}

void SoftRoom::update(float) {
    if (!packUp || !packUp->allPacked) return;
    // Stopped before counting, because a further frame that still found allPacked true would take
    // off another unit.
    stopUpdates();
    setItemNum();
}

void SoftRoom::hintEvent(engine::Ref*, TouchPhase type) {
    if (!kit::pressed(type)) return;
    engine::Node* overlay = engine::SceneLoader::loadTree(kHintFile);
    if (!overlay) return;
    kit::pushOverlay(this, overlay);
    // The overlay travels in the binding, so showBackEvent() takes off the very tree this press
    // loaded and no member has to track it.
    kit::bind(kit::SceneChildren(overlay, hintNames()).button("back"), this, &SoftRoom::showBackEvent, overlay);
}

void SoftRoom::showBackEvent(engine::Ref*, TouchPhase type, engine::Node* overlay) {
    if (kit::pressed(type)) kit::popOverlay(overlay);
}

void SoftRoom::takeDownBag() {
    if (!packUp) return;
    // Nothing may read the bag once it is gone, not even this frame's check.
    stopUpdates();
    // Clears the member before the bag is dismantled, so a second call returns early.
    std::exchange(packUp, nullptr)->removePackup();
}

void SoftRoom::homeEvent(engine::Ref*, TouchPhase type) {
    if (!kit::pressed(type)) return;
    kit::goHome([this] {
        takeDownBag();
        engine::EventDispatcher::instance().removeAllListeners();
    });
}

void SoftRoom::nextEvent(engine::Ref*, TouchPhase) {}
