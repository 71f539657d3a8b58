/*
 * Turns a node tree into a flat list of draw items. drawOrder fixes the sequence, and Placements
 * supplies each node's transform and alpha by walking up to the nearest ancestor already worked
 * out, then back down.
 */
#include "render/draw_list.h"

#include <unordered_map>

namespace engine::render {
namespace {

struct Placement {
    Affine world;
    float alpha;
};

Placement placeUnder(const Placement* parent, const Node* node) {
    Affine local = node->drawTransformToParent();
    float opacity = node->opacity() / 255.0f;
    // The root starts the chain. Below it alphas multiply: opacity 51 (0.2) under a parent at 0.5
    // gives 0.1.
    if (!parent) return {local, opacity};
    return {parent->world.concat(local), parent->alpha * opacity};
}

// Global z-order can put a node before its parent, so placements are worked
// out on demand and shared by every descendant.
class Placements {
public:
    explicit Placements(Node* root, size_t expected) : root_(root) { known_.reserve(expected); }

    const Placement& of(Node* node) {
        if (auto found = known_.find(node); found != known_.end()) return found->second;
        std::vector<Node*> pending;
        const Placement* base = nullptr;
        // Stops at root_ even if that has a parent, so nothing above it affects the result.
        for (Node* n = node; n; n = n == root_ ? nullptr : n->parent()) {
            if (auto found = known_.find(n); found != known_.end()) {
                base = &found->second;
                break;
            }
            pending.push_back(n);
        }
        // Goes from topmost to node, since each placement needs its parent's. Pointers to
        // unordered_map elements survive rehashing, so base stays valid across emplace.
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
            base = &known_.emplace(*it, placeUnder(base, *it)).first->second;
        }
        return *base;
    }

private:
    Node* root_;
    std::unordered_map<Node*, Placement> known_;
};

}  // namespace

std::vector<DrawItem> buildDrawList(Node* root) {
    std::vector<DrawItem> items;
    if (!root) return items;
    std::vector<Node*> order = drawOrder(root, true);
    items.reserve(order.size());
    Placements placements(root, order.size());
    for (Node* node : order) {
        const Placement& p = placements.of(node);
        items.push_back({node, p.world, p.alpha});
    }
    return items;
}

}  // namespace engine::render
