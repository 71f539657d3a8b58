// The rubbing model of the face washing screen: an invisible node that moves
// the active tool under the finger, fades the spot or target picture under
// it, counts the hits and reports the cleaned share of the stage.
#pragma once

#include <array>
#include <cstdint>

#include "engine/scene.h"
#include "face/clean_state.h"
#include "kit/screen.h"

class FaceNode : public kit::Screen<FaceNode, engine::Node> {
public:
    static constexpr const char* kName = "FaceNode";
    static constexpr int kSpots = 6;
    // Hits that finish a spot stage and a mouth stage.
    static constexpr int kSpotHits = 255;
    static constexpr int kTargetHits = 200;

    // Binds the face picture (and its spots "y0".."y5", "x0".."x5") and the
    // first tool, and starts the first rubbing stage.
    void initWithNode(engine::Node* face, engine::Node* tool);
    // Another stage with its tool and, for the mouth stages, its target.
    void changeClean(engine::Node* tool, engine::Node* target, CleanState state);
    // One touch movement at `point`, in the scene's coordinates.
    void setFaceData(engine::Vec2 point);
    // The cleaned share of the current stage, 0 to 1.
    float getFacePercent() const;

    engine::Node* face = nullptr;
    engine::Node* tool = nullptr;
    std::array<engine::Node*, kSpots> ySpots{};
    std::array<engine::Node*, kSpots> xSpots{};
    engine::Node* target = nullptr;
    std::int32_t maxCount = 0;
    std::int32_t leftCount = 0;
    engine::Vec2 facePos;
    CleanState state = CLEAN_WAIT_1;

private:
    void rubSpots(std::array<engine::Node*, kSpots>& spots, engine::Vec2 point);
    void rubTarget(engine::Vec2 point);
};
