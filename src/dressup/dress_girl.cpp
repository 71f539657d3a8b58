/*
 * Runs the dress-up screen from one table, kCategories, whose rows tie a part of the girl to its
 * handlers, buttons and pictures. init() loads the wardrobe, connects the parts and binds the
 * buttons; a press then goes from an event handler through a set function to wear(), which updates
 * the part's index and what it shows. Paging rebinds the same few buttons to other item numbers.
 * The show moves the girl onto a stage laid over the wardrobe and photographs her, and the end of
 * that capture brings up the button that leads on.
 */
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

const char* const kDressSceneFile = "DressScene.csb";
const char* const kGirlFile = "dressNode/GirlNode.csb";
const char* const kDressShowFile = "ShowLayer.csb";
const char* const kShineFile = "ShineNode.csb";
const char* const kShutterSound = "sound/ph.mp3";
const char* const kPutOnSound = "sound/pt.mp3";
const int kDressActivity = 3;
const int kSwayLastFrame = 40;
// The show plays frames 0 to 2 once, so the girl stops swaying and holds a pose.
const int kPoseLastFrame = 2;
const int kShines = 10;
const int kShineLastFrame = 40;
// Shine j loops over frames 0 to 40 + 5 * j, so the ten loops differ in length and drift out of
// step.
const int kShineFramesPerIndex = 5;
const float kGirlScale = 0.8f;
const float kGirlLowered = 20;
const engine::Vec2 kGirlOnStage{568, 250};
const float kStageY = 12;

// Indexes the scene list in screenNames(), so both must keep the same order.
enum Scene { Wardrobe, Girl, Show, Shine };

const kit::SceneNames& namesOf(Scene scene) { return DressGirl::screenNames().scenes[scene]; }

void giveImages(Button* button, const std::string& normal, const std::string& pressed) {
    button->setNormalImage(normal);
    button->setPressedImage(pressed);
}

// For the stem "dress/select/h" and n = 2 this sets "image/dress/select/h2.png" and, while
// pressed, "image/dress/select/h2_0.png".
void giveItemImages(Button* button, const char* stem, int n) {
    giveImages(button, buttonPicture(stem, n), pressedButtonPicture(stem, n));
}

}  // namespace

// The six categories, in the order of the wardrobe's panels: the girl's part
// that wears them, the panel, the stems of the button and worn pictures
// (under "image/"), how many items, the panel's slots and the first slot's
// number, what shows when nothing is worn, and the category's own rules.
struct DressGirl::Category {
    // A pointer to member, because the table is shared and static while the parts belong to one
    // screen; wear() applies it to `this`.
    MySprite DressGirl::*part;
    // Also the key by which categoryOf() finds the row, so no two rows may share it.
    void (DressGirl::*wear)(int n);
    void (DressGirl::*event)(engine::Ref*, TouchPhase, int);
    const char* panel;
    const char* buttonStem;  // nullptr: the glasses' one fixed button
    const char* wornStem;    // nullptr: the part's own picture from the scene file
    int items;
    // Fewer slots than items means a paged panel: hair shows 6 items in 3 slots over 2 pages,
    // clothes 6 in 2 slots over 3 pages.
    int slots;
    // The glasses share the panel "fs" with the hair accessories, which use slots 0 to 3; theirs
    // starts at 4.
    int firstSlot;
    const char* nothingWorn;  // nullptr: the part is hidden
    bool hasBackLayer;        // hair: the back picture "_0" for the long ones
    bool placed;              // hair accessories: each sits in its own place
};

