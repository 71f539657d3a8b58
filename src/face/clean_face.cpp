#include "face/clean_face.h"

#include "engine/audio.h"
#include "engine/event.h"

using engine::ui::Button;
using engine::ui::TouchPhase;

namespace {

const char* const kSceneFile = "CleanScene.csb";
const char* const kWashFile = "cleanNode/washNode.csb";
const char* const kShowFile = "cleanNode/showNode.csb";
const char* const kOpenMouth = "image/cleanface/y2.png";
const char* const kUsedBrush = "image/cleanface/s2.png";
const char* const kBubbles = "pp.mp3";
const char* const kWater = "pt.mp3";
const char* const kBrushing = "sy.mp3";
const int kActivity = 1;
const int kToolZ = 9;
const float kHandAboveButton = 50;

std::string soundFile(const std::string& name) { return "sound/" + name; }

}  // namespace

const kit::ScreenNames& CleanFace::screenNames() {
    using namespace kit;
    static const ScreenNames names{
        "face washing",
        {{kSceneFile,
          joined<NodeName>({
              {{"shou"}, {"wash"}, {"show"}, {"bar"}, {"bar/bar", NodeKind::LoadingBar}, {"face"}},
              ofKind({"ca", "ys"}, NodeKind::Sprite),
              ofKind(numbered("zui", 0, 2), NodeKind::Sprite),
              ofKind({"xl", "pt", "sy"}, NodeKind::Button),
              ofKind(joined<std::string>({numbered("face/y", 0, 5), numbered("face/x", 0, 5)}), NodeKind::Any),
          }),
          std::nullopt},
         {kWashFile, {}, TimelineUse{40, {}}},
         {kShowFile, {}, TimelineUse{80, {}}}},
        {kOpenMouth, kUsedBrush, soundFile(kBubbles), soundFile(kWater), soundFile(kBrushing), "sound/btn.mp3"}};
    return names;
}

kit::SceneChildren CleanFace::children() const { return {root, screenNames().scenes[0]}; }

bool CleanFace::init() {
    if (!Screen::init()) return false;
    addHomeButton();
    root = engine::SceneLoader::loadTree(kSceneFile);
    if (!root) return true;
    addChild(root, root->zOrder());

    hand = takeOntoLayer("shou");
    kit::startFingerHint(hand);
    caTool = takeOntoLayer("ca");
    washTool = takeOntoLayer("wash");
    kit::playTimeline(washTool, kWashFile, 0, 40, true);
    ysTool = takeOntoLayer("ys");

    show = children().node("show");
    if (show) {
        show->setVisible(false);
        showTimeline = engine::SceneLoader::loadTimeline(kShowFile);
        if (showTimeline) show->run(showTimeline);
    }
    barNode.initBar(children().node("bar"));
    barNode.hideBar();
    for (int i = 0; i < 3; ++i) zui[i] = children().get<engine::Sprite>("zui" + std::to_string(i));
    if (zui[1]) zui[1]->setVisible(false);
    if (zui[2]) zui[2]->setVisible(false);

    touchActive = false;
    setNodeByState(CLEAN_WAIT_1);

    auto* listener = engine::TouchListener::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::EventDispatcher::instance().addSceneGraphListener(listener, this);

    auto& audio = engine::AudioEngine::instance();
    for (const char* sound : {kBubbles, kWater, kBrushing}) audio.preloadEffect(soundFile(sound));
    return true;
}

engine::Node* CleanFace::takeOntoLayer(const std::string& name) {
    engine::RefPtr<engine::Node> node(children().node(name));
    if (!node) return nullptr;
    node->removeFromParent(false);
    addChild(node.get(), kToolZ);
    node->setVisible(false);
    return node.get();
}

void CleanFace::onExit() {
    endRubbing();
    Layer::onExit();
}

// ---------------------------------------------------------------- stages

void CleanFace::setNodeByState(CleanState next) {
    state = next;
    if (isRubbing(state)) enterRubbing(state);
    else enterWaiting(state);
}

