// The two stroke stages: the start box, the bar's progress, strokes that
// complete on the move after an overflow, six and five strokes.
#include "engine/event.h"
#include "food_fixture.h"

namespace {

using engine::Vec2;

float percent(engine::ui::LoadingBar* bar) { return bar ? bar->percent() : -1; }

}  // namespace

class StrokeTest : public FoodTest {
protected:
    int visiblePieces() {
        int shown = 0;
        for (engine::Sprite* piece : food()->pieces)
            if (piece && piece->isVisible()) ++shown;
        return shown;
    }
    // A press that starts in the box and pulls the bar past full without
    // completing the stroke: the finger stays down.
    void overflow() {
        Vec2 at = inTheBox();
        driver().press(at);
        for (int i = 1; food()->isTouching && i < 60; ++i) driver().move(at + Vec2(0, -6.0f * float(i)));
    }
};

TEST_F(StrokeTest, TheFirstStageShowsTheWholeCucumberAndAnEmptyBar) {
    startFirstStage();
    MakeFood* f = food();
    EXPECT_TRUE(f->isFirstStage);
    EXPECT_EQ(f->step, 0);
    EXPECT_EQ(f->progress, 0);
    EXPECT_FALSE(f->isTouching);
    EXPECT_EQ(f->curNode->position(), Vec2(568, 320));
    EXPECT_EQ(f->barNode->position(), Vec2(95, 0));
    EXPECT_EQ(f->barNode->parent(), f->curNode);
    EXPECT_EQ(percent(f->stepBar), 0);
    EXPECT_EQ(imageOf(f->stageImage), "image/food/0/2/f0.png");
    EXPECT_EQ(visiblePieces(), 0);
    EXPECT_EQ(f->marker->position(), Vec2(245, 360));
    EXPECT_EQ(f->marker->zOrder(), 10);
    EXPECT_FALSE(handShown());
    // The cooking layer stays underneath, the stroke layer above it.
    EXPECT_EQ(f->secondLayer->parent(), f);
    EXPECT_GT(f->secondLayer->arrivalOrder(), f->foodLayer->arrivalOrder());
}

// The start box: 50 x 35 points whose lower edge lies 35 points above the
// bar, edges included. A touch outside it is not a stroke, but the knife
// goes there and the click sounds.
TEST_F(StrokeTest, OnlyATouchInTheStartBoxStartsAStroke) {
    struct Case {
        const char* name;
        Vec2 offset;  // from the bar's origin
        bool inside;
    };
    const Case cases[] = {
        {"centre", {0, 52}, true},           {"lower left corner", {-25, 35}, true},
        {"upper right corner", {25, 70}, true}, {"just below", {0, 34}, false},
        {"just above", {0, 71}, false},      {"just left", {-26, 50}, false},
        {"just right", {26, 50}, false},     {"on the bar", {0, -20}, false},
    };
    startFirstStage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 at = barOrigin() + c.offset;
        driver().press(at);
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/click.mp3"});
        EXPECT_EQ(food()->isTouching, c.inside);
        EXPECT_EQ(food()->marker->position(), at);
        driver().move(at + Vec2(0, -10));
        EXPECT_EQ(food()->progress, c.inside ? 11 : 0);
        EXPECT_EQ(food()->marker->position(), c.inside ? at + Vec2(0, -10) : at)
            << "an unclaimed touch gets no moves";
        driver().release();
        EXPECT_EQ(food()->marker->position(), c.inside ? Vec2(245, 360) : at);
        EXPECT_EQ(food()->progress, 0);
    }
    EXPECT_EQ(food()->step, 0);
}

