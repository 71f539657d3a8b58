// The room tidying activity: fourteen items to tap and the bag to pack,
// counted down from 15 on a label; at 0 the activity is done.
#pragma once

#include "engine/scene.h"
#include "engine/scenefile.h"
#include "engine/ui.h"
#include "kit/scene_names.h"
#include "kit/screen.h"

class PackUp;

class SoftRoom : public kit::Screen<SoftRoom> {
public:
    static constexpr const char* kName = "SoftRoom";
    static const kit::ScreenNames& screenNames();
    bool init() override;
    // The screens this one can lead to, got ready while it is shown.
    kit::ScreensAhead screensAhead() const;

    // Counts one thing done; at 0 records the activity and leaves a second later.
    void setItemNum();
    // The tap effect at `point`, in the coordinates of the room's tree.
    void setAndPlay(engine::Vec2 point);
    // The per-frame check of the bag while it is not packed.
    void update(float dt) override;

    void btnEvent_0(engine::Ref* sender, engine::ui::TouchPhase type, engine::ui::Button* button);
    void btnEvent_1(engine::Ref* sender, engine::ui::TouchPhase type, engine::ui::Button* button, int index);
    void btnEvent_2(engine::Ref* sender, engine::ui::TouchPhase type, engine::ui::Button* button,
                    engine::Node* partner);
    void btnEvent_3(engine::Ref* sender, engine::ui::TouchPhase type, engine::ui::Button* button,
                    engine::Sprite* picture);
    void baoEvent(engine::Ref* sender, engine::ui::TouchPhase type);
    void hintEvent(engine::Ref* sender, engine::ui::TouchPhase type);
    void showBackEvent(engine::Ref* sender, engine::ui::TouchPhase type, engine::Node* overlay);
    void homeEvent(engine::Ref* sender, engine::ui::TouchPhase type);
    void nextEvent(engine::Ref* sender, engine::ui::TouchPhase type);

    int itemNum = 0;
    engine::ui::NumberLabel* itemLabel = nullptr;
    engine::ui::Button* nextBtn = nullptr;
    PackUp* packUp = nullptr;
    engine::Node* effectNode = nullptr;
    engine::Timeline* effectTimeline = nullptr;

private:
    void bindButtons(const kit::SceneChildren& children);
    void bindItems(const kit::SceneChildren& children);
    void showItemNum();
    // Dismantles the bag layer, if any, and stops watching it.
    void takeDownBag();
};