void CleanFace::enterRubbing(CleanState rubbing) {
    switch (rubbing) {
        case CLEAN_RUB_1:
            startRubbing(kBubbles);
            if (show) show->setVisible(true);
            if (showTimeline) showTimeline->play(0, 40, true);
            if (caTool) caTool->setVisible(true);
            barNode.showBar();
            faceLayer = FaceNode::create();
            if (faceLayer) {
                addChild(faceLayer);
                faceLayer->initWithNode(children().node("face"), caTool);
            }
            break;
        case CLEAN_RUB_2:
            startRubbing(kWater);
            if (show) show->setVisible(true);
            if (washTool) washTool->setVisible(true);
            barNode.showBar();
            if (faceLayer) faceLayer->changeClean(washTool, nullptr, CLEAN_RUB_2);
            break;
        case CLEAN_RUB_3:
            startRubbing(kBrushing);
            if (ysTool) ysTool->setVisible(true);
            if (show) show->setVisible(true);
            if (showTimeline) showTimeline->play(50, 80, true);
            barNode.showBar();
            if (zui[0]) zui[0]->setImage(kOpenMouth);
            if (zui[1]) zui[1]->setVisible(true);
            if (zui[2]) zui[2]->setVisible(true);
            if (faceLayer) faceLayer->changeClean(ysTool, zui[2], CLEAN_RUB_3);
            break;
        case CLEAN_RUB_4:
            startRubbing(kWater);
            if (washTool) washTool->setVisible(true);
            barNode.showBar();
            if (faceLayer) faceLayer->changeClean(washTool, zui[1], CLEAN_RUB_4);
            break;
        default: return;
    }
    touchActive = true;
}

void CleanFace::enterWaiting(CleanState waiting) {
    if (waiting != CLEAN_WAIT_1) {
        endRubbing();
        for (engine::Node* tool : {show, caTool, washTool, ysTool})
            if (tool) tool->setVisible(false);
        barNode.hideBar();
    }
    // A mouth stage ends with the hit that takes its target away; forget it
    // here too, so no entry refers to a picture that is gone.
    if (waiting == CLEAN_WAIT_4) zui[2] = nullptr;
    if (waiting == CLEAN_DONE) zui[1] = nullptr;
    switch (waiting) {
        case CLEAN_WAIT_1: offerButton("xl", CLEAN_RUB_1); break;
        case CLEAN_WAIT_2: offerButton("pt", CLEAN_RUB_2); break;
        case CLEAN_WAIT_3: offerButton("sy", CLEAN_RUB_3); break;
        case CLEAN_WAIT_4:
            if (Button* water = children().button("pt")) {
                water->setVisible(true);
                water->setTouchable(true);
            }
            offerButton("pt", CLEAN_RUB_4);
            break;
        case CLEAN_DONE: kit::finishActivity(this, kActivity, nullptr, "washEnd"); break;
        default: break;
    }
}

void CleanFace::offerButton(const std::string& name, CleanState next) {
    button = children().button(name);
    kit::bind(button, this, &CleanFace::btnEvent, next);
    if (!hand || !button) return;
    hand->setVisible(true);
    hand->setPosition(button->positionX(), button->positionY() + kHandAboveButton);
}

void CleanFace::startRubbing(const std::string& sound) {
    effectId = engine::AudioEngine::instance().playEffect(soundFile(sound), true, 1.0f, 0.0f, 1.0f);
    if (hand) hand->setVisible(false);
}

void CleanFace::endRubbing() {
    if (effectId) engine::AudioEngine::instance().stopEffect(effectId);
    effectId = 0;
}

// ---------------------------------------------------------------- input

void CleanFace::btnEvent(engine::Ref*, TouchPhase phase, CleanState next) {
    if (!kit::pressed(phase) || !button) return;
    if (next == CLEAN_RUB_2 || next == CLEAN_RUB_4) button->setVisible(false);
    if (next == CLEAN_RUB_3) {
        button->setNormalImage(kUsedBrush);
        button->setPressedImage(kUsedBrush);
    }
    button->setTouchable(false);
    setNodeByState(next);
}

void CleanFace::homeEvent(engine::Ref*, TouchPhase phase) {
    if (!kit::pressed(phase)) return;
    kit::goHome([this] {
        if (isRubbing(state)) endRubbing();
        engine::EventDispatcher::instance().removeAllListeners();
    });
}

bool CleanFace::onTouchBegan(engine::Touch*, engine::Event*) {
    if (!touchActive) return false;
    touchStage = state;
    return true;
}

void CleanFace::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!touchActive || touchStage != state || !faceLayer) return;
    faceLayer->setFaceData(touch->location);
    float percent = faceLayer->getFacePercent() * 100;
    barNode.setBar(percent);
    if (percent < 100.0f) return;
    touchActive = false;
    setNodeByState(stageAfter(state));
}

void CleanFace::onTouchEnded(engine::Touch*, engine::Event*) {}
