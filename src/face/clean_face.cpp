/*
 * Plays face washing as alternating waiting and rubbing states, with the details of each pair in a
 * row of kStages. A waiting state offers a button; pressing it enters the rubbing state, where
 * finger moves go to the face layer and its progress fills the bar. At 100 percent the next
 * waiting state clears up and offers the next button, or ends the activity. State changes go
 * through setNodeByState(), and touchActive with touchStage decides which touches count.
 */
#include "face/clean_face.h"

#include "engine/audio.h"
#include "engine/event.h"

using engine::ui::Button;
using engine::ui::TouchPhase;

namespace {

const char* const kCleanSceneFile = "CleanScene.csb";
const char* const kWashFile = "cleanNode/washNode.csb";
const char* const kCleanShowFile = "cleanNode/showNode.csb";
const char* const kOpenMouth = "image/cleanface/y2.png";
const char* const kUsedBrush = "image/cleanface/s2.png";
// Bare file names, as kStages stores them; soundFile() adds the folder when they are played.
const char* const kBubbles = "pp.mp3";
const char* const kWater = "pt.mp3";
const char* const kBrushing = "sy.mp3";
const int kCleanActivity = 1;
const int kToolZ = 9;
const float kHandAboveButton = 50;

std::string soundFile(const std::string& name) { return "sound/" + name; }

}  // namespace

const kit::ScreenNames& CleanFace::screenNames() {
    using namespace kit;
    // The timeline lengths cover the frames played below: 0 to 40 for the washing tool, and up to
    // 80 for the overlay.
    static const ScreenNames names{
        "face washing",
        {{kCleanSceneFile,
          joined<NodeName>({
              {{"shou"}, {"wash"}, {"show"}, {"bar"}, {"bar/bar", NodeKind::LoadingBar}, {"face"}},
              ofKind({"ca", "ys"}, NodeKind::Sprite),
              ofKind(numbered("zui", 0, 2), NodeKind::Sprite),
              ofKind({"xl", "pt", "sy"}, NodeKind::Button),
              ofKind(joined<std::string>({numbered("face/y", 0, 5), numbered("face/x", 0, 5)}), NodeKind::Any),
          }),
          std::nullopt},
         {kWashFile, {}, TimelineUse{40, {}}},
         {kCleanShowFile, {}, TimelineUse{80, {}}}},
        {kOpenMouth, kUsedBrush, soundFile(kBubbles), soundFile(kWater), soundFile(kBrushing), "sound/btn.mp3"}};
    return names;
}

bool CleanFace::init() {
    if (!Screen::init()) return false;
    addHomeButton();
    root = kit::loadScene(kCleanSceneFile);
    addChild(root, root->zOrder());
    // Kept as a member because later stages still look up their buttons and the face in it.
    children_ = kit::SceneChildren(root, screenNames().scenes[0]);

    hand = takeOntoLayer("shou");
    kit::startFingerHint(hand);
    caTool = takeOntoLayer("ca");
    washTool = takeOntoLayer("wash");
    kit::playTimeline(washTool, kWashFile, 0, 40, true);
    ysTool = takeOntoLayer("ys");

    show = children_.node("show");
    show->setVisible(false);
    showTimeline = engine::SceneLoader::loadTimeline(kCleanShowFile);
    // The timeline is attached here, but its loops are chosen by enterRubbing() from the stage's
    // row.
    if (showTimeline) show->run(showTimeline);
    barNode.initBar(children_.node("bar"));
    barNode.hideBar();
    for (int i = 0; i < 3; ++i) zui[i] = children_.get<engine::Sprite>("zui" + std::to_string(i));
    // These two mouth pictures wait for the third stage, which opens the mouth.
    zui[1]->setVisible(false);
    zui[2]->setVisible(false);

    touchActive = false;
    // Needs the hand and the looked-up scene from above, since it places the finger hint over the
    // first button.
    setNodeByState(CLEAN_WAIT_1);
    listenToTouches();
    return true;
}

void CleanFace::listenToTouches() {
    auto* listener = engine::TouchListener::create();
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::EventDispatcher::instance().addSceneGraphListener(listener, this);
}

