// The rubbing model on hand-built faces (exact sizes, positions and
// opacities) and on the face of the real washing scene file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_names.h"
#include "engine/files.h"
#include "engine/scenefile.h"
#include "face/face_node.h"
#include "game_fixture.h"

using engine::Node;
using engine::Size;
using engine::Vec2;

namespace {

// Not at the origin, so that mixing up positions inside the face with positions on the screen
// changes the result.
const Vec2 kFacePos{300, 20};

// The anchor is the middle, so the position given is the picture's centre. The opacity is cut to
// eight bits and has to lie within 0 to 255.
Node* pictureNode(const std::string& name, Vec2 position, Size size, int opacity = 255) {
    Node* node = Node::create();
    node->setName(name);
    node->setPosition(position);
    node->setContentSize(size);
    node->setAnchorPoint({0.5f, 0.5f});
    node->setOpacity(static_cast<uint8_t>(opacity));
    return node;
}

}  // namespace

// A face at kFacePos with spots y0..y5 and x0..x5 in a row, 100 apart, each
// 60 x 40 and far from the others; a target and a tool beside it.
class FaceNodeTest : public GameTest {
protected:
    // Builds the tree but leaves the layer unbound, so that a test can look at it empty, or change
    // spots first and bind afterwards.
    void SetUp() override {
        GameTest::SetUp();
        scene_ = engine::Scene::create();
        face_ = pictureNode("face", kFacePos, {700, 400});
        // With the anchor in the corner, the face's position is its lower left corner, and a spot
        // is drawn at that position plus its own.
        face_->setAnchorPoint({0, 0});
        scene_->addChild(face_);
        for (int i = 0; i < 6; ++i) {
            face_->addChild(pictureNode(spotName('y', i), spotPos('y', i), {60, 40}));
            face_->addChild(pictureNode(spotName('x', i), spotPos('x', i), {60, 40}));
        }
        target_ = pictureNode("zui2", {500, 500}, {140, 56});
        // The target hangs on the scene and not on the face, so its position is already a place on
        // the screen.
        scene_->addChild(target_);
        tool_ = Node::create();
        scene_->addChild(tool_);
        layer_ = FaceNode::create();
        ASSERT_NE(layer_, nullptr);
        scene_->addChild(layer_);
    }

    void TearDown() override {
        // The scene is let go before the base class tears down. The raw pointers of the fixture
        // point into its tree and must not be used after this.
        scene_.reset();
        GameTest::TearDown();
    }

    // The y spots lie in a row at height 100 and the x spots at 300. Spot y2 is at (250, 100) in
    // the face and so at (550, 120) on the screen.
    static Vec2 spotPos(char kind, int i) { return {50.0f + 100.0f * i, kind == 'y' ? 100.0f : 300.0f}; }
    // Where spot i is drawn on the screen.
    static Vec2 onScreen(char kind, int i) { return kFacePos + spotPos(kind, i); }
    // The spots are named by kind and number: "y0".."y5", "x0".."x5".
    static std::string spotName(char kind, int i) { return std::string(1, kind) + std::to_string(i); }
    // Looks the spot up afresh on every call, so it gives null once the spot has been removed and
    // never an old pointer.
    Node* spot(char kind, int i) { return face_->childNamed(spotName(kind, i)); }

    // Calls the layer directly, without touches or a screen: each call stands for one movement of
    // the finger and is at most one hit.
    void rub(Vec2 point, int times) {
        for (int n = 0; n < times; ++n) layer_->setFaceData(point);
    }
    // Enters a stage the way the washing screen does.
    void enter(CleanState state) {
        // initWithNode always starts the mud stage, so the other stages are entered with
        // changeClean on top of it. Only the two mouth stages are handed the target.
        layer_->initWithNode(face_, tool_);
        if (state != CLEAN_RUB_1) layer_->changeClean(tool_, state == CLEAN_RUB_3 || state == CLEAN_RUB_4 ? target_ : nullptr, state);
    }

    // This reference keeps the whole tree alive; the node pointers below only borrow from it.
    engine::RefPtr<engine::Scene> scene_;
    Node* face_ = nullptr;
    Node* target_ = nullptr;
    Node* tool_ = nullptr;
    FaceNode* layer_ = nullptr;
};