namespace {

using Category = DressGirl::Category;
// These must match the positions of the hair and clothes rows in kCategories, since bindPanels()
// recognises the paged panels by them.
enum { kHair, kClothes };  // rows of the paged panels

const Category kCategories[] = {
    {&DressGirl::tfSprite, &DressGirl::setTF, &DressGirl::tfEvent, "tf", kHairButtonStem, kHairWornStem, 6,
     kHairSlots, 0, kDefaultHair, true, false},
    {&DressGirl::yfSprite, &DressGirl::setYF, &DressGirl::yfEvent, "yf", kClothesButtonStem, kClothesWornStem, 6,
     kClothesSlots, 0, kDefaultClothes, false, false},
    {&DressGirl::fsSprite, &DressGirl::setFS, &DressGirl::fsEvent, "fs", kAccessoryButtonStem, kAccessoryWornStem, 4,
     4, 0, nullptr, false, true},
    {&DressGirl::yjSprite, &DressGirl::setYJ, &DressGirl::yjEvent, "fs", nullptr, nullptr, 1, 1, 4, nullptr, false,
     false},
    {&DressGirl::wzSprite, &DressGirl::setWZ, &DressGirl::wzEvent, "wz", kSocksButtonStem, kSocksWornStem, 4, 4, 0,
     kDefaultSocks, false, false},
    {&DressGirl::xzSprite, &DressGirl::setXZ, &DressGirl::xzEvent, "xz", kShoesButtonStem, kShoesWornStem, 4, 4, 0,
     kDefaultShoes, false, false},
};

// The glasses' row gives "fs/4"; the first hair slot gives "tf/0".
std::string slotName(const Category& category, int slot) {
    return std::string(category.panel) + "/" + std::to_string(category.firstSlot + slot);
}

// Every picture the code names: the buttons of each item, what each item
// looks like worn, and the defaults.
std::vector<std::string> itemPictures() {
    // The glasses' button has no stem to build names from, so its two pictures are listed by hand.
    std::vector<std::string> files = {kGlassesButton, kGlassesButtonPressed};
    for (const Category& category : kCategories) {
        if (category.nothingWorn) files.push_back(category.nothingWorn);
        for (int n = 0; n < category.items; ++n) {
            if (category.buttonStem) {
                files.push_back(buttonPicture(category.buttonStem, n));
                files.push_back(pressedButtonPicture(category.buttonStem, n));
            }
            if (category.wornStem) files.push_back(itemPicture(category.wornStem, n));
            // Adds the back pictures of hair items 2 to 5; asking for one of 0 or 1 would name a
            // picture the code doesn't use.
            if (category.hasBackLayer && hairHasBackLayer(n)) files.push_back(itemPicture(category.wornStem, n, "_0.png"));
        }
    }
    return files;
}

// Uses slotName() just as bindPanels() does, so the declared names and the ones looked up can't
// drift apart.
std::vector<kit::NodeName> panelButtons() {
    std::vector<kit::NodeName> names;
    for (const Category& category : kCategories)
        for (int slot = 0; slot < category.slots; ++slot) names.push_back({slotName(category, slot), kit::NodeKind::Button});
    return names;
}

}  // namespace

