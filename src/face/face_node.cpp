#include "face/face_node.h"

#include <algorithm>
#include <string>

#include "face/hit_rect.h"

namespace {

const int kSpotFade = 6;

// What each rubbing stage rubs away, and the hits that finish it, in the
// order of the stages.
struct Rubbing {
    std::array<engine::Node*, FaceNode::kSpots> FaceNode::*spots;  // nullptr: the stage's target
    int hits;
};

const Rubbing kRubbings[] = {
    {&FaceNode::ySpots, FaceNode::kSpotHits},
    {&FaceNode::xSpots, FaceNode::kSpotHits},
    {nullptr, FaceNode::kTargetHits},
    {nullptr, FaceNode::kTargetHits},
};

// Rubbing stage k + 1 is CLEAN_RUB_1 + 2k.
const Rubbing* rubbingOf(CleanState state) { return isRubbing(state) ? &kRubbings[state / 2] : nullptr; }

}  // namespace

void FaceNode::initWithNode(engine::Node* faceNode, engine::Node* firstTool) {
    face = faceNode;
    facePos = face ? face->position() : engine::Vec2();
    for (int i = 0; i < kSpots; ++i) {
        ySpots[i] = face ? face->childNamed('y' + std::to_string(i)) : nullptr;
        xSpots[i] = face ? face->childNamed('x' + std::to_string(i)) : nullptr;
    }
    changeClean(firstTool, nullptr, CLEAN_RUB_1);
}

void FaceNode::changeClean(engine::Node* newTool, engine::Node* newTarget, CleanState newState) {
    tool = newTool;
    state = newState;
    target = newTarget;
    if (const Rubbing* rubbing = rubbingOf(state)) maxCount = leftCount = rubbing->hits;
}

void FaceNode::setFaceData(engine::Vec2 point) {
    if (tool) tool->setPosition(point);
    const Rubbing* rubbing = rubbingOf(state);
    if (!rubbing) return;
    if (rubbing->spots) rubSpots(this->*rubbing->spots, point);
    else rubTarget(point);
}

void FaceNode::rubSpots(std::array<engine::Node*, kSpots>& spots, engine::Vec2 point) {
    for (engine::Node*& spot : spots) {
        if (!spot || !face::hits(facePos + spot->position(), spot->contentSize(), point)) continue;
        leftCount -= 1;
        int opacity = int(spot->opacity()) - kSpotFade;
        if (opacity > 0) {
            spot->setOpacity(static_cast<std::uint8_t>(opacity));
        } else {
            spot->removeFromParent();
            spot = nullptr;
        }
        return;
    }
}

void FaceNode::rubTarget(engine::Vec2 point) {
    if (!target || !face::hits(target->position(), target->contentSize(), point)) return;
    leftCount -= 1;
    if (leftCount <= 0) {
        target->removeFromParent();
        target = nullptr;
        return;
    }
    // A target drawn faint must not wrap round to fully opaque.
    target->setOpacity(static_cast<std::uint8_t>(std::max(0, int(target->opacity()) - 1)));
}

float FaceNode::getFacePercent() const {
    // Before any stage there is nothing to share out (and no division by 0).
    if (maxCount <= 0) return 0.0f;
    float share = 1.0f - static_cast<float>(leftCount) / static_cast<float>(maxCount);
    return std::min(share, 1.0f);
}