// Moves a node from the scene's tree to this layer, above the face, and hides it. The RefPtr keeps
// it alive between the two parents; afterwards the layer owns it, so the plain pointer returned
// stays usable.
engine::Node* CleanFace::takeOntoLayer(const std::string& name) {
    engine::RefPtr<engine::Node> node(children_.node(name));
    node->removeFromParent(false);
    addChild(node.get(), kToolZ);
    node->setVisible(false);
    return node.get();
}

// Leaving in the middle of a stage would otherwise let the rubbing sound play on.
void CleanFace::onExit() {
    endRubbing();
    Layer::onExit();
}

// ---------------------------------------------------------------- stages

// The four rubbing stages, in the order they are played. Before each, its
// waiting stage offers its button under the finger hint; after the last the
// activity is done.
struct CleanFace::Stage {
    // Must agree with the row's position, because stageOf() picks the row from the state's number
    // alone.
    CleanState rubbing;
    const char* button;
    bool buttonShownAgain;  // it was hidden after an earlier use
    bool buttonHiddenAfterUse;
    const char* usedButtonPicture;  // what the button shows once used; nullptr: unchanged
    engine::Node* CleanFace::*tool;
    const char* sound;
    bool overlayShown;  // `show` over the face
    int overlayFrom, overlayTo;  // the overlay's loop started anew; -1: it goes on as it was
    const char* mouthPicture;  // "zui0" takes it and "zui1", "zui2" appear; nullptr: unchanged
    int target;  // the "zui" rubbed away; -1: the face's spots
};

namespace {

// "pt" serves twice: its first use hides it, so the last row has to show it again. The third row
// opens the mouth and rubs away "zui2", the fourth "zui1". The first row must have no target,
// since the face layer is created there without one.
const CleanFace::Stage kStages[] = {
    {CLEAN_RUB_1, "xl", false, false, nullptr, &CleanFace::caTool, kBubbles, true, 0, 40, nullptr, -1},
    {CLEAN_RUB_2, "pt", false, true, nullptr, &CleanFace::washTool, kWater, true, -1, -1, nullptr, -1},
    {CLEAN_RUB_3, "sy", false, false, kUsedBrush, &CleanFace::ysTool, kBrushing, true, 50, 80, kOpenMouth, 2},
    {CLEAN_RUB_4, "pt", true, true, nullptr, &CleanFace::washTool, kWater, false, -1, -1, nullptr, 1},
};

// Stages 2k and 2k + 1 (waiting, then rubbing) are both kStages[k].
const CleanFace::Stage* stageOf(CleanState state) {
    // State 5 gives row 2, the third stage; state 8 gives row 4, past the table, and the nullptr
    // tells enterWaiting() that all is done.
    std::size_t row = state / 2;
    return row < std::size(kStages) ? &kStages[row] : nullptr;
}

}  // namespace

// The state is stored first because enterWaiting() works out from it which stage has just ended.
void CleanFace::setNodeByState(CleanState next) {
    state = next;
    if (isRubbing(state)) enterRubbing(*stageOf(state));
    else enterWaiting(stageOf(state));
}

void CleanFace::enterRubbing(const Stage& stage) {
    engine::Node* tool = this->*stage.tool;
    startRubbing(stage.sound);
    show->setVisible(stage.overlayShown);
    // With -1 the overlay keeps the loop it already has: the second stage goes on with frames 0 to
    // 40.
    if (stage.overlayFrom >= 0 && showTimeline) showTimeline->play(stage.overlayFrom, stage.overlayTo, true);
    tool->setVisible(true);
    barNode.showBar();
    if (stage.mouthPicture) {
        zui[0]->setImage(stage.mouthPicture);
        zui[1]->setVisible(true);
        zui[2]->setVisible(true);
    }
    engine::Sprite* target = stage.target < 0 ? nullptr : zui[stage.target];
    // One face layer serves all stages: the first rubbing stage creates it, and the later ones
    // hand it their tool and target.
    if (faceLayer) {
        faceLayer->changeClean(tool, target, stage.rubbing);
    } else {
        faceLayer = FaceNode::create();
        addChild(faceLayer);
        faceLayer->initWithNode(children_.node("face"), tool);
    }
    // Set last, because onTouchMoved() uses faceLayer without a check.
    touchActive = true;
}

