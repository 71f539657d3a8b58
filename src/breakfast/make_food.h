// The breakfast activity: a guided sequence in which one button at a time is
// in turn under the pointing hand. Cooking with the toaster and the pan, two
// stroke stages that cut the cucumber and the bread, then serving the meal
// and eating it bite by bite; the activity is then done.
#pragma once

#include <array>

#include "breakfast/make_state.h"
#include "engine/scene.h"
#include "engine/scenefile.h"
#include "engine/ui.h"
#include "kit/fixed_touch_listener.h"
#include "kit/scene_names.h"
#include "kit/screen.h"

class MakeFood : public kit::Screen<MakeFood> {
public:
    static constexpr const char* kName = "MakeFood";
    static const kit::ScreenNames& screenNames();
    bool init() override;

    // The turn to the button "btn<n>" of the step layer, carrying `s`.
    void setFoodBtnWithState(int n, MakeState s);
    void foodEvent(engine::Ref* sender, engine::ui::TouchPhase phase, MakeState s);
    void homeEvent(engine::Ref* sender, engine::ui::TouchPhase phase);

    // Cooking: states 0 to 17 and the frame events of the two cooking
    // timelines, walked as tables; the steps of their own that the tables name.
    void initFirstLayer();
    void playFirstAct(MakeState s);
    void FoodFrame(engine::FrameEvent* frame);
    void switchToPan();
    void startSizzling();
    void stopSizzling();
    struct Changes;

    // The stroke stages.
    void initSecondLayer();
    void initHNode();
    void setHStep();
    void initMNode();
    void setMstep();
    void setBar();
    bool isTouchBar(engine::Vec2 point) const;
    bool touchBegan(engine::Touch* touch);
    void touchMoved(engine::Touch* touch);
    void touchEnded(engine::Touch* touch);

    // Eating: states 18 to 29, then the bites.
    void initThirdLayer();
    void setMBImage(MakeState s);
    void serveMilk();
    void openBiteView();
    void eatMB();

    engine::Node* foodLayer = nullptr;
    engine::Node* secondLayer = nullptr;
    engine::ui::Button* curBtn = nullptr;
    engine::Node* hand = nullptr;
    engine::Node* curNode = nullptr;
    engine::Node* youNode = nullptr;
    engine::Timeline* curTimeline = nullptr;
    engine::Timeline* youTimeline = nullptr;
    bool isEating = false;

    engine::Node* barNode = nullptr;
    engine::Node* marker = nullptr;
    engine::ui::LoadingBar* stepBar = nullptr;
    engine::Sprite* stageImage = nullptr;
    std::array<engine::Sprite*, 6> pieces{};
    int progress = 0;
    int step = 0;
    bool isTouching = false;
    bool isFirstStage = false;

    engine::Sprite* mbImage = nullptr;
    engine::Sprite* biteImage = nullptr;
    engine::ui::LoadingBar* eatBar = nullptr;
    int biteCount = 0;

private:
    engine::ui::Button* stepButton(int n) const;
    void showButton(int n, bool visible);
    // Runs `file`'s timeline on `curNode`, its frame events going to FoodFrame.
    void runCookingTimeline(const char* file);
    void apply(const Changes& changes);
    // Loads a stage node with its pieces and its bar at `barStart`.
    void buildStage(const kit::SceneNames& names, int pieceCount, engine::Vec2 barStart);
    void showPiece(int index);

    // The step layer's children by the names of its file's list.
    kit::SceneChildren stepChildren_;
    kit::FixedTouchListener strokeListener_;
    kit::FixedTouchListener biteListener_;
};