TEST_F(FaceNodeTest, CreatedEmptyAndBindsTheSpotsByName) {
    EXPECT_EQ(layer_->face, nullptr);
    EXPECT_EQ(layer_->tool, nullptr);
    EXPECT_EQ(layer_->target, nullptr);
    EXPECT_EQ(layer_->maxCount, 0);
    EXPECT_EQ(layer_->leftCount, 0);
    EXPECT_EQ(layer_->state, CLEAN_WAIT_1);
    EXPECT_EQ(layer_->getFacePercent(), 0.0f) << "no stage yet: no share, and no 0/0";

    layer_->initWithNode(face_, tool_);
    EXPECT_EQ(layer_->facePos, kFacePos);
    EXPECT_EQ(layer_->state, CLEAN_RUB_1);
    EXPECT_EQ(layer_->maxCount, 255);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(layer_->ySpots[i], spot('y', i));
        EXPECT_EQ(layer_->xSpots[i], spot('x', i));
    }
}

TEST_F(FaceNodeTest, MissingSpotsAreSkipped) {
    // The spots are taken out before binding, so initWithNode finds the gaps itself and has to
    // store null for them.
    face_->removeChild(spot('y', 0));
    face_->removeChild(spot('x', 3));
    layer_->initWithNode(face_, tool_);
    EXPECT_EQ(layer_->ySpots[0], nullptr);
    EXPECT_EQ(layer_->xSpots[3], nullptr);
    // The place where y0 would be drawn is now empty and gives five misses, while y1 next to it
    // still counts all five hits.
    rub(onScreen('y', 0), 5);
    EXPECT_EQ(layer_->leftCount, 255);
    rub(onScreen('y', 1), 5);
    EXPECT_EQ(layer_->leftCount, 250);
}

// ---- the share of a stage: 0 at its start, exactly 1.0 at its count

using test_support::PrintTo;

// hitsToFinish is both the count the stage must start with and the number of hits after which its
// share must be 1.
struct RubStageCase {
    const char* name;
    CleanState state;
    int hitsToFinish;
};

// Runs the same check for all four rubbing stages; pointForHit hides whether a stage has six spots
// or one target.
class FaceStageTest : public FaceNodeTest, public ::testing::WithParamInterface<RubStageCase> {
protected:
    // Hits spread over the stage's pictures: one spot after the other in
    // the spot stages, the target in the mouth stages.
    Vec2 pointForHit(int n) {
        CleanState s = GetParam().state;
        if (s == CLEAN_RUB_3 || s == CLEAN_RUB_4) return target_->position();
        char kind = s == CLEAN_RUB_1 ? 'y' : 'x';
        // Goes round the six spots in turn. None gets more than 43 of the 255 hits, the number it
        // takes to remove one, so no hit falls on a spot already gone.
        return onScreen(kind, n % 6);
    }
};

TEST_P(FaceStageTest, ShareIsZeroAtTheStartAndExactlyOneAtTheLastHit) {
    enter(GetParam().state);
    EXPECT_EQ(layer_->getFacePercent(), 0.0f);
    EXPECT_EQ(layer_->maxCount, GetParam().hitsToFinish);
    // All hits but the last: 254 in the spot stages, 199 in the mouth stages.
    for (int n = 0; n < GetParam().hitsToFinish - 1; ++n) layer_->setFaceData(pointForHit(n));
    EXPECT_LT(layer_->getFacePercent(), 1.0f);
    Vec2 last = pointForHit(GetParam().hitsToFinish - 1);
    layer_->setFaceData(last);
    // Compared exactly, without a tolerance: with nothing left, the share is one minus zero, which
    // has no rounding.
    EXPECT_EQ(layer_->getFacePercent(), 1.0f);
    EXPECT_EQ(tool_->position(), last) << "the tool moves on the completing call too";
}

