// The eating phase: the meal is served item by item (states 18 to 29), then
// ten touches anywhere: nine bites and the end of the activity.
#include "breakfast/food_names.h"
#include "breakfast/make_food.h"
#include "engine/director.h"
#include "engine/event.h"

namespace {

const int kActivity = 2;
const int kBiteListenerPriority = -1;
const int kBites = 9;
const char* const kMilkOnly = "image/food/0/0/02.png";

std::string dishPicture(int items) { return "image/food/1/" + std::to_string(items) + ".png"; }
std::string eatenPicture(int bites) { return "image/food/1/e" + std::to_string(bites) + ".png"; }

}  // namespace

void MakeFood::initThirdLayer() {
    isEating = true;
    if (foodLayer) foodLayer->removeFromParent();
    if (secondLayer) secondLayer->removeFromParent();
    // Everything below lived in the two layers just removed.
    curBtn = nullptr;
    secondLayer = marker = curNode = youNode = barNode = nullptr;
    curTimeline = youTimeline = nullptr;
    stepBar = nullptr;
    stageImage = nullptr;
    pieces.fill(nullptr);
    foodLayer = engine::SceneLoader::loadTree(breakfast::names::serving().file);
    if (!foodLayer) return;
    addChild(foodLayer);
    mbImage = stepChildren().get<engine::Sprite>("mb");
    if (mbImage) mbImage->setVisible(false);
    setFoodBtnWithState(4, MS_EAT_BEGIN);
}

void MakeFood::setMBImage(MakeState s) {
    if (hand) hand->setVisible(false);
    if (curBtn) curBtn->setTouchable(false);
    if (s < MS_EAT_BEGIN || s > MS_ADD_4) return;
    if (s == MS_EAT_BEGIN) {
        setFoodBtnWithState(5, MS_EAT_SERVE);
        return;
    }
    if (s == MS_EAT_SERVE) {
        if (mbImage) mbImage->setVisible(true);
        if (engine::ui::Button* milk = stepButton(4)) {
            milk->setNormalImage(kMilkOnly);
            milk->setPressedImage(kMilkOnly);
        }
        setFoodBtnWithState(0, MS_PICK_0);
        return;
    }
    // From here the states alternate: pick item k ("btn<k>"), add it on the dish ("btn5").
    int item = (s - MS_PICK_0) / 2;
    bool adding = (s - MS_PICK_0) % 2 == 1;
    if (!adding) {
        setFoodBtnWithState(5, MakeState(s + 1));
        return;
    }
    showButton(item, false);
    if (mbImage) mbImage->setImage(dishPicture(item + 1));
    if (s == MS_ADD_4)
        openBiteView();
    else
        setFoodBtnWithState(item + 1, MakeState(s + 1));
}

void MakeFood::openBiteView() {
    engine::Node* view = engine::SceneLoader::loadTree(breakfast::names::eating().file);
    if (!view) return;
    engine::Size visible = engine::Director::instance().visibleSize();
    view->setPosition(visible.width / 2, visible.height / 2);
    addChild(view);
    kit::SceneChildren children(view, breakfast::names::eating());
    eatBar = children.get<engine::ui::LoadingBar>("bar");
    if (eatBar) eatBar->setPercent(0);
    biteCount = 0;
    biteImage = children.get<engine::Sprite>("Sprite_5");
    biteListener_.start(kBiteListenerPriority, [this](engine::Touch* t) { return touchBegan(t); });
}

void MakeFood::eatMB() {
    if (biteCount >= kBites) {
        // Nothing answers touches or keys during the last second.
        engine::EventDispatcher::instance().removeAllListeners();
        kit::finishActivity(this, kActivity, nullptr, "overAndBack");
        return;
    }
    biteCount += 1;
    if (biteImage) biteImage->setImage(eatenPicture(biteCount));
    if (eatBar) eatBar->setPercent(float((biteCount + 1) * 10));
}
