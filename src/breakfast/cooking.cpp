// The cooking phase: states 0 to 17 and the frame events of the toaster's
// and the pan's timelines, as two tables the taps and the frame events walk.
#include "breakfast/food_names.h"
#include "breakfast/make_food.h"

#include <algorithm>
#include <iterator>

namespace {

const char* const kToasterFile = "KMBNode.csb";
const char* const kPanFile = "JJDNode.csb";
const char* const kFireFile = "FireNode.csb";
const char* const kOilFile = "YouNode.csb";
const int kFireLastFrame = 40;
const int kOilLastFrame = 60;
const char* const kPlate = "image/food/0/1/p0.png";
const char* const kPlateWaiting = "image/food/0/1/p1.png";
const int kNone = -1;

}  // namespace

// What a step does to the cooking layer beside handing the turn on: a
// button hidden or shown ("btn<n>"), the plate's picture, a step of its own.
struct MakeFood::Changes {
    int hides = kNone;
    int shows = kNone;
    const char* plate = nullptr;
    void (MakeFood::*also)() = nullptr;
};

namespace {

// A tap on the button in turn, by the state it carries: the tapped button
// shown again (it stays on screen, untouchable), the changes, the segment of
// the cooking timeline played (the cooking goes on at the frame event it
// emits) and the next turn given at once.
struct CookingStep {
    MakeState state{};
    bool shownAgain = false;
    MakeFood::Changes changes;
    int from = kNone, to = kNone;
    int nextButton = kNone;
    MakeState next{};
};

const CookingStep kCookingSteps[] = {
    {MS_BEGIN, false, {}, kNone, kNone, 2, MS_PLAY_KMB_SET},
    {MS_PLAY_KMB_SET, false, {}, 0, 61, kNone, {}},
    {MS_PLAY_KAO, false, {}, 60, 91, kNone, {}},
    {MS_KMB_NEXT, false, {}, kNone, kNone, 0, MS_PLAY_KMB_OK},
    {MS_PLAY_KMB_OK, false, {}, 90, 151, kNone, {}},
    {MS_JJD_NEXT, true, {}, kNone, kNone, 7, MS_PLAY_Y},
    {MS_PLAY_Y, false, {.hides = 3}, 0, 81, kNone, {}},
    {MS_EGG_NEXT, false, {}, kNone, kNone, 7, MS_PLAY_EGG},
    {MS_PLAY_EGG, false, {}, 80, 181, kNone, {}},
    {MS_P_ON_A, true, {.plate = kPlateWaiting}, kNone, kNone, 7, MS_PLAY_CE},
    {MS_PLAY_CE, false, {.hides = 5}, 185, 236, kNone, {}},
    {MS_R_NEXT, true, {}, kNone, kNone, 7, MS_PLAY_R},
    {MS_PLAY_R, false, {}, 240, 321, kNone, {}},
    {MS_P_ON_B, true, {.plate = kPlateWaiting}, kNone, kNone, 7, MS_PLAY_CR},
    {MS_PLAY_CR, false, {.hides = 5}, 325, 421, kNone, {}},
    {MS_COOK_DONE, false, {.shows = 5, .plate = kPlate, .also = &MakeFood::stopSizzling}, kNone, kNone, 9,
     MS_STAGE_ONE},
    {MS_STAGE_ONE, false, {.also = &MakeFood::initSecondLayer}, kNone, kNone, kNone, {}},
    {MS_STAGE_TWO, false, {.also = &MakeFood::initMNode}, kNone, kNone, kNone, {}},
};

// A frame event of the toaster's or the pan's timeline: the changes, then the
// next turn.
struct FrameStep {
    const char* event = "";
    MakeFood::Changes changes;
    int nextButton = kNone;
    MakeState next{};
};

const FrameStep kFrameSteps[] = {
    {"onKMBSet", {}, 1, MS_PLAY_KAO},
    {"onKaoEnd", {}, 2, MS_KMB_NEXT},
    {"onKMBOK", {.also = &MakeFood::switchToPan}, 3, MS_JJD_NEXT},
    {"onYOK", {.hides = 3, .also = &MakeFood::startSizzling}, 4, MS_EGG_NEXT},
    {"onEggOK", {}, 5, MS_P_ON_A},
    {"onCEOK", {.shows = 5, .plate = kPlate}, 6, MS_R_NEXT},
    {"onROK", {}, 5, MS_P_ON_B},
    {"onCROK", {}, 10, MS_COOK_DONE},
};

}  // namespace

void MakeFood::initFirstLayer() {
    foodLayer = kit::loadSceneInto(this, breakfast::names::cooking().file);
    stepChildren_ = kit::SceneChildren(foodLayer, breakfast::names::cooking());
    curNode = stepChildren_.node("KMB");
    runCookingTimeline(kToasterFile);
    setFoodBtnWithState(0, MS_BEGIN);
    isEating = false;
}

void MakeFood::runCookingTimeline(const char* file) {
    curTimeline = engine::SceneLoader::loadTimeline(file);
    if (!curTimeline) return;
    curTimeline->onFrameEvent([this](engine::FrameEvent* frame) { FoodFrame(frame); });
    curNode->run(curTimeline);
}

void MakeFood::playFirstAct(MakeState s) {
    hand->setVisible(false);
    curBtn->setVisible(false);
    curBtn->setTouchable(false);
    auto step = std::find_if(std::begin(kCookingSteps), std::end(kCookingSteps),
                             [s](const CookingStep& row) { return row.state == s; });
    if (step == std::end(kCookingSteps)) return;
    if (step->shownAgain) curBtn->setVisible(true);
    apply(step->changes);
    if (step->from != kNone && curTimeline) curTimeline->play(step->from, step->to, false);
    if (step->nextButton != kNone) setFoodBtnWithState(step->nextButton, step->next);
}

void MakeFood::FoodFrame(engine::FrameEvent* frame) {
    const std::string name = frame->name();
    for (const FrameStep& step : kFrameSteps) {
        if (name != step.event) continue;
        apply(step.changes);
        setFoodBtnWithState(step.nextButton, step.next);
        return;
    }
}

void MakeFood::apply(const Changes& changes) {
    if (changes.hides != kNone) showButton(changes.hides, false);
    if (changes.shows != kNone) showButton(changes.shows, true);
    if (changes.plate) stepChildren_.get<engine::Sprite>("p")->setImage(changes.plate);
    if (changes.also) (this->*changes.also)();
}

// The toast is done: from now on the pan's timeline drives the cooking, over
// a fire that burns from now on. Safe inside the toaster's own frame event:
// that timeline stays with its node.
void MakeFood::switchToPan() {
    curNode = stepChildren_.node("JJD");
    runCookingTimeline(kPanFile);
    kit::playTimeline(stepChildren_.node("JJD/fire"), kFireFile, 0, kFireLastFrame, true);
}

void MakeFood::startSizzling() {
    youNode = stepChildren_.node("JJD/you");
    youTimeline = kit::playTimeline(youNode, kOilFile, 0, kOilLastFrame, true);
}

void MakeFood::stopSizzling() {
    youNode->setVisible(false);
    if (youTimeline) youTimeline->play(0, 1, false);
}