// `next` is the stage whose button is offered; nullptr once every stage is done.
void CleanFace::enterWaiting(const Stage* next) {
    // The state before a waiting one is the rubbing just finished: waiting state 4 clears up after
    // state 3, row 1. The first waiting state has none before it.
    if (state != CLEAN_WAIT_1) leaveRubbing(*stageOf(CleanState(state - 1)));
    if (!next) {
        kit::finishActivity(this, kCleanActivity, nullptr, "washEnd");
        return;
    }
    button = children_.button(next->button);
    // btnEvent() left the button hidden and untouchable, so both have to be undone.
    if (next->buttonShownAgain) {
        button->setVisible(true);
        button->setTouchable(true);
    }
    kit::bind(button, this, &CleanFace::btnEvent, next->rubbing);
    hand->setVisible(true);
    hand->setPosition(button->positionX(), button->positionY() + kHandAboveButton);
}

void CleanFace::leaveRubbing(const Stage& done) {
    // The sound stops first, then all tools are hidden whichever was in use; the next stage shows
    // what it needs.
    endRubbing();
    for (engine::Node* tool : {show, caTool, washTool, ysTool}) tool->setVisible(false);
    barNode.hideBar();
    // A mouth stage ends with the hit that takes its target away; forget it
    // here too, so no entry refers to a picture that is gone.
    if (done.target >= 0) zui[done.target] = nullptr;
}

void CleanFace::startRubbing(const std::string& sound) {
    // The id is kept because endRubbing() can stop the sound only by it.
    effectId = engine::AudioEngine::instance().playEffect(soundFile(sound), true, 1.0f, 0.0f, 1.0f);
    hand->setVisible(false);
}

// Zero means no sound is playing. Clearing the id lets this be called again, as when the screen
// exits after a finished stage, without stopping anything twice.
void CleanFace::endRubbing() {
    if (effectId) engine::AudioEngine::instance().stopEffect(effectId);
    effectId = 0;
}

// ---------------------------------------------------------------- input

void CleanFace::btnEvent(engine::Ref*, TouchPhase phase, CleanState next) {
    if (!kit::pressed(phase)) return;
    // `next` comes from a row of kStages through enterWaiting(), so the lookup can't give nullptr
    // here.
    const Stage& stage = *stageOf(next);
    if (stage.buttonHiddenAfterUse) button->setVisible(false);
    if (stage.usedButtonPicture) {
        button->setNormalImage(stage.usedButtonPicture);
        button->setPressedImage(stage.usedButtonPicture);
    }
    // Keeps a second press from entering the same stage again while it is being rubbed.
    button->setTouchable(false);
    setNodeByState(next);
}

void CleanFace::homeEvent(engine::Ref*, TouchPhase phase) {
    if (!kit::pressed(phase)) return;
    kit::goHome([this] {
        // In a waiting state the sound has already been stopped by leaveRubbing().
        if (isRubbing(state)) endRubbing();
        engine::EventDispatcher::instance().removeAllListeners();
    });
}

bool CleanFace::onTouchBegan(engine::Touch*, engine::Event*) {
    if (!touchActive) return false;
    // Ties the touch to its stage: a finger still down from an earlier stage can't rub in the next
    // one until a new touch begins.
    touchStage = state;
    return true;
}

void CleanFace::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!touchActive || touchStage != state) return;
    faceLayer->setFaceData(touch->location);
    // The face layer reports a fraction, the bar takes a percentage: 0.4 becomes 40.
    float percent = faceLayer->getFacePercent() * 100;
    barNode.setBar(percent);
    if (percent < 100.0f) return;
    // Closed before the change of state, so further moves are ignored until the next rubbing stage
    // opens it again.
    touchActive = false;
    setNodeByState(stageAfter(state));
}

// Lifting the finger keeps the progress; the next touch in the stage carries on from it.
void CleanFace::onTouchEnded(engine::Touch*, engine::Event*) {}
