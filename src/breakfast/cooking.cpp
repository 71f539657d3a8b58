// The cooking phase: states 0 to 17 and the frame events of the toaster's
// and the pan's timelines.
#include "breakfast/food_names.h"
#include "breakfast/make_food.h"

namespace {

const char* const kToasterFile = "KMBNode.csb";
const char* const kPanFile = "JJDNode.csb";
const char* const kFireFile = "FireNode.csb";
const char* const kOilFile = "YouNode.csb";
const int kFireLastFrame = 40;
const int kOilLastFrame = 60;
const char* const kPlate = "image/food/0/1/p0.png";
const char* const kPlateWaiting = "image/food/0/1/p1.png";

}  // namespace

engine::Sprite* MakeFood::plate() const { return foodLayer ? stepChildren().get<engine::Sprite>("p") : nullptr; }

void MakeFood::initFirstLayer() {
    foodLayer = engine::SceneLoader::loadTree(breakfast::names::cooking().file);
    if (!foodLayer) return;
    addChild(foodLayer);
    curNode = stepChildren().node("KMB");
    curTimeline = curNode ? engine::SceneLoader::loadTimeline(kToasterFile) : nullptr;
    if (curTimeline) {
        curTimeline->onFrameEvent([this](engine::FrameEvent* frame) { FoodFrame(frame); });
        curNode->run(curTimeline);
    }
    setFoodBtnWithState(0, MS_BEGIN);
    isEating = false;
}

void MakeFood::playSegment(int from, int to) {
    if (curTimeline) curTimeline->play(from, to, false);
}

void MakeFood::playFirstAct(MakeState s) {
    if (hand) hand->setVisible(false);
    if (curBtn) {
        curBtn->setVisible(false);
        curBtn->setTouchable(false);
    }
    auto shownAgain = [this] {
        if (curBtn) curBtn->setVisible(true);
    };
    auto plateTakes = [this](const char* picture) {
        if (engine::Sprite* p = plate()) p->setImage(picture);
    };
    switch (s) {
        case MS_BEGIN: setFoodBtnWithState(2, MS_PLAY_KMB_SET); break;
        case MS_PLAY_KMB_SET: playSegment(0, 61); break;
        case MS_PLAY_KAO: playSegment(60, 91); break;
        case MS_KMB_NEXT: setFoodBtnWithState(0, MS_PLAY_KMB_OK); break;
        case MS_PLAY_KMB_OK: playSegment(90, 151); break;
        case MS_JJD_NEXT:
            shownAgain();
            setFoodBtnWithState(7, MS_PLAY_Y);
            break;
        case MS_PLAY_Y:
            showButton(3, false);
            playSegment(0, 81);
            break;
        case MS_EGG_NEXT: setFoodBtnWithState(7, MS_PLAY_EGG); break;
        case MS_PLAY_EGG: playSegment(80, 181); break;
        case MS_P_ON_A:
            shownAgain();
            plateTakes(kPlateWaiting);
            setFoodBtnWithState(7, MS_PLAY_CE);
            break;
        case MS_PLAY_CE:
            showButton(5, false);
            playSegment(185, 236);
            break;
        case MS_R_NEXT:
            shownAgain();
            setFoodBtnWithState(7, MS_PLAY_R);
            break;
        case MS_PLAY_R: playSegment(240, 321); break;
        case MS_P_ON_B:
            shownAgain();
            plateTakes(kPlateWaiting);
            setFoodBtnWithState(7, MS_PLAY_CR);
            break;
        case MS_PLAY_CR:
            showButton(5, false);
            playSegment(325, 421);
            break;
        case MS_COOK_DONE:
            if (youNode) youNode->setVisible(false);
            if (youTimeline) youTimeline->play(0, 1, false);
            plateTakes(kPlate);
            showButton(5, true);
            setFoodBtnWithState(9, MS_STAGE_ONE);
            break;
        case MS_STAGE_ONE: initSecondLayer(); break;
        case MS_STAGE_TWO: initMNode(); break;
        default: break;
    }
}

// The toast is done: from now on the pan's timeline drives the cooking, over
// a fire that burns from now on. Safe inside the toaster's own frame event:
// that timeline stays with its node.
void MakeFood::switchToPan() {
    kit::SceneChildren children = stepChildren();
    curNode = children.node("JJD");
    curTimeline = curNode ? engine::SceneLoader::loadTimeline(kPanFile) : nullptr;
    if (curTimeline) {
        curTimeline->onFrameEvent([this](engine::FrameEvent* frame) { FoodFrame(frame); });
        curNode->run(curTimeline);
    }
    kit::playTimeline(children.node("JJD/fire"), kFireFile, 0, kFireLastFrame, true);
}

void MakeFood::startSizzling() {
    youNode = stepChildren().node("JJD/you");
    youTimeline = kit::playTimeline(youNode, kOilFile, 0, kOilLastFrame, true);
}

void MakeFood::FoodFrame(engine::FrameEvent* frame) {
    const std::string name = frame->name();
    if (name == "onKMBSet") setFoodBtnWithState(1, MakeState(2));
    if (name == "onKaoEnd") setFoodBtnWithState(2, MakeState(3));
    if (name == "onKMBOK") {
        switchToPan();
        setFoodBtnWithState(3, MS_JJD_NEXT);
    }
    if (name == "onYOK") {
        startSizzling();
        showButton(3, false);
        setFoodBtnWithState(4, MS_EGG_NEXT);
    }
    if (name == "onEggOK") setFoodBtnWithState(5, MS_P_ON_A);
    if (name == "onCEOK") {
        if (engine::Sprite* p = plate()) p->setImage(kPlate);
        showButton(5, true);
        setFoodBtnWithState(6, MS_R_NEXT);
    }
    if (name == "onROK") setFoodBtnWithState(5, MS_P_ON_B);
    if (name == "onCROK") setFoodBtnWithState(10, MS_COOK_DONE);
}
