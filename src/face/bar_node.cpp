/*
 * Shows, hides and fills a progress bar through the two nodes found by initBar(), skipping
 * whichever is missing.
 */
#include "face/bar_node.h"

void BarNode::initBar(engine::Node* boxNode) {
    box = boxNode;
    loadingBar = box ? dynamic_cast<engine::ui::LoadingBar*>(box->childNamed("bar")) : nullptr;
}

void BarNode::showBar() {
    setBar(0);
    if (box) box->setVisible(true);
}

void BarNode::hideBar() {
    if (box) box->setVisible(false);
}

void BarNode::setBar(float percent) {
    // Negated because NaN fails every comparison, so `percent <= 0` would let it through.
    if (!(percent > 0)) percent = 0;
    if (loadingBar) loadingBar->setPercent(percent);
}