// Lists, per scene file, the nodes the code looks up and the last timeline frame it plays, then
// the pictures and sounds. The list is built on the first call and shared afterwards. A node newly
// looked up in this class belongs here as well, with the kind it is fetched as. The shine's last
// frame is that of the longest loop, 40 + 5 * 9 = 85.
const kit::ScreenNames& DressGirl::screenNames() {
    using namespace kit;
    static const ScreenNames names{
        "dress-up",
        {{kDressSceneFile,
          joined<NodeName>({
              {{"girl"}, {"tf"}, {"yf"}, {"fs"}, {"wz"}, {"xz"}},
              ofKind({"restBtn", "showBtn", "home", "tf/left", "tf/right", "yf/left", "yf/right"}, NodeKind::Button),
              panelButtons(),
          }),
          std::nullopt},
         {kGirlFile,
          joined<NodeName>({ofKind({"h0", "h1", "yf", "fs", "yan", "wz", "xz"}, NodeKind::Sprite), {{"b0"}, {"b1"}}}),
          TimelineUse{kSwayLastFrame, {}}},
         {kDressShowFile,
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
    engine::Node* root = kit::loadSceneInto(this, kDressSceneFile);
    kit::SceneChildren children(root, namesOf(Wardrobe));
    girlNode = children.node("girl");
    // Kept so that initShowLayer() can replace this endless sway with the pose.
    girlAction = kit::playTimeline(girlNode, kGirlFile, 0, kSwayLastFrame, true);
    girlNode->setScale(kGirlScale);
    girlNode->setPositionY(girlNode->positionY() - kGirlLowered);
    kit::bind(children.button("restBtn"), this, &DressGirl::resetEvent);
    kit::bind(children.button("showBtn"), this, &DressGirl::showEvent);
    kit::bind(children.button("home"), this, &DressGirl::homeEvent);

    // The parts are looked up in the girl's own tree, not in the wardrobe's.
    kit::SceneChildren parts(girlNode, namesOf(Girl));
    tfSprite.initSprite(parts.get<engine::Sprite>("h0"));
    tfBackSprite.initSprite(parts.get<engine::Sprite>("h1"));
    yfSprite.initSprite(parts.get<engine::Sprite>("yf"));
    fsSprite.initSprite(parts.get<engine::Sprite>("fs"));
    yjSprite.initSprite(parts.get<engine::Sprite>("yan"));
    wzSprite.initSprite(parts.get<engine::Sprite>("wz"));
    xzSprite.initSprite(parts.get<engine::Sprite>("xz"));
    // These two stay hidden in the wardrobe and appear with the show.
    showParts = {parts.node("b0"), parts.node("b1")};
    for (engine::Node* part : showParts) part->setVisible(false);
    // Must follow the initSprite() calls, because wear() uses each part's node without a check. It
    // brings the girl to her defaults and hides what has none.
    reSetGirlNode();
    hairPage = 0;
    clothesPage = 0;
    bindPanels(children);
    engine::AudioEngine::instance().preloadEffect(kPutOnSound);
    return true;
}

// Gives every slot button its first handler and pictures. Slot numbers serve as item numbers here,
// which holds for page 0 and for the panels without pages; turning a page binds the hair or
// clothes buttons anew.
void DressGirl::bindPanels(const kit::SceneChildren& children) {
    for (bool isHair : {true, false}) {
        const char* panel = isHair ? "tf" : "yf";
        kit::bind(children.button(std::string(panel) + "/left"), this, &DressGirl::leftEvent, isHair);
        kit::bind(children.button(std::string(panel) + "/right"), this, &DressGirl::rightEvent, isHair);
    }
    for (const Category& category : kCategories) {
        for (int slot = 0; slot < category.slots; ++slot) {
            Button* button = children.button(slotName(category, slot));
            // Compares addresses, not contents, to tell the two paged rows apart. Their buttons
            // are kept for the page changes; the others need no second look.
            if (&category == &kCategories[kHair]) hairBtns[slot] = button;
            if (&category == &kCategories[kClothes]) clothesBtns[slot] = button;
            kit::bind(button, this, category.event, slot);
            if (category.buttonStem) giveItemImages(button, category.buttonStem, slot);
            else giveImages(button, kGlassesButton, kGlassesButtonPressed);
        }
    }
}

// ---------------------------------------------------------------- paging

void DressGirl::changeHariPage(int page) {
    // Page 1 puts items 3, 4 and 5 on the three buttons. Handler and pictures must change
    // together, or a button would put on something other than what it shows.
    for (int s = 0; s < kHairSlots; ++s) {
        int item = hairItemAt(page, s);
        kit::bind(hairBtns[s], this, &DressGirl::tfEvent, item);
        giveItemImages(hairBtns[s], kHairButtonStem, item);
    }
}

// Works as the hair pages do, with two slots: page 2 shows items 4 and 5. What the girl wears is
// not touched.
void DressGirl::changeClothesPage(int page) {
    for (int s = 0; s < kClothesSlots; ++s) {
        int item = clothesItemAt(page, s);
        kit::bind(clothesBtns[s], this, &DressGirl::yfEvent, item);
        giveItemImages(clothesBtns[s], kClothesButtonStem, item);
    }
}

// The page is lowered before it is passed on, so the buttons get the new page. On page 0 nothing
// happens; the pages don't wrap round.
void DressGirl::leftEvent(engine::Ref*, TouchPhase phase, bool isHair) {
    if (!kit::pressed(phase)) return;
    if (isHair && hairPage > 0) changeHariPage(--hairPage);
    if (!isHair && clothesPage > 0) changeClothesPage(--clothesPage);
}

// Stops at the last page, 1 for hair and 2 for clothes, which keeps the item numbers within 0 to
// 5.
void DressGirl::rightEvent(engine::Ref*, TouchPhase phase, bool isHair) {
    if (!kit::pressed(phase)) return;
    if (isHair && hairPage < kLastHairPage) changeHariPage(++hairPage);
    if (!isHair && clothesPage < kLastClothesPage) changeClothesPage(++clothesPage);
}

// ---------------------------------------------------------------- items

namespace {

// The result is dereferenced unchecked, so `wear` must be one of the six functions in the table.
const Category& categoryOf(void (DressGirl::*wear)(int)) {
    return *std::find_if(std::begin(kCategories), std::end(kCategories),
                         [wear](const Category& category) { return category.wear == wear; });
}

}  // namespace

// Item n of `category` put on; the category taken off for -1 or for the item
// already worn.
void DressGirl::wear(const Category& category, int n) {
    // A reference, so that the index written below stays in the screen's own part.
    MySprite& part = this->*category.part;
    // With item 2 worn, n = 2 takes it off and leaves index -1, while n = 3 replaces it. The old
    // index has to be read before the next line overwrites it.
    bool putOn = n != -1 && n != part.index;
    part.index = putOn ? n : -1;
    // The back hair has no row of its own, so its index follows the front's.
    if (category.hasBackLayer) tfBackSprite.index = part.index;
    // The glasses have no worn stem: their picture stays and just their visibility changes.
    if (putOn && category.wornStem) part.node->setImage(itemPicture(category.wornStem, n));
    if (!putOn && category.nothingWorn) part.node->setImage(category.nothingWorn);
    // Parts with a default picture stay visible and fall back to it; hair accessories and glasses
    // have none and are hidden instead.
    if (!category.nothingWorn) part.node->setVisible(putOn);
    if (putOn && category.placed)
        if (auto place = accessoryPosition(n)) part.node->setPosition(*place);
    // Long hair is two sprites. Going from item 4 to item 1, or taking the hair off, must hide the
    // back one, or it would stay behind the new look.
    if (category.hasBackLayer) {
        bool back = putOn && hairHasBackLayer(n);
        if (back) tfBackSprite.node->setImage(itemPicture(category.wornStem, n, "_0.png"));
        tfBackSprite.node->setVisible(back);
    }
}

// Each of these six finds its row by its own address, so a renamed or added one needs its row in
// kCategories changed too.
void DressGirl::setTF(int n) { wear(categoryOf(&DressGirl::setTF), n); }
void DressGirl::setYF(int n) { wear(categoryOf(&DressGirl::setYF), n); }
void DressGirl::setFS(int n) { wear(categoryOf(&DressGirl::setFS), n); }
void DressGirl::setYJ(int n) { wear(categoryOf(&DressGirl::setYJ), n); }
void DressGirl::setWZ(int n) { wear(categoryOf(&DressGirl::setWZ), n); }
void DressGirl::setXZ(int n) { wear(categoryOf(&DressGirl::setXZ), n); }

// Passing -1 takes a category off whatever is worn, where passing the worn item would depend on
// knowing it.
void DressGirl::reSetGirlNode() {
    setTF(-1);
    setYF(-1);
    setFS(-1);
    setYJ(-1);
    setWZ(-1);
    setXZ(-1);
}

// Here and in the handlers below, n is the item number bound to the button, which for hair and
// clothes depends on the page last shown.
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
// Resets what is worn; the panels stay on their current pages.
void DressGirl::resetEvent(engine::Ref*, TouchPhase phase) {
    if (kit::pressed(phase)) reSetGirlNode();
}
void DressGirl::homeEvent(engine::Ref*, TouchPhase phase) {
    if (kit::pressed(phase)) kit::goHome();
}

// ---------------------------------------------------------------- the show

void DressGirl::showEvent(engine::Ref*, TouchPhase phase) {
    // The sound answers the touch at once, while the show waits for the release.
    if (phase == TouchPhase::Began) engine::AudioEngine::instance().playEffect(kShutterSound);
    if (!kit::released(phase)) return;
    // Stored before the stage is built, so the activity counts as done even if the stage fails to
    // load.
    engine::Store::instance().setBool(kit::keys::completion(kDressActivity), true);
    // The stage covers the wardrobe, so a second show cannot be asked for;
    // this guards a stage without its cover.
    if (showLayer_) return;
    initShowLayer();
}

// Builds the stage in a fixed order: overlay and touch cover, the girl, the shines, the hidden
// buttons, and last the photo.
void DressGirl::initShowLayer() {
    showLayer_ = engine::SceneLoader::loadTree(kDressShowFile);
    // Without the stage the wardrobe stays in use, and since showLayer_ is still null the next
    // release tries again.
    if (!showLayer_) return;
    kit::pushOverlay(this, showLayer_);
    kit::addTouchCover(showLayer_);
    kit::SceneChildren show(showLayer_, namesOf(Show));

    // Moved, not rebuilt: its timeline, scale and worn items come along.
    engine::RefPtr<engine::Node> keep(girlNode);
    // `keep` holds the girl while she has no parent; without it, detaching her could free her
    // before the stage takes her.
    girlNode->removeFromParent(false);
    showLayer_->addChild(girlNode);
    // Set after the move, as the position now counts from the stage rather than from the wardrobe.
    girlNode->setPosition(kGirlOnStage);
    show.node("Sprite_2")->setPositionY(kStageY);
    if (girlAction) girlAction->play(0, kPoseLastFrame, false);
    for (engine::Node* part : showParts) part->setVisible(true);
    for (int j = 0; j < kShines; ++j)
        kit::playTimeline(show.node("s_" + std::to_string(j)), kShineFile, 0,
                            kShineLastFrame + kShineFramesPerIndex * j, true);

    // The misspelt name is the one declared in screenNames(), so it must change in both places or
    // in neither.
    againBtn = show.button("agian");
    againBtn->setVisible(false);
    kit::bind(againBtn, this, &DressGirl::replayEvent);
    moreBtn = show.button("more");
    moreBtn->setVisible(false);
    // "more" stays hidden here, so the other button can take its place.
    againBtn->setPosition(moreBtn->position());
    kit::bind(moreBtn, this, &DressGirl::moreEvent);

    // Comes last because afterCapture() uses againBtn and the photo is meant to show the finished
    // stage.
    takePhoto();
}

// The callback holds a weak pointer instead of `this`, as the capture may outlast the screen.
// Either branch calls photos::complete() once: through afterCapture() if the screen still exists,
// directly if not.
void DressGirl::takePhoto() {
    std::weak_ptr<DressGirl*> layer = self_;
    photos::take(photos::reserve(), [layer](bool succeeded, const std::string& path) {
        if (auto alive = layer.lock())
            (*alive)->afterCapture(succeeded, path);
        else
            photos::complete();
    });
}

// The result is ignored on purpose of flow: a failed photo must still reveal the button, or the
// stage would be left without it.
void DressGirl::afterCapture(bool, const std::string&) {
    photos::complete();
    againBtn->setVisible(true);
}

void DressGirl::replayEvent(engine::Ref*, TouchPhase phase) {
    if (!kit::pressed(phase)) return;
    kit::showAdvert();
    kit::openSelection();
}

void DressGirl::moreEvent(engine::Ref*, TouchPhase phase) { kit::pressed(phase); }
