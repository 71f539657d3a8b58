// The eating phase: the meal is served item by item (states 18 to 29, a table
// the taps walk), then ten touches anywhere: nine bites and the end of the
// activity.
#include "breakfast/food_names.h"
#include "breakfast/make_food.h"
#include "engine/director.h"
#include "engine/event.h"

namespace {

const int kEatingActivity = 2;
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
    foodLayer = kit::loadSceneInto(this, breakfast::names::serving().file);
    stepChildren_ = kit::SceneChildren(foodLayer, breakfast::names::serving());
    mbImage = stepChildren_.get<engine::Sprite>("mb");
    mbImage->setVisible(false);
    setFoodBtnWithState(4, MS_EAT_BEGIN);
}

namespace {

const int kNone = -1;

// A tap on the button in turn while the meal is served, by the state it
// carries: the item picked ("btn<k>") goes from the table onto the dish,
// which then shows `dishItems` items; the next turn, or the bites.
struct ServingStep {
    MakeState state;
    int hides;
    int dishItems;
    void (MakeFood::*also)();
    int nextButton;
    MakeState next;
};

const ServingStep kServingSteps[] = {
    {MS_EAT_BEGIN, kNone, 0, nullptr, 5, MS_EAT_SERVE},
    {MS_EAT_SERVE, kNone, 0, &MakeFood::serveMilk, 0, MS_PICK_0},
    {MS_PICK_0, kNone, 0, nullptr, 5, MS_ADD_0},
    {MS_ADD_0, 0, 1, nullptr, 1, MS_PICK_1},
    {MS_PICK_1, kNone, 0, nullptr, 5, MS_ADD_1},
    {MS_ADD_1, 1, 2, nullptr, 2, MS_PICK_2},
    {MS_PICK_2, kNone, 0, nullptr, 5, MS_ADD_2},
    {MS_ADD_2, 2, 3, nullptr, 3, MS_PICK_3},
    {MS_PICK_3, kNone, 0, nullptr, 5, MS_ADD_3},
    {MS_ADD_3, 3, 4, nullptr, 4, MS_PICK_4},
    {MS_PICK_4, kNone, 0, nullptr, 5, MS_ADD_4},
    {MS_ADD_4, 4, 5, &MakeFood::openBiteView, kNone, {}},
};

}  // namespace

void MakeFood::setMBImage(MakeState s) {
    hand->setVisible(false);
    curBtn->setTouchable(false);
    for (const ServingStep& step : kServingSteps) {
        if (step.state != s) continue;
        if (step.hides != kNone) showButton(step.hides, false);
        if (step.dishItems) mbImage->setImage(dishPicture(step.dishItems));
        if (step.also) (this->*step.also)();
        if (step.nextButton != kNone) setFoodBtnWithState(step.nextButton, step.next);
        return;
    }
}

// The milk is poured: the dish appears and the carton shows it alone.
void MakeFood::serveMilk() {
    mbImage->setVisible(true);
    engine::ui::Button* milk = stepButton(4);
    milk->setNormalImage(kMilkOnly);
    milk->setPressedImage(kMilkOnly);
}

void MakeFood::openBiteView() {
    engine::Node* view = kit::loadScene(breakfast::names::eating().file);
    engine::Size visible = engine::Director::instance().visibleSize();
    view->setPosition(visible.width / 2, visible.height / 2);
    addChild(view);
    kit::SceneChildren children(view, breakfast::names::eating());
    eatBar = children.get<engine::ui::LoadingBar>("bar");
    eatBar->setPercent(0);
    biteCount = 0;
    biteImage = children.get<engine::Sprite>("Sprite_5");
    biteListener_.start(kBiteListenerPriority, [this](engine::Touch* t) { return touchBegan(t); });
}

void MakeFood::eatMB() {
    if (biteCount >= kBites) {
        // Nothing answers touches or keys during the last second.
        engine::EventDispatcher::instance().removeAllListeners();
        kit::finishActivity(this, kEatingActivity, nullptr, "overAndBack");
        return;
    }
    biteCount += 1;
    biteImage->setImage(eatenPicture(biteCount));
    eatBar->setPercent(float((biteCount + 1) * 10));
}