INSTANTIATE_TEST_SUITE_P(Cases, FaceStageTest,
                         ::testing::Values(RubStageCase{"Mud", CLEAN_RUB_1, 255}, RubStageCase{"Paint", CLEAN_RUB_2, 255},
                                           RubStageCase{"Stains", CLEAN_RUB_3, 200}, RubStageCase{"Foam", CLEAN_RUB_4, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaceNodeTest, SpreadHitsFinishTheStageWithSpotsStillShowing) {
    enter(CLEAN_RUB_1);
    for (int n = 0; n < 255; ++n) layer_->setFaceData(onScreen('y', n % 6));
    EXPECT_EQ(layer_->getFacePercent(), 1.0f);
    // 255 hits over six spots: 43 on the first three (gone), 42 on the rest.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(spot('y', i), nullptr) << i;
    for (int i = 3; i < 6; ++i) {
        ASSERT_NE(spot('y', i), nullptr) << i;
        // 42 hits of 6 take off 252, which leaves 3 of the 255.
        EXPECT_EQ(spot('y', i)->opacity(), 3) << i;
    }
    // The three faint spots still take hits; the share stays at 1.0.
    rub(onScreen('y', 5), 1);
    // The count goes below zero on a hit after the end. Unlimited, the share would then be
    // 256/255, so it has to be held at 1.
    EXPECT_EQ(layer_->leftCount, -1);
    EXPECT_EQ(layer_->getFacePercent(), 1.0f);
}

// ---- one spot: 6 off its opacity a hit, removed when that reaches 0

struct SpotFadeCase {
    const char* name;
    int opacity;
    int hits;
    int opacityAfter;  // -1: removed
};

class FaceSpotTest : public FaceNodeTest, public ::testing::WithParamInterface<SpotFadeCase> {};

TEST_P(FaceSpotTest, FadesBySixAndIsRemovedAtZero) {
    const SpotFadeCase& c = GetParam();
    // Set before the stage is entered, so the spot begins its rubbing already faint.
    spot('y', 2)->setOpacity(static_cast<uint8_t>(c.opacity));
    enter(CLEAN_RUB_1);
    rub(onScreen('y', 2), c.hits);
    // Each hit takes one off the count whatever the spot's opacity is, also the hit that removes
    // it.
    EXPECT_EQ(layer_->leftCount, 255 - c.hits);
    if (c.opacityAfter < 0) {
        // The spot must be gone from the face and from the layer's array, so that later hits can't
        // reach a removed node.
        EXPECT_EQ(spot('y', 2), nullptr);
        EXPECT_EQ(layer_->ySpots[2], nullptr);
    } else {
        ASSERT_NE(spot('y', 2), nullptr);
        EXPECT_EQ(spot('y', 2)->opacity(), c.opacityAfter);
        EXPECT_EQ(layer_->ySpots[2], spot('y', 2));
    }
}

// The last row starts below one step: 1 minus 6 must remove the spot, not wrap round in the
// unsigned opacity.
INSTANTIATE_TEST_SUITE_P(Cases, FaceSpotTest,
                         ::testing::Values(SpotFadeCase{"Full42Hits", 255, 42, 3}, SpotFadeCase{"Full43Hits", 255, 43, -1},
                                           SpotFadeCase{"Six1Hit", 6, 1, -1}, SpotFadeCase{"Seven1Hit", 7, 1, 1},
                                           SpotFadeCase{"One1Hit", 1, 1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaceNodeTest, RemovedSpotTakesNoMoreHits) {
    enter(CLEAN_RUB_1);
    // Only the first 43 of the 50 land on a spot; the other seven find nothing there and leave the
    // count at 212.
    rub(onScreen('y', 0), 50);
    EXPECT_EQ(layer_->leftCount, 255 - 43);
}

// ---- the target: the count, not the opacity, removes it

struct TargetFadeCase {
    const char* name;
    int opacity;
    int hits;
    int opacityAfter;  // -1: removed
};

class FaceTargetTest : public FaceNodeTest, public ::testing::WithParamInterface<TargetFadeCase> {};

TEST_P(FaceTargetTest, LosesOneAHitAndGoesAtTheCount) {
    const TargetFadeCase& c = GetParam();
    // A lower starting opacity separates the two ways a target could end: it is invisible after
    // 100 hits but must stay until the 200th.
    target_->setOpacity(static_cast<uint8_t>(c.opacity));
    enter(CLEAN_RUB_3);
    rub(target_->position(), c.hits);
    if (c.opacityAfter < 0) {
        EXPECT_EQ(layer_->target, nullptr);
        // A target removed from the scene has no parent; the pointer kept by the fixture is used
        // here only to ask for that.
        EXPECT_EQ(target_->parent(), nullptr);
        EXPECT_EQ(layer_->getFacePercent(), 1.0f);
    } else {
        EXPECT_EQ(layer_->target, target_);
        EXPECT_EQ(target_->parent(), scene_.get());
        EXPECT_EQ(target_->opacity(), c.opacityAfter);
    }
}

// From 255, 199 hits leave 56, so a fully opaque target is still well visible just before it goes.
INSTANTIATE_TEST_SUITE_P(Cases, FaceTargetTest,
                         ::testing::Values(TargetFadeCase{"Full199Hits", 255, 199, 56},
                                           TargetFadeCase{"Full200Hits", 255, 200, -1},
                                           // a faint target stays at 0 instead of wrapping to 255
                                           TargetFadeCase{"Faint150Hits", 100, 150, 0},
                                           TargetFadeCase{"Faint200Hits", 100, 200, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaceNodeTest, TargetCentreIsItsOwnPositionWithoutTheFace) {
    enter(CLEAN_RUB_4);
    // Adding the face's position gives (800, 520), far outside the target's box, which reaches
    // from 430 to 570 across. All three are misses.
    rub(kFacePos + target_->position(), 3);
    EXPECT_EQ(layer_->leftCount, 200);
    rub(target_->position(), 3);
    EXPECT_EQ(layer_->leftCount, 197);
}

TEST_F(FaceNodeTest, MouthStageWithoutTargetIgnoresTouches) {
    layer_->initWithNode(face_, tool_);
    // The stage still gets its count of 200 without a target, but there is nothing to hit, so only
    // the tool reacts.
    layer_->changeClean(tool_, nullptr, CLEAN_RUB_3);
    rub(target_->position(), 5);
    EXPECT_EQ(layer_->leftCount, 200);
    EXPECT_EQ(tool_->position(), target_->position());
}

// ---- which point hits: the rectangle's edges are inside

struct HitPointCase {
    const char* name;
    Vec2 offset;  // from the centre of spot y1 (60 x 40)
    bool hit;
};

class FaceEdgeTest : public FaceNodeTest, public ::testing::WithParamInterface<HitPointCase> {};

TEST_P(FaceEdgeTest, EdgesAreInside) {
    enter(CLEAN_RUB_1);
    rub(onScreen('y', 1) + GetParam().offset, 1);
    EXPECT_EQ(layer_->leftCount, GetParam().hit ? 254 : 255);
    // A hit shows in the count and in the opacity, 255 - 6 = 249; a miss must leave both alone.
    EXPECT_EQ(spot('y', 1)->opacity(), GetParam().hit ? 249 : 255);
}

// Half the spot's size is 30 by 20, so those offsets lie exactly on its edges. The outside points
// go half a unit or one unit further.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaceEdgeTest,
    ::testing::Values(HitPointCase{"Centre", {0, 0}, true}, HitPointCase{"LeftEdge", {-30, 0}, true},
                      HitPointCase{"RightEdge", {30, 0}, true}, HitPointCase{"BottomEdge", {0, -20}, true},
                      HitPointCase{"TopEdge", {0, 20}, true}, HitPointCase{"TopRightCorner", {30, 20}, true},
                      HitPointCase{"BottomLeftCorner", {-30, -20}, true}, HitPointCase{"LeftOutside", {-30.5f, 0}, false},
                      HitPointCase{"TopOutside", {0, 20.5f}, false}, HitPointCase{"CornerOutside", {31, 21}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaceNodeTest, OverlappingSpotsOnlyTheLowerIndexFades) {
    // y4 now sits 10 to the right of y3. On the screen their boxes span 620 to 680 and 630 to 690,
    // and the point rubbed at 655 is in both.
    spot('y', 4)->setPosition(spotPos('y', 3) + Vec2{10, 0});
    enter(CLEAN_RUB_1);
    rub(onScreen('y', 3) + Vec2{5, 0}, 2);
    EXPECT_EQ(spot('y', 3)->opacity(), 243);
    EXPECT_EQ(spot('y', 4)->opacity(), 255);
    // Two movements count as two hits, not four: a movement stops at the first spot it finds.
    EXPECT_EQ(layer_->leftCount, 253);
}

TEST_F(FaceNodeTest, EachStageRubsOnlyItsOwnPictures) {
    enter(CLEAN_RUB_2);
    // These points would be hits in the mud stage and in the mouth stages, but the paint stage
    // looks at the x spots only.
    rub(onScreen('y', 0), 3);
    rub(target_->position(), 3);
    EXPECT_EQ(spot('y', 0)->opacity(), 255);
    EXPECT_EQ(target_->opacity(), 255);
    EXPECT_EQ(layer_->leftCount, 255);
    rub(onScreen('x', 0), 3);
    EXPECT_EQ(spot('x', 0)->opacity(), 255 - 18);
    EXPECT_EQ(layer_->leftCount, 252);
}

TEST_F(FaceNodeTest, MovementOutsideEveryPictureOnlyMovesTheTool) {
    enter(CLEAN_RUB_1);
    // The point lies left of and below the face's corner at (300, 20), so no spot can contain it.
    rub({5, 5}, 4);
    EXPECT_EQ(tool_->position(), Vec2(5, 5));
    EXPECT_EQ(layer_->leftCount, 255);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(spot('y', i)->opacity(), 255);
}

// ---- waiting stages and the end: the tool follows, nothing else changes

class FaceWaitingTest : public FaceNodeTest, public ::testing::WithParamInterface<CleanState> {};

TEST_P(FaceWaitingTest, OnlyTheToolMoves) {
    enter(CLEAN_RUB_1);
    // Ten hits bring the count to 245, so a stage change that reset it to 255 would be noticed.
    rub(onScreen('y', 0), 10);
    Node* otherTool = Node::create();
    scene_->addChild(otherTool);
    // The target is handed over in a waiting stage too, so that ignoring it is due to the stage
    // and not to a missing node.
    layer_->changeClean(otherTool, target_, GetParam());
    EXPECT_EQ(layer_->maxCount, 255) << "the counts keep their values outside the rubbing stages";
    EXPECT_EQ(layer_->leftCount, 245);
    for (char kind : {'y', 'x'})
        for (int i = 1; i < 6; ++i) rub(onScreen(kind, i), 1);
    // The last movement, so this is where the new tool must end up.
    rub(target_->position(), 1);
    EXPECT_EQ(layer_->leftCount, 245);
    EXPECT_EQ(spot('y', 1)->opacity(), 255);
    EXPECT_EQ(spot('x', 1)->opacity(), 255);
    EXPECT_EQ(target_->opacity(), 255);
    EXPECT_EQ(otherTool->position(), target_->position());
}

INSTANTIATE_TEST_SUITE_P(Cases, FaceWaitingTest,
                         ::testing::Values(CLEAN_WAIT_1, CLEAN_WAIT_2, CLEAN_WAIT_3, CLEAN_WAIT_4, CLEAN_DONE),
                         [](const auto& info) { return "State" + std::to_string(int(info.param)); });

// ---- the real scene file: rubbing where the spots are drawn finishes

class FaceSceneFileTest : public GameTest, public ::testing::WithParamInterface<CleanState> {};

// Works on the layout of the real file, where sizes, anchors and overlaps are not chosen by the
// test.
TEST_P(FaceSceneFileTest, RubbingTheDrawnSpotsFinishesTheStage) {
    engine::Files::instance().addSearchPath("res");
    engine::RefPtr<Node> root(engine::SceneLoader::loadTree("CleanScene.csb"));
    ASSERT_NE(root.get(), nullptr);
    Node* face = root->childNamed("face");
    Node* tool = root->childNamed("ca");
    ASSERT_NE(face, nullptr);
    FaceNode* layer = FaceNode::create();
    root->addChild(layer);
    layer->initWithNode(face, tool);
    if (GetParam() == CLEAN_RUB_2) layer->changeClean(tool, nullptr, CLEAN_RUB_2);
    char kind = GetParam() == CLEAN_RUB_1 ? 'y' : 'x';
    // Rub each spot at the middle of the box it is drawn in, until it is gone.
    for (int i = 0; i < 6 && layer->getFacePercent() < 1.0f; ++i) {
        Node* spot = face->childNamed(std::string(1, kind) + std::to_string(i));
        ASSERT_NE(spot, nullptr) << kind << i;
        engine::Rect box = spot->boundingBox();
        // The middle is taken from the bounding box, so it holds for any anchor, and toWorld turns
        // it from the face's coordinates into the screen's.
        Vec2 drawnCentre = face->toWorld({box.midX(), box.midY()});
        for (int n = 0; n < 43 && layer->getFacePercent() < 1.0f; ++n) layer->setFaceData(drawnCentre);
    }
    EXPECT_EQ(layer->getFacePercent(), 1.0f);
}

// Only the two spot stages run here, as the test looks for its pictures among the face's children.
INSTANTIATE_TEST_SUITE_P(Cases, FaceSceneFileTest, ::testing::Values(CLEAN_RUB_1, CLEAN_RUB_2),
                         [](const auto& info) { return info.param == CLEAN_RUB_1 ? "Mud" : "Paint"; });
