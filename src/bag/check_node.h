// One packable item of the bag: the picture the player drags and its own
// slot in the bag, both pictures of the packing scene's tree.
#pragma once

#include "engine/scene.h"

class CheckNode : public engine::Node {
public:
    static CheckNode* create();
    std::string typeName() const override { return "CheckNode"; }

    // Binds the item to number n: its slot is the child "n" of `root`, its
    // picture the child "x" + n.
    void initNode(int n, engine::Node* root);
    // Whether a touch at `point` (in the tree's coordinates) picks the item
    // up; on true it already shows its picked-up picture.
    bool isNodeSelected(engine::Vec2 point);
    // Judges the drop where the picture is now: packs the item (true) or
    // sends it home (false).
    bool isNodeChecked();
    // The picture glides home with its normal look; no pick-up meanwhile.
    void sendHome();

    engine::Node* slot;
    engine::Node* item;
    engine::Vec2 homePos;
    int index;
    bool packed;
    bool returning;

private:
    std::string picture(int folder, int look) const;
};
