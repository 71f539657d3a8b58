// One packable item of the bag: the picture the player drags and its own
// slot in the bag, both pictures of the packing scene's tree.
#pragma once

#include "engine/scene.h"
#include "kit/scene_names.h"
#include "kit/screen.h"

class CheckNode : public kit::Screen<CheckNode, engine::Node> {
public:
    static constexpr const char* kName = "CheckNode";

    // Binds the item to number n: its slot is the child "n" of the packing
    // scene's tree, its picture the child "x" + n.
    void initNode(int n, const kit::SceneChildren& children);
    // Whether a touch at `point` (in the tree's coordinates) picks the item
    // up; on true it already shows its picked-up picture.
    bool isNodeSelected(engine::Vec2 point);
    // Judges the drop where the picture is now: packs the item (true) or
    // sends it home (false).
    bool isNodeChecked();
    // The picture glides home with its normal look; no pick-up meanwhile.
    void sendHome();

    engine::Node* slot = nullptr;
    engine::Node* item = nullptr;
    engine::Vec2 homePos;
    int index = 0;
    bool packed = false;
    bool returning = false;

private:
    std::string picture(int folder, int look) const;
};
