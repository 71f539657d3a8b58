/*
 * Checks, on a loaded scene tree, that spots and targets are drawn exactly where touches rub them,
 * and that a group of spots lasts for the hits its stage needs. run goes through the face's spot
 * groups and then the targets; checkPicture compares the rectangle from face::hitRect with the box
 * worked out from the node's world transform. Findings gather in problems_, which run hands to the
 * caller. Nodes that are not found are passed over without a problem of their own.
 */
#include "validate/rubbing.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "face/face_node.h"
#include "face/hit_rect.h"
#include "kit/scene_names.h"

namespace validate {
namespace {

// A spot loses this much opacity a hit and goes when it reaches 0.
const int kFadePerHit = 6;
const float kTolerance = 0.01f;

std::string boxText(const engine::Rect& box) {
    std::ostringstream text;
    text << "x " << box.minX() << " to " << box.maxX() << ", y " << box.minY() << " to " << box.maxY();
    return text.str();
}

// The screen-aligned box the node's picture covers on the screen.
engine::Rect drawnBox(const engine::Node* node) {
    engine::Size size = node->contentSize();
    engine::Vec2 corners[4];
    // All four corners are needed, since a turned node can have any of them outermost: 80 by 40
    // turned by 90 degrees covers 40 by 80.
    engine::transformCorners(node->transformToWorld(), engine::Rect(0, 0, size.width, size.height), corners);
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const engine::Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool sameBox(const engine::Rect& a, const engine::Rect& b) {
    return std::fabs(a.minX() - b.minX()) <= kTolerance && std::fabs(a.maxX() - b.maxX()) <= kTolerance &&
           std::fabs(a.minY() - b.minY()) <= kTolerance && std::fabs(a.maxY() - b.maxY()) <= kTolerance;
}

// Good for one run, which moves problems_ out; the tree is borrowed and must outlive the object.
class RubbingCheck {
public:
    RubbingCheck(const std::string& file, engine::Node* tree) : file_(file), tree_(tree) {}

    std::vector<Problem> run(const RubbingUse& use) {
        if (engine::Node* face = tree_->childNamed(use.face))
            for (const SpotGroup& group : use.spotGroups) checkGroup(face, use.face, group);
        // A target's own position is taken as its centre, so a root moved off the origin shows up
        // as a difference. Visibility and opacity are not checked for targets.
        for (const std::string& name : use.targets)
            if (engine::Node* target = tree_->childNamed(name)) checkPicture(target, name, target->position());
        return std::move(problems_);
    }

private:
    void problem(const std::string& where, const std::string& what) { problems_.push_back({"res/" + file_, where, what}); }

    void checkGroup(engine::Node* face, const std::string& facePath, const SpotGroup& group) {
        int hits = 0;
        for (const std::string& name : group.names) {
            engine::Node* spot = face->childNamed(name);
            if (!spot) continue;
            std::string path = facePath + "/" + name;
            // A plain sum of positions, which ignores the face's anchor, scale and rotation; when
            // those shift the drawn box, the two boxes differ and the spot is reported.
            checkPicture(spot, path, face->position() + spot->position());
            if (!spot->isVisibleInTree()) problem(path, "is hidden, so a child would rub what it cannot see");
            if (spot->opacity() < 255)
                problem(path, "is drawn at opacity " + std::to_string(spot->opacity()) +
                                  "; a spot starts fully opaque (255)");
            // Rounds up, as a last partial step still takes a hit: opacity 255 gives 260 / 6 = 43
            // hits, and 200 gives 205 / 6 = 34. A hidden spot is counted as well.
            hits += (spot->opacity() + kFadePerHit - 1) / kFadePerHit;
        }
        // The group's names must not be empty when hits are needed, because front and back are
        // read.
        if (hits < group.hitsNeeded)
            problem(facePath, "the spots " + group.names.front() + " to " + group.names.back() + " take " +
                                  std::to_string(hits) + " hits before they are all gone; their stage needs " +
                                  std::to_string(group.hitsNeeded));
    }

    // The rectangle the screen rubs (content size around `centre`) must be
    // the box the picture is drawn in.
    void checkPicture(engine::Node* node, const std::string& path, engine::Vec2 centre) {
        engine::Size size = node->contentSize();
        if (size.width <= 0 || size.height <= 0) return problem(path, "has no size, so no touch can rub it");
        engine::Rect rubbed = face::hitRect(centre, size);
        engine::Rect drawn = drawnBox(node);
        if (!sameBox(rubbed, drawn))
            problem(path, "is rubbed at " + boxText(rubbed) + " but drawn at " + boxText(drawn) +
                              " (draw it unscaled, centred on its position, on a face anchored at its corner)");
    }

    std::string file_;
    engine::Node* tree_;
    std::vector<Problem> problems_;
};

}  // namespace

std::vector<Problem> checkRubbing(const std::string& file, engine::Node* tree, const RubbingUse& use) {
    return RubbingCheck(file, tree).run(use);
}

const std::vector<RubbingUse>& gameRubbing() {
    using kit::numbered;
    // Counts come from FaceNode's constants, so the table follows the game when they change.
    static const std::vector<RubbingUse> table = {
        {"CleanScene.csb",
         "face",
         {{numbered("y", 0, FaceNode::kSpots - 1), FaceNode::kSpotHits},
          {numbered("x", 0, FaceNode::kSpots - 1), FaceNode::kSpotHits}},
         {"zui2", "zui1"}}};
    return table;
}

}  // namespace validate
