// The bag packing game laid over the room: ten items dragged one at a time
// onto their slots. `allPacked` tells the room when the bag is full.
#pragma once

#include <vector>

#include "bag/check_node.h"
#include "engine/event.h"
#include "engine/scene.h"
#include "engine/ui.h"

class PackUp : public engine::Layer {
public:
    static PackUp* create();
    ~PackUp() override;
    bool init() override;
    std::string typeName() const override { return "PackUp"; }

    // Unregisters the touch listener and takes the layer out of its parent.
    void removePackup();
    void returnEvent(engine::Ref* sender, engine::ui::TouchPhase type);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    std::vector<engine::RefPtr<CheckNode>> items;
    CheckNode* dragged;
    bool allPacked;
    engine::ui::Button* returnButton;
    engine::RefPtr<engine::TouchListener> touchListener;

private:
    void addCover(int localZOrder);
    void addItems(engine::Node* root);
    void listenToTouches();
};