// Each move adds 1 minus the whole points it went up (truncated toward zero).
TEST_F(StrokeTest, EachMoveAddsOneMinusItsWholePointsUpward) {
    struct Case {
        const char* name;
        float dy;
        int progress;
    };
    const Case cases[] = {
        {"sideways", 0, 1},        {"0.9 down", -0.9f, 1}, {"1.9 down", -1.9f, 2}, {"12 down", -12, 13},
        {"0.9 up", 0.9f, 1},       {"1.5 up", 1.5f, 0},    {"2.5 up", 2.5f, -1},   {"7 up", 7, -6},
    };
    startFirstStage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 at = barOrigin() + Vec2(0, 50);
        driver().press(at);
        driver().move(at + Vec2(c.dy == 0 ? 10.0f : 0.0f, c.dy));
        EXPECT_EQ(food()->progress, c.progress);
        EXPECT_EQ(percent(food()->stepBar), std::max(c.progress, 0)) << "the bar shows no value below 0";
        driver().release();
    }
}

TEST_F(StrokeTest, DraggingUpDrivesProgressBelowZeroAndNeedsMoreTravelDown) {
    startFirstStage();
    Vec2 at = inTheBox();
    driver().press(at);
    for (int i = 1; i <= 5; ++i) driver().move(at + Vec2(0, 10.0f * float(i)));
    EXPECT_EQ(food()->progress, -45);
    EXPECT_EQ(percent(food()->stepBar), 0);
    Vec2 top = at + Vec2(0, 50);
    int moves = 0;
    while (food()->isTouching && moves < 100) driver().move(top + Vec2(0, -6.0f * float(++moves)));
    EXPECT_EQ(moves, 21) << "from -45 past 100 at 7 a move";
    EXPECT_EQ(food()->step, 0);
    driver().move(top + Vec2(0, -6.0f * float(moves + 1)));
    EXPECT_EQ(food()->step, 1);
    driver().release();
}

// The overflow ends the stroke's counting; the next move completes it, and
// lifting the finger before that move loses it.
TEST_F(StrokeTest, AnOverflowCompletesOnTheNextMoveAndLiftingLosesIt) {
    startFirstStage();
    overflow();
    MakeFood* f = food();
    EXPECT_FALSE(f->isTouching);
    EXPECT_EQ(f->progress, 100);
    EXPECT_EQ(percent(f->stepBar), 100);
    driver().frames(30);
    EXPECT_EQ(f->step, 0) << "holding still does nothing";
    driver().release();
    EXPECT_EQ(f->step, 0) << "lifted after the overflow: lost";
    EXPECT_EQ(f->progress, 0);
    EXPECT_EQ(percent(f->stepBar), 0);

    overflow();
    driver().move(inTheBox() + Vec2(40, -200));
    EXPECT_EQ(f->step, 1);
    EXPECT_EQ(f->progress, 0);
    EXPECT_EQ(percent(f->stepBar), 0);
    driver().move(inTheBox() + Vec2(40, -220));
    EXPECT_EQ(f->step, 1) << "one stroke per overflow";
    driver().release();
}

TEST_F(StrokeTest, ASystemCancelEndsTheStrokeAsLiftingDoes) {
    startFirstStage();
    overflow();
    driver().cancel();
    EXPECT_EQ(food()->marker->position(), Vec2(245, 360));
    EXPECT_FALSE(food()->isTouching);
    EXPECT_EQ(food()->progress, 0);
    // The next stroke starts from an empty bar, not from the cancelled one's.
    driver().press(inTheBox());
    driver().move(inTheBox() + Vec2(0, -6));
    driver().move(inTheBox() + Vec2(0, -12));
    EXPECT_EQ(food()->step, 0);
    EXPECT_EQ(food()->progress, 14);
    driver().release();
}

