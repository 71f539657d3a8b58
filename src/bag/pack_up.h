// The bag packing game laid over the room: ten items dragged one at a time
// onto their slots. `allPacked` tells the room when the bag is full.
#pragma once

#include <vector>

#include "bag/check_node.h"
#include "engine/event.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "kit/fixed_touch_listener.h"
#include "kit/scene_names.h"
#include "kit/screen.h"

class PackUp : public kit::Overlay<PackUp> {
public:
    static constexpr const char* kName = "PackUp";
    static const kit::ScreenNames& screenNames();
    bool init() override;

    // Unregisters the touch listener and takes the layer out of its parent.
    void removePackup();
    void returnEvent(engine::Ref* sender, engine::ui::TouchPhase type);

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);

    std::vector<engine::RefPtr<CheckNode>> items;
    CheckNode* dragged = nullptr;
    bool allPacked = false;
    engine::ui::Button* returnButton = nullptr;
    // Before the room's buttons; unregistered with the layer.
    kit::FixedTouchListener touchListener;

private:
    void addItems(const kit::SceneChildren& children);
    void listenToTouches();
};
