// The face washing activity: four rubbing stages, each opened by the tool
// button the finger hint points at. The tool follows the finger, the
// pictures under it fade (FaceNode), a loop sounds and the bar fills; after
// the fourth stage the activity is done.
#pragma once

#include <array>

#include "engine/event.h"
#include "engine/scene.h"
#include "engine/scenefile.h"
#include "engine/ui.h"
#include "face/bar_node.h"
#include "face/clean_state.h"
#include "face/face_node.h"
#include "kit/scene_names.h"
#include "kit/screen.h"

class CleanFace : public kit::Screen<CleanFace> {
public:
    static constexpr const char* kName = "CleanFace";
    static const kit::ScreenNames& screenNames();
    bool init() override;
    // However the screen is left, no loop of a stage keeps sounding.
    void onExit() override;

    // Enters stage `next`: its tool, overlay, bar, sound and button on offer.
    void setNodeByState(CleanState next);
    void btnEvent(engine::Ref* sender, engine::ui::TouchPhase phase, CleanState next);
    void homeEvent(engine::Ref* sender, engine::ui::TouchPhase phase);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::Node* root = nullptr;
    engine::Node* hand = nullptr;
    engine::Node* caTool = nullptr;
    engine::Node* washTool = nullptr;
    engine::Node* ysTool = nullptr;
    engine::Node* show = nullptr;
    engine::Timeline* showTimeline = nullptr;
    BarNode barNode;
    std::array<engine::Sprite*, 3> zui{};
    engine::ui::Button* button = nullptr;
    bool touchActive = false;
    CleanState state = CLEAN_WAIT_1;
    FaceNode* faceLayer = nullptr;
    unsigned effectId = 0;

    struct Stage;

private:
    void listenToTouches();
    // Moves a child of the tree onto the layer, above the tree, hidden.
    engine::Node* takeOntoLayer(const std::string& name);
    void startRubbing(const std::string& sound);
    void endRubbing();
    void enterRubbing(const Stage& stage);
    void enterWaiting(const Stage* next);
    void leaveRubbing(const Stage& done);

    kit::SceneChildren children_;

    // The stage in which the touch being followed began: a touch only rubs
    // in the stage it began in.
    CleanState touchStage = CLEAN_WAIT_1;
};
