/*
 * Flattens a node tree into the order in which nodes are drawn, back to front. Children with a
 * negative z order come before their parent, the others after it: children at -1, 0 and 2 give -1,
 * parent, 0, 2.
 */
#include "engine/node.h"

#include <algorithm>

namespace engine {
namespace {

void visit(Node* node, bool visibleOnly, std::vector<Node*>& out) {
    // Hiding a node skips its whole subtree.
    if (visibleOnly && !node->isVisible()) return;
    std::vector<Node*> children = node->sortedChildren();
    auto firstInFront = std::find_if(children.begin(), children.end(),
                                     [](const Node* c) { return c->zOrder() >= 0; });
    for (auto it = children.begin(); it != firstInFront; ++it) visit(*it, visibleOnly, out);
    out.push_back(node);
    for (auto it = firstInFront; it != children.end(); ++it) visit(*it, visibleOnly, out);
}

}  // namespace

std::vector<Node*> drawOrder(Node* root, bool visibleOnly) {
    std::vector<Node*> order;
    if (!root) return order;
    visit(root, visibleOnly, order);
    // Stable, so nodes with equal global z keep their tree order.
    std::stable_sort(order.begin(), order.end(),
                     [](const Node* l, const Node* r) { return l->globalZOrder() < r->globalZOrder(); });
    return order;
}

}  // namespace engine
