/*
 * Sets up the breakfast screen and passes the turn from button to button. A turn binds a state to
 * one button; the press brings that state back to foodEvent, which hands it to the cooking steps
 * or, once `isEating` is set, to the serving steps, and those give the next turn. `stepChildren_`
 * decides which layer's buttons are meant, so it has to be set before a turn is given.
 */
#include "breakfast/make_food.h"

#include "breakfast/food_names.h"
#include "engine/director.h"

using engine::ui::TouchPhase;

namespace {

const char* const kKitchenFile = "FoodScene.csb";
const int kKitchenLastFrame = 60;
const int kHandZ = 5;
const float kHandAbove = 30;

// Takes `child` out of its tree and adds it to `parent` at `z`, keeping its position.
void moveTo(engine::Node* child, engine::Node* parent, int z) {
    // Leaving the tree can drop the last reference to the child, so `keep` holds it until it has
    // its new parent.
    engine::RefPtr<engine::Node> keep(child);
    child->removeFromParent();
    parent->addChild(child, z);
}

}  // namespace

const kit::ScreenNames& MakeFood::screenNames() {
    using namespace kit;
    namespace n = breakfast::names;
    static const ScreenNames names{
        "breakfast",
        {n::kitchen(), n::cooking(), n::toaster(), n::pan(), n::fire(), n::oil(), n::strokeLayer(),
         n::cucumber(), n::bread(), n::strokeBar(), n::serving(), n::eating()},
        joined<std::string>({numbered("image/food/0/1/p", 0, 1, ".png"), numbered("image/food/0/2/f", 1, 6, ".png"),
                             numbered("image/food/0/2/m", 1, 5, ".png"), {"image/food/0/0/02.png"},
                             numbered("image/food/1/", 1, 5, ".png"), numbered("image/food/1/e", 1, 9, ".png"),
                             {"sound/btn.mp3", "sound/click.mp3"}})};
    return names;
}

bool MakeFood::init() {
    if (!Screen::init()) return false;
    addHomeButton();
    engine::Node* kitchen = kit::loadSceneInto(this, kKitchenFile);
    kit::playTimeline(kitchen, kKitchenFile, 0, kKitchenLastFrame, true);
    hand = kit::SceneChildren(kitchen, breakfast::names::kitchen()).node("shou");
    moveTo(hand, this, kHandZ);
    kit::startFingerHint(hand);
    hand->setVisible(false);
    // This comes last because it gives the first turn, which shows and places `hand`.
    initFirstLayer();
    return true;
}

// `n` has to exist in the current step layer: 0 to 10 while cooking, 0 to 5 while serving.
engine::ui::Button* MakeFood::stepButton(int n) const { return stepChildren_.button("btn" + std::to_string(n)); }

void MakeFood::showButton(int n, bool visible) { stepButton(n)->setVisible(visible); }

void MakeFood::setFoodBtnWithState(int n, MakeState s) {
    curBtn = nullptr;
    curBtn = stepButton(n);
    curBtn->setVisible(true);
    curBtn->setTouchable(true);
    // The state is bound anew at each turn, since one button serves several: btn7 carries
    // MS_PLAY_Y and later MS_PLAY_EGG.
    kit::bind(curBtn, this, &MakeFood::foodEvent, s);
    hand->setVisible(true);
    // A button at (200, 150) puts the hand at (200, 180).
    hand->setPosition(curBtn->position() + engine::Vec2(0, kHandAbove));
}

void MakeFood::foodEvent(engine::Ref*, TouchPhase phase, MakeState s) {
    if (!kit::pressed(phase)) return;
    if (isEating)
        setMBImage(s);
    else
        playFirstAct(s);
}

void MakeFood::homeEvent(engine::Ref*, TouchPhase phase) {
    if (!kit::pressed(phase)) return;
    kit::goHome([this] {
        strokeListener_.stop();
        biteListener_.stop();
    });
}
