// The two stroke stages: the finger drags the knife down the bar from its
// start box; an overflowed bar and the next move make one stroke.
#include "breakfast/food_names.h"
#include "breakfast/make_food.h"
#include "engine/audio.h"
#include "engine/director.h"

namespace {

const char* const kClickSound = "sound/click.mp3";
const engine::Vec2 kMarkerHome(245, 360);
const int kMarkerZ = 10;
const int kStrokeListenerPriority = -1;
const int kFullBar = 100;

// The start box above the bar's origin, edges included.
const float kBoxHalfWidth = 25, kBoxBottom = 35, kBoxTop = 70;

// The two stages: how many strokes, how far the bar moves left after each.
const int kCucumberStrokes = 6, kBreadStrokes = 5;
const float kCucumberPitch = 35, kBreadPitch = 15;
const engine::Vec2 kCucumberBar(95, 0), kBreadBar(40, 0);

std::string stagePicture(const char* stem, int stroke) {
    return "image/food/0/2/" + std::string(stem) + std::to_string(stroke) + ".png";
}

}  // namespace

void MakeFood::initSecondLayer() {
    secondLayer = kit::loadSceneInto(this, breakfast::names::strokeLayer().file);
    marker = kit::SceneChildren(secondLayer, breakfast::names::strokeLayer()).node("d");
    engine::RefPtr<engine::Node> keep(marker);
    marker->removeFromParent();
    marker->setPosition(kMarkerHome);
    secondLayer->addChild(marker, kMarkerZ);
    initHNode();
    isTouching = false;
    // A touch the system cancels ends the stroke as lifting the finger does.
    strokeListener_.start(
        kStrokeListenerPriority, [this](engine::Touch* t) { return touchBegan(t); },
        [this](engine::Touch* t) { touchMoved(t); }, [this](engine::Touch* t) { touchEnded(t); },
        [this](engine::Touch* t) { touchEnded(t); });
}

void MakeFood::buildStage(const kit::SceneNames& names, int pieceCount, engine::Vec2 barStart) {
    pieces.fill(nullptr);
    curNode = kit::loadScene(names.file);
    engine::Size visible = engine::Director::instance().visibleSize();
    curNode->setPosition(visible.width / 2, visible.height / 2);
    secondLayer->addChild(curNode);
    kit::SceneChildren children(curNode, names);
    stageImage = children.get<engine::Sprite>("bg");
    for (int i = 0; i < pieceCount; ++i) {
        pieces[i] = children.get<engine::Sprite>('s' + std::to_string(i));
        pieces[i]->setVisible(false);
    }
    barNode = kit::loadScene(breakfast::names::strokeBar().file);
    barNode->setPosition(barStart);
    curNode->addChild(barNode);
    stepBar = kit::SceneChildren(barNode, breakfast::names::strokeBar()).get<engine::ui::LoadingBar>("bar");
    stepBar->setPercent(0);
}

void MakeFood::initHNode() {
    buildStage(breakfast::names::cucumber(), kCucumberStrokes, kCucumberBar);
    step = 0;
    progress = 0;
    isFirstStage = true;
}

void MakeFood::initMNode() {
    secondLayer->setVisible(true);
    curNode->removeAllChildren();
    curNode->removeFromParent();
    buildStage(breakfast::names::bread(), kBreadStrokes - 1, kBreadBar);
    step = 0;
    progress = 0;
    isFirstStage = false;
}

bool MakeFood::isTouchBar(engine::Vec2 p) const {
    engine::Vec2 origin = barNode->position() + curNode->position();
    return p.x >= origin.x - kBoxHalfWidth && p.x <= origin.x + kBoxHalfWidth && p.y >= origin.y + kBoxBottom &&
           p.y <= origin.y + kBoxTop;
}

bool MakeFood::touchBegan(engine::Touch* touch) {
    engine::AudioEngine::instance().playEffect(kClickSound);
    if (isEating) {
        eatMB();
        return false;
    }
    // After the first stage the stroke layer waits hidden for "btn8": no
    // stroke can start until the second stage shows it again.
    if (!secondLayer || !secondLayer->isVisible()) return false;
    marker->setPosition(touch->location);
    isTouching = isTouchBar(touch->location);
    return isTouching;
}

void MakeFood::touchMoved(engine::Touch* touch) {
    marker->setPosition(touch->location);
    if (isTouching) {
        int dy = int(touch->location.y - touch->previousLocation.y);
        progress += 1 - dy;
        setBar();
    } else if (progress != 0) {
        progress = 0;
        setBar();
        if (isFirstStage)
            setHStep();
        else
            setMstep();
    }
}

void MakeFood::touchEnded(engine::Touch*) {
    marker->setPosition(kMarkerHome);
    isTouching = false;
    progress = 0;
    setBar();
}

void MakeFood::setBar() {
    if (progress > kFullBar) {
        isTouching = false;
        progress = kFullBar;
    }
    stepBar->setPercent(float(progress));
}

void MakeFood::showPiece(int index) {
    pieces[index]->setVisible(true);
}

void MakeFood::setHStep() {
    if (step >= kCucumberStrokes) return;
    step += 1;
    stageImage->setImage(stagePicture("f", step));
    showPiece(step - 1);
    barNode->setPositionX(barNode->positionX() - kCucumberPitch);
    if (step < kCucumberStrokes) return;
    secondLayer->setVisible(false);
    setFoodBtnWithState(8, MS_STAGE_TWO);
}

void MakeFood::setMstep() {
    if (step >= kBreadStrokes) return;
    step += 1;
    stageImage->setImage(stagePicture("m", step));
    if (step > 1) showPiece(step - 2);
    barNode->setPositionX(barNode->positionX() - kBreadPitch);
    if (step < kBreadStrokes) return;
    // Only the stroke listener goes: home and the back key keep working
    // while the meal is served and eaten.
    strokeListener_.stop();
    initThirdLayer();
}
