#include "dressup/dress_girl.h"

#include "album/photo_store.h"
#include "dressup/wardrobe.h"
#include "engine/audio.h"
#include "engine/capture.h"
#include "engine/store.h"
#include "kit/keys.h"

using engine::ui::Button;
using engine::ui::TouchPhase;
using namespace dressup;

namespace {

const char* const kSceneFile = "DressScene.csb";
const char* const kGirlFile = "dressNode/GirlNode.csb";
const char* const kShowFile = "ShowLayer.csb";
const char* const kShineFile = "ShineNode.csb";
const char* const kShutterSound = "sound/ph.mp3";
const char* const kPutOnSound = "sound/pt.mp3";
const int kActivity = 3;
const int kSwayLastFrame = 40;
const int kPoseLastFrame = 2;
const int kShines = 10;
const int kShineLastFrame = 40;
const int kShineFramesPerIndex = 5;
const float kGirlScale = 0.8f;
const float kGirlLowered = 20;
const engine::Vec2 kGirlOnStage{568, 250};
const float kStageY = 12;

enum Scene { Wardrobe, Girl, Show, Shine };

const kit::SceneNames& namesOf(Scene scene) { return DressGirl::screenNames().scenes[scene]; }

void showPicture(MySprite& part, const std::string& file) {
    if (part.node) part.node->setImage(file);
}

void setShown(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

void giveImages(Button* button, const std::string& normal, const std::string& pressed) {
    if (!button) return;
    button->setNormalImage(normal);
    button->setPressedImage(pressed);
}

void giveItemImages(Button* button, const char* stem, int n) {
    giveImages(button, buttonPicture(stem, n), pressedButtonPicture(stem, n));
}

// Every picture the code names: the buttons of each item, what each item
// looks like worn, and the defaults.
std::vector<std::string> itemPictures() {
    std::vector<std::string> files = {kGlassesButton, kGlassesButtonPressed, kDefaultHair,
                                      kDefaultClothes, kDefaultSocks,       kDefaultShoes};
    auto add = [&files](const char* stem, int last, const char* suffix) {
        for (int n = 0; n <= last; ++n) files.push_back(itemPicture(stem, n, suffix));
    };
    for (auto [stem, last] : {std::pair{kHairButtonStem, 5}, {kClothesButtonStem, 5}, {kAccessoryButtonStem, 3},
                              {kSocksButtonStem, 3}, {kShoesButtonStem, 3}}) {
        add(stem, last, ".png");
        add(stem, last, "_0.png");
    }
    for (auto [stem, last] : {std::pair{kHairWornStem, 5}, {kClothesWornStem, 5}, {kAccessoryWornStem, 3},
                              {kSocksWornStem, 3}, {kShoesWornStem, 3}})
        add(stem, last, ".png");
    for (int n = 0; n <= 5; ++n)
        if (hairHasBackLayer(n)) files.push_back(itemPicture(kHairWornStem, n, "_0.png"));
    return files;
}

}  // namespace

const kit::ScreenNames& DressGirl::screenNames() {
    using namespace kit;
    static const ScreenNames names{
        "dress-up",
        {{kSceneFile,
          joined<NodeName>({
              {{"girl"}, {"tf"}, {"yf"}, {"fs"}, {"wz"}, {"xz"}},
              ofKind({"restBtn", "showBtn", "home", "tf/left", "tf/right", "yf/left", "yf/right"}, NodeKind::Button),
              ofKind(numbered("tf/", 0, 2), NodeKind::Button),
              ofKind(numbered("yf/", 0, 1), NodeKind::Button),
              ofKind(numbered("fs/", 0, 4), NodeKind::Button),
              ofKind(numbered("wz/", 0, 3), NodeKind::Button),
              ofKind(numbered("xz/", 0, 3), NodeKind::Button),
          }),
          std::nullopt},
         {kGirlFile,
          joined<NodeName>({ofKind({"h0", "h1", "yf", "fs", "yan", "wz", "xz"}, NodeKind::Sprite), {{"b0"}, {"b1"}}}),
          TimelineUse{kSwayLastFrame, {}}},
         {kShowFile,
          joined<NodeName>({{{"Sprite_2"}}, ofKind(numbered("s_", 0, kShines - 1), NodeKind::Any),
                            ofKind({"agian", "more"}, NodeKind::Button)}),
          std::nullopt},
         {kShineFile, {}, TimelineUse{kShineLastFrame + kShineFramesPerIndex * (kShines - 1), {}}}},
        joined<std::string>({itemPictures(), {"sound/btn.mp3", kShutterSound, kPutOnSound}})};
    return names;
}

DressGirl::~DressGirl() = default;

bool DressGirl::init() {
    if (!Screen::init()) return false;
    engine::Node* root = kit::loadSceneInto(this, kSceneFile);
    if (root) {
        kit::SceneChildren children(root, namesOf(Wardrobe));
        girlNode = children.node("girl");
        if (girlNode) {
            girlAction = kit::playTimeline(girlNode, kGirlFile, 0, kSwayLastFrame, true);
            girlNode->setScale(kGirlScale);
            girlNode->setPositionY(girlNode->positionY() - kGirlLowered);
        }
        kit::bind(children.button("restBtn"), this, &DressGirl::resetEvent);
        kit::bind(children.button("showBtn"), this, &DressGirl::showEvent);
        kit::bind(children.button("home"), this, &DressGirl::homeEvent);

        kit::SceneChildren parts(girlNode, namesOf(Girl));
        if (girlNode) {
            tfSprite.initSprite(parts.get<engine::Sprite>("h0"));
            tfBackSprite.initSprite(parts.get<engine::Sprite>("h1"));
            yfSprite.initSprite(parts.get<engine::Sprite>("yf"));
            fsSprite.initSprite(parts.get<engine::Sprite>("fs"));
            yjSprite.initSprite(parts.get<engine::Sprite>("yan"));
            wzSprite.initSprite(parts.get<engine::Sprite>("wz"));
            xzSprite.initSprite(parts.get<engine::Sprite>("xz"));
            showParts = {parts.node("b0"), parts.node("b1")};
            for (engine::Node* part : showParts) setShown(part, false);
        }
        reSetGirlNode();
        hairPage = 0;
        clothesPage = 0;
        bindPanels(children);
    }
    engine::AudioEngine::instance().preloadEffect(kPutOnSound);
    return true;
}

void DressGirl::bindPanels(const kit::SceneChildren& children) {
    kit::bind(children.button("tf/left"), this, &DressGirl::leftEvent, true);
    kit::bind(children.button("tf/right"), this, &DressGirl::rightEvent, true);
    for (int s = 0; s < kHairSlots; ++s) {
        hairBtns[s] = children.button("tf/" + std::to_string(s));
        kit::bind(hairBtns[s], this, &DressGirl::tfEvent, s);
        giveItemImages(hairBtns[s], kHairButtonStem, s);
    }
    kit::bind(children.button("yf/left"), this, &DressGirl::leftEvent, false);
    kit::bind(children.button("yf/right"), this, &DressGirl::rightEvent, false);
    for (int s = 0; s < kClothesSlots; ++s) {
        clothesBtns[s] = children.button("yf/" + std::to_string(s));
        kit::bind(clothesBtns[s], this, &DressGirl::yfEvent, s);
        giveItemImages(clothesBtns[s], kClothesButtonStem, s);
    }
    for (int i = 0; i <= 3; ++i) {
        Button* b = children.button("fs/" + std::to_string(i));
        kit::bind(b, this, &DressGirl::fsEvent, i);
        giveItemImages(b, kAccessoryButtonStem, i);
    }
    Button* glasses = children.button("fs/4");
    kit::bind(glasses, this, &DressGirl::yjEvent, 0);
    giveImages(glasses, kGlassesButton, kGlassesButtonPressed);
    for (int i = 0; i <= 3; ++i) {
        Button* b = children.button("wz/" + std::to_string(i));
        kit::bind(b, this, &DressGirl::wzEvent, i);
        giveItemImages(b, kSocksButtonStem, i);
    }
    for (int i = 0; i <= 3; ++i) {
        Button* b = children.button("xz/" + std::to_string(i));
        kit::bind(b, this, &DressGirl::xzEvent, i);
        giveItemImages(b, kShoesButtonStem, i);
    }
}

// ---------------------------------------------------------------- paging

void DressGirl::changeHariPage(int page) {
    for (int s = 0; s < kHairSlots; ++s) {
        int item = hairItemAt(page, s);
        kit::bind(hairBtns[s], this, &DressGirl::tfEvent, item);
        giveItemImages(hairBtns[s], kHairButtonStem, item);
    }
}

void DressGirl::changeClothesPage(int page) {
    for (int s = 0; s < kClothesSlots; ++s) {
        int item = clothesItemAt(page, s);
        kit::bind(clothesBtns[s], this, &DressGirl::yfEvent, item);
        giveItemImages(clothesBtns[s], kClothesButtonStem, item);
    }
}

void DressGirl::leftEvent(engine::Ref*, TouchPhase phase, bool isHair) {
    if (!kit::pressed(phase)) return;
    if (isHair && hairPage > 0) changeHariPage(--hairPage);
    if (!isHair && clothesPage > 0) changeClothesPage(--clothesPage);
}

void DressGirl::rightEvent(engine::Ref*, TouchPhase phase, bool isHair) {
    if (!kit::pressed(phase)) return;
    if (isHair && hairPage < kLastHairPage) changeHariPage(++hairPage);
    if (!isHair && clothesPage < kLastClothesPage) changeClothesPage(++clothesPage);
}

// ---------------------------------------------------------------- items

void DressGirl::setTF(int n) {
    if (n != -1 && n != tfSprite.index) {
        tfSprite.index = n;
        tfBackSprite.index = n;
        showPicture(tfSprite, itemPicture(kHairWornStem, n));
        if (hairHasBackLayer(n)) {
            showPicture(tfBackSprite, itemPicture(kHairWornStem, n, "_0.png"));
            setShown(tfBackSprite.node, true);
        } else {
            setShown(tfBackSprite.node, false);
        }
        return;
    }
    tfSprite.index = -1;
    tfBackSprite.index = -1;
    showPicture(tfSprite, kDefaultHair);
    setShown(tfBackSprite.node, false);
}

// Clothes, socks and shoes: the item's picture, or the category's default.
static void wearOrDefault(MySprite& part, int n, const char* stem, const char* defaultPicture) {
    if (n != -1 && n != part.index) {
        part.index = n;
        showPicture(part, itemPicture(stem, n));
    } else {
        part.index = -1;
        showPicture(part, defaultPicture);
    }
}

void DressGirl::setYF(int n) { wearOrDefault(yfSprite, n, kClothesWornStem, kDefaultClothes); }
void DressGirl::setWZ(int n) { wearOrDefault(wzSprite, n, kSocksWornStem, kDefaultSocks); }
void DressGirl::setXZ(int n) { wearOrDefault(xzSprite, n, kShoesWornStem, kDefaultShoes); }

void DressGirl::setFS(int n) {
    if (n != -1 && n != fsSprite.index) {
        fsSprite.index = n;
        showPicture(fsSprite, itemPicture(kAccessoryWornStem, n));
        setShown(fsSprite.node, true);
        if (auto place = accessoryPosition(n); place && fsSprite.node) fsSprite.node->setPosition(*place);
        return;
    }
    fsSprite.index = -1;
    setShown(fsSprite.node, false);
}

void DressGirl::setYJ(int n) {
    if (n != -1 && n != yjSprite.index) {
        yjSprite.index = 0;
        setShown(yjSprite.node, true);
        return;
    }
    yjSprite.index = -1;
    setShown(yjSprite.node, false);
}

void DressGirl::reSetGirlNode() {
    setTF(-1);
    setYF(-1);
    setFS(-1);
    setYJ(-1);
    setWZ(-1);
    setXZ(-1);
}

void DressGirl::tfEvent(engine::Ref*, TouchPhase phase, int n) {
    if (kit::pressed(phase)) setTF(n);
}
void DressGirl::yfEvent(engine::Ref*, TouchPhase phase, int n) {
    if (kit::pressed(phase)) setYF(n);
}
void DressGirl::fsEvent(engine::Ref*, TouchPhase phase, int n) {
    if (kit::pressed(phase)) setFS(n);
}
void DressGirl::yjEvent(engine::Ref*, TouchPhase phase, int n) {
    if (kit::pressed(phase)) setYJ(n);
}
void DressGirl::wzEvent(engine::Ref*, TouchPhase phase, int n) {
    if (kit::pressed(phase)) setWZ(n);
}
void DressGirl::xzEvent(engine::Ref*, TouchPhase phase, int n) {
    if (kit::pressed(phase)) setXZ(n);
}
void DressGirl::resetEvent(engine::Ref*, TouchPhase phase) {
    if (kit::pressed(phase)) reSetGirlNode();
}
void DressGirl::homeEvent(engine::Ref*, TouchPhase phase) {
    if (kit::pressed(phase)) kit::goHome();
}

// ---------------------------------------------------------------- the show

void DressGirl::showEvent(engine::Ref*, TouchPhase phase) {
    if (phase == TouchPhase::Began) engine::AudioEngine::instance().playEffect(kShutterSound);
    if (!kit::released(phase)) return;
    engine::Store::instance().setBool(kit::keys::completion(kActivity), true);
    // The stage covers the wardrobe, so a second show cannot be asked for;
    // this guards a stage without its cover.
    if (showLayer_) return;
    initShowLayer();
}

void DressGirl::initShowLayer() {
    showLayer_ = engine::SceneLoader::loadTree(kShowFile);
    if (!showLayer_) return;
    kit::pushOverlay(this, showLayer_);
    kit::addTouchCover(showLayer_);
    kit::SceneChildren show(showLayer_, namesOf(Show));

    if (girlNode) {
        // Moved, not rebuilt: its timeline, scale and worn items come along.
        engine::RefPtr<engine::Node> keep(girlNode);
        girlNode->removeFromParent(false);
        showLayer_->addChild(girlNode);
        girlNode->setPosition(kGirlOnStage);
    }
    if (engine::Node* stage = show.node("Sprite_2")) stage->setPositionY(kStageY);
    if (girlAction) girlAction->play(0, kPoseLastFrame, false);
    for (engine::Node* part : showParts) setShown(part, true);
    for (int j = 0; j < kShines; ++j)
        kit::playTimeline(show.node("s_" + std::to_string(j)), kShineFile, 0,
                            kShineLastFrame + kShineFramesPerIndex * j, true);

    againBtn = show.button("agian");
    setShown(againBtn, false);
    kit::bind(againBtn, this, &DressGirl::replayEvent);
    moreBtn = show.button("more");
    setShown(moreBtn, false);
    if (againBtn && moreBtn) againBtn->setPosition(moreBtn->position());
    kit::bind(moreBtn, this, &DressGirl::moreEvent);

    takePhoto();
}

void DressGirl::takePhoto() {
    photos::Reserved photo = photos::reserve();
    std::weak_ptr<DressGirl*> layer = self_;
    engine::captureScreen(
        [layer](bool succeeded, const std::string& path) {
            if (auto alive = layer.lock())
                (*alive)->afterCapture(succeeded, path);
            else
                photos::complete();
        },
        photo.fileName);
}

void DressGirl::afterCapture(bool, const std::string&) {
    photos::complete();
    setShown(againBtn, true);
}

void DressGirl::replayEvent(engine::Ref*, TouchPhase phase) {
    if (!kit::pressed(phase)) return;
    kit::showAdvert();
    kit::openSelection();
}

void DressGirl::moreEvent(engine::Ref*, TouchPhase phase) { kit::pressed(phase); }
