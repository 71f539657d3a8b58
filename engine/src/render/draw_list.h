// The visible nodes of a tree in drawing order, each with what it is drawn
// with: its world transform and its opacity multiplied down the tree.
#pragma once

#include <vector>

#include "engine/scene.h"

namespace engine::render {

struct DrawItem {
    Node* node = nullptr;
    Affine world;
    float alpha = 1;
};

std::vector<DrawItem> buildDrawList(Node* root);

}  // namespace engine::render