// Six strokes cut the cucumber: each shows the next picture and one more
// slice and moves the bar 35 points left; the sixth hides the stroke layer
// and gives the bread's button the turn.
TEST_F(StrokeTest, SixStrokesCutTheCucumberAndHandTheTurnToTheBread) {
    startFirstStage();
    MakeFood* f = food();
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        stroke();
        EXPECT_EQ(f->step, k);
        EXPECT_EQ(imageOf(f->stageImage), "image/food/0/2/f" + std::to_string(k) + ".png");
        EXPECT_EQ(visiblePieces(), k);
        EXPECT_TRUE(f->pieces[k - 1]->isVisible());
        EXPECT_EQ(f->barNode->positionX(), 95 - 35 * k);
    }
    EXPECT_FALSE(f->secondLayer->isVisible());
    EXPECT_TRUE(f->isFirstStage);
    ASSERT_TRUE(handShown());
    EXPECT_EQ(f->curBtn, button(8));
    EXPECT_EQ(touchableButtons(), std::vector<std::string>{"btn8"});
}

// While the stroke layer waits hidden for "btn8", strokes do nothing: no
// seventh picture, no piece beyond the sixth, the bar stays.
TEST_F(StrokeTest, StrokesAfterTheSixthWhileTheLayerIsHiddenDoNothing) {
    startFirstStage();
    strokes(6);
    MakeFood* f = food();
    Vec2 bar = f->barNode->position();
    Vec2 knife = f->marker->position();
    stroke();
    stroke();
    EXPECT_EQ(f->step, 6);
    EXPECT_EQ(imageOf(f->stageImage), "image/food/0/2/f6.png");
    EXPECT_EQ(visiblePieces(), 6);
    EXPECT_EQ(f->barNode->position(), bar);
    EXPECT_EQ(f->marker->position(), knife);
    EXPECT_EQ(f->curBtn, button(8)) << "the bread keeps the turn";
    tapButton(8);
    EXPECT_TRUE(f->secondLayer->isVisible());
    EXPECT_FALSE(f->isFirstStage);
}

// The bread takes five strokes 15 points apart; its first stroke cuts off the
// heel and shows no piece; the fifth opens the eating phase.
TEST_F(StrokeTest, FiveStrokesCutTheBreadAndTheFirstShowsNoPiece) {
    startSecondStage();
    MakeFood* f = food();
    EXPECT_EQ(f->barNode->position(), Vec2(40, 0));
    EXPECT_EQ(imageOf(f->stageImage), "image/food/0/2/m0.png");
    EXPECT_EQ(f->curNode->childNamed("s4"), nullptr) << "the cucumber has gone";
    EXPECT_EQ(f->pieces[4], nullptr);
    EXPECT_EQ(f->pieces[5], nullptr);
    EXPECT_EQ(visiblePieces(), 0);
    EXPECT_EQ(f->marker->position(), Vec2(245, 360)) << "the knife stays where it was";
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        stroke();
        EXPECT_EQ(f->step, k);
        EXPECT_EQ(imageOf(f->stageImage), "image/food/0/2/m" + std::to_string(k) + ".png");
        EXPECT_EQ(visiblePieces(), k - 1);
        EXPECT_EQ(f->barNode->positionX(), 40 - 15 * k);
    }
    stroke();
    EXPECT_TRUE(f->isEating);
    EXPECT_EQ(f->secondLayer, nullptr);
    EXPECT_EQ(node("d"), nullptr);
    EXPECT_EQ(node("QMNode"), nullptr);
    EXPECT_EQ(node("FoodLayer_0"), nullptr);
    EXPECT_NE(node("FoodLayer_2"), nullptr);
}

// Only the stroke listener goes when the bread is cut: the home button and
// the back key keep working while the meal is served.
TEST_F(StrokeTest, AfterTheStrokesHomeAndTheBackKeyStillWork) {
    startServing();
    driver().press(Vec2(700, 40));
    EXPECT_TRUE(soundsPlayed().empty()) << "no stroke listener any more";
    driver().release();
    driver().keyBack();
    EXPECT_TRUE(engine::Director::instance().isPaused());
    driver().keyBack();
    EXPECT_FALSE(engine::Director::instance().isPaused());
    tapNode("home");
    EXPECT_EQ(driver().screenName(), "HelloWorld");
    EXPECT_EQ(interstitials_, 1);
}
