// Where each property action puts its node at points along its duration.
#include <cmath>

#include "action_fixture.h"

namespace engine::testing {
namespace {

// Checks the formulas of the property actions against tables of expected values. A row gives t,
// the fraction of the duration, and the fixture's sample runs the action on a fresh node and
// advances it there in one frame, so rows do not influence each other. Rows at 0 and 1 cover the
// start and the end state, those between them the shape of the path. Most comparisons allow this
// tolerance for rounding; exact ones mark states that must be hit precisely.
constexpr float kTolerance = 1e-3f;

// The message names t, because the same check runs for many rows of a table.
void expectAt(Node* n, Vec2 expected, float t) {
    EXPECT_NEAR(n->positionX(), expected.x, kTolerance) << "at t = " << t;
    EXPECT_NEAR(n->positionY(), expected.y, kTolerance) << "at t = " << t;
}

TEST_F(ActionTest, MoveToAndMoveByGoStraightFromWhereTheNodeIs) {
    struct Row { float t; Vec2 moveTo; Vec2 moveBy; };
    // From (10, 20), a quarter of the way to (100, 0) is (10 + 22.5, 20 - 5). MoveBy instead adds
    // a quarter of (20, 40), which gives (15, 30).
    const Row rows[] = {
        {0.0f, {10, 20}, {10, 20}},
        {0.25f, {32.5f, 15}, {15, 30}},
        {0.5f, {55, 10}, {20, 40}},
        {1.0f, {100, 0}, {30, 60}},
    };
    auto start = [](Node* n) { n->setPosition(10, 20); };
    for (const Row& row : rows) {
        expectAt(sample(MoveTo::create(2, {100, 0}), row.t, start), row.moveTo, row.t);
        expectAt(sample(MoveBy::create(2, {20, 40}), row.t, start), row.moveBy, row.t);
    }
}

TEST_F(ActionTest, JumpToArcsOverTheStraightLineAndLands) {
    // Two jumps of height 40 from (0, 0) to (100, 50): each arc peaks half way
    // through its jump, and the path touches the straight line between jumps.
    struct Row { float t; Vec2 expected; };
    const Row rows[] = {
        {0.0f, {0, 0}},
        {0.125f, {12.5f, 6.25f + 30}},  // a quarter into the first jump: 40 * 4 * 0.25 * 0.75
        {0.25f, {25, 12.5f + 40}},      // half way: the full height
        {0.5f, {50, 25}},               // between the jumps
        {0.75f, {75, 37.5f + 40}},
        {0.875f, {87.5f, 43.75f + 30}},
        {1.0f, {100, 50}},
    };
    for (const Row& row : rows) expectAt(sample(JumpTo::create(1, {100, 50}, 40, 2), row.t), row.expected, row.t);

    Node* landed = sample(JumpTo::create(1.5f, {333.3f, 77.7f}, 250, 1), 1);
    // Compared exactly: the landing must be the target itself, free of rounding left by the arc,
    // even for values such as 333.3 that a float cannot hold precisely.
    EXPECT_EQ(landed->position(), Vec2(333.3f, 77.7f));
}

TEST_F(ActionTest, ScaleToBlendsEachAxisFromTheStartScale) {
    struct Row { float t; float uniform; float x; float y; };
    // At a quarter the uniform scale is 0.5 + 0.25 * 0.5 = 0.625, and x on its way to 3 is 0.5 +
    // 0.25 * 2.5 = 1.125. The y axis starts at its target and must not move.
    const Row rows[] = {
        {0.0f, 0.5f, 0.5f, 0.5f},
        {0.25f, 0.625f, 1.125f, 0.5f},
        {0.5f, 0.75f, 1.75f, 0.5f},
        {1.0f, 1.0f, 3.0f, 0.5f},
    };
    auto start = [](Node* n) { n->setScaleX(0.5f); n->setScaleY(0.5f); };
    for (const Row& row : rows) {
        Node* uniform = sample(ScaleTo::create(1.2f, 1.0f), row.t, start);
        EXPECT_NEAR(uniform->scaleX(), row.uniform, kTolerance) << row.t;
        EXPECT_NEAR(uniform->scaleY(), row.uniform, kTolerance) << row.t;
        Node* apart = sample(ScaleTo::create(1, 3.0f, 0.5f), row.t, start);
        EXPECT_NEAR(apart->scaleX(), row.x, kTolerance) << row.t;
        EXPECT_NEAR(apart->scaleY(), row.y, kTolerance) << row.t;
    }
}

TEST_F(ActionTest, RotateByAddsAndRotateToTurnsTheWholeWay) {
    struct Row { float t; float by; float toFar; float toAcrossZero; };
    // RotateBy -90 from 30; RotateTo 1500 from 10; RotateTo 10 from 350 goes
    // back through 180 rather than the short way over 360.
    const Row rows[] = {
        {0.0f, 30, 10, 350},
        {0.5f, -15, 755, 180},
        {1.0f, -60, 1500, 10},
    };
    // The middle row is the telling one: 30 - 45 = -15, (10 + 1500) / 2 = 755 and (350 + 10) / 2 =
    // 180. Angles are neither wrapped at 360 nor kept positive.
    for (const Row& row : rows) {
        EXPECT_NEAR(sample(RotateBy::create(0.3f, -90), row.t, [](Node* n) { n->setRotation(30); })->rotation(),
                    row.by, kTolerance) << row.t;
        EXPECT_NEAR(sample(RotateTo::create(1.5f, 1500), row.t, [](Node* n) { n->setRotation(10); })->rotation(),
                    row.toFar, kTolerance) << row.t;
        EXPECT_NEAR(sample(RotateTo::create(1, 10), row.t, [](Node* n) { n->setRotation(350); })->rotation(),
                    row.toAcrossZero, kTolerance) << row.t;
    }
}

TEST_F(ActionTest, OrbitCameraMovesEveryOrbitFieldByItsDelta) {
    struct Row { float t; Node::Orbit flip; Node::Orbit mixed; };
    // The paper piece: radius 10, z 45 -> 225, x 90; and one that moves all three.
    const Row rows[] = {
        {0.0f, {true, 10, 45, 90}, {true, 4, 0, 0}},
        {0.5f, {true, 10, 135, 90}, {true, 5, 45, 15}},
        {1.0f, {true, 10, 225, 90}, {true, 6, 90, 30}},
    };
    // After the duration come three pairs of start and change, for radius, z angle and x angle.
    // The mixed orbit therefore has radius 4 + 2t, z 90t and x 30t, which at t = 0.5 is 5, 45 and
    // 15. Giving the three different changes would expose a mix-up between fields.
    for (const Row& row : rows) {
        const Node::Orbit flip = sample(OrbitFlip::create(0.5f, 10, 0, 45, 180, 90, 0), row.t)->orbit();
        const Node::Orbit mixed = sample(OrbitFlip::create(2, 4, 2, 0, 90, 0, 30), row.t)->orbit();
        for (auto [got, expected] : {std::pair{flip, row.flip}, std::pair{mixed, row.mixed}}) {
            EXPECT_TRUE(got.active) << row.t;
            EXPECT_NEAR(got.radius, expected.radius, kTolerance) << row.t;
            EXPECT_NEAR(got.zAngle, expected.zAngle, kTolerance) << row.t;
            EXPECT_NEAR(got.xAngle, expected.xAngle, kTolerance) << row.t;
        }
    }
}

TEST_F(ActionTest, OrbitCameraFlipsTheNodeAsSoonAsItRuns) {
    node->run(OrbitFlip::create(0.5f, 1, 0, 270, 90, 0, 0));
    // Checked before a frame has run: starting the action must already put the start angle in
    // place, or the node would be drawn unflipped at first.
    EXPECT_TRUE(node->orbit().active);
    EXPECT_FLOAT_EQ(node->orbit().zAngle, 270);
    frames(30);
    // 30 frames are the full 0.5 s, and 270 + 90 is kept as 360 rather than wrapped to 0.
    EXPECT_FLOAT_EQ(node->orbit().zAngle, 360);
    EXPECT_EQ(node->runningActionCount(), 0u);
    EXPECT_TRUE(node->orbit().active) << "the end state stays";
}

TEST_F(ActionTest, EaseSineInOutReshapesTheTimeOfItsAction) {
    struct Row { float t; float eased; };
    // The values follow (1 - cos(pi * t)) / 2: at 0.25 that is (1 - 0.7071) / 2 = 0.1464, and 0.75
    // mirrors it to 0.8536.
    const Row rows[] = {{0, 0}, {0.25f, 0.1464466f}, {0.5f, 0.5f}, {0.75f, 0.8535534f}, {1, 1}};
    for (const Row& row : rows) {
        EXPECT_NEAR(SineInOut::create(Delay::create(1))->ease(row.t), row.eased, 1e-6f);
        // The eased time must reach the inner action: at t = 0.25 the node stands at about 29.3,
        // where a plain move would be at 50.
        Node* n = sample(SineInOut::create(MoveTo::create(1.5f, {200, 0})), row.t);
        EXPECT_NEAR(n->positionX(), 200 * row.eased, kTolerance) << row.t;
    }
    // Easing changes the pace within the action, not its length.
    EXPECT_FLOAT_EQ(SineInOut::create(MoveTo::create(1.5f, {200, 0}))->duration(), 1.5f);
}

}  // namespace
}  // namespace engine::testing
