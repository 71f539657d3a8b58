// The cooking phase: one button in turn under the hand, taps that play the
// toaster's and the pan's timelines, frame events that hand the turn on.
#include <optional>

#include "case_names.h"
#include "engine/scenefile.h"
#include "food_fixture.h"

namespace {

using engine::testing::timelineOf;

struct Segment {
    int from, to;
    const char* event;  // the frame event that hands the turn on
};

struct CookingRow {
    const char* name;
    int button;
    std::optional<Segment> segment;
    bool staysShown;             // the tapped button stays on screen
    std::vector<int> alsoHidden;  // other buttons the tap hides
    const char* plateAfter;      // the plate's picture once the turn has moved on
    int next;
};

const char* const kPlate = "image/food/0/1/p0.png";
const char* const kPlateWaiting = "image/food/0/1/p1.png";

const std::vector<CookingRow>& cookingWalk() {
    static const std::vector<CookingRow> rows = {
        {"0 begin", 0, std::nullopt, false, {}, kPlate, 2},
        {"1 bread into the toaster", 2, Segment{0, 61, "onKMBSet"}, false, {}, kPlate, 1},
        {"2 toasting", 1, Segment{60, 91, "onKaoEnd"}, false, {}, kPlate, 2},
        {"3 toast ready", 2, std::nullopt, false, {}, kPlate, 0},
        {"4 toast pops up", 0, Segment{90, 151, "onKMBOK"}, false, {}, kPlate, 3},
        {"5 the oil", 3, std::nullopt, true, {}, kPlate, 7},
        {"6 oil into the pan", 7, Segment{0, 81, "onYOK"}, false, {3}, kPlate, 4},
        {"7 the egg", 4, std::nullopt, false, {}, kPlate, 7},
        {"8 egg into the pan", 7, Segment{80, 181, "onEggOK"}, false, {}, kPlate, 5},
        {"9 the spatula", 5, std::nullopt, true, {}, kPlateWaiting, 7},
        {"10 egg onto the plate", 7, Segment{185, 236, "onCEOK"}, false, {}, kPlate, 6},
        {"11 the sausages", 6, std::nullopt, true, {}, kPlate, 7},
        {"12 sausages into the pan", 7, Segment{240, 321, "onROK"}, false, {}, kPlate, 5},
        {"13 the spatula again", 5, std::nullopt, true, {}, kPlateWaiting, 7},
        {"14 sausages onto the plate", 7, Segment{325, 421, "onCROK"}, false, {}, kPlateWaiting, 10},
        {"15 the stove off", 10, std::nullopt, false, {}, kPlate, 9},
    };
    return rows;
}

void expectInTurn(MakeFood* food, engine::ui::Button* button) {
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(food->curBtn, button);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isTouchable());
    ASSERT_TRUE(food->hand->isVisible());
    EXPECT_EQ(food->hand->position(), button->position() + engine::Vec2(0, 30));
}

}  // namespace

class CookingTest : public FoodTest {};

TEST_F(CookingTest, TheFirstTurnIsTheBoardAndOnlyTheThingsOnTheCounterShow) {
    startFood();
    MakeFood* f = food();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isEating);
    expectInTurn(f, button(0));
    EXPECT_EQ(touchableButtons(), std::vector<std::string>{"btn0"});
    for (int n : {1, 2, 7, 10}) EXPECT_FALSE(button(n)->isVisible()) << "btn" << n << " waits hidden";
    for (int n : {3, 4, 5, 6, 8, 9}) EXPECT_TRUE(button(n)->isVisible()) << "btn" << n << " lies on the counter";
    EXPECT_EQ(f->hand->zOrder(), 5);
    engine::Timeline* toaster = timelineOf(f->curNode);
    ASSERT_NE(toaster, nullptr);
    EXPECT_EQ(toaster->fileName(), "KMBNode.csb");
    EXPECT_FALSE(toaster->isPlaying());
    engine::Node* kitchen = node("FoodScene");
    ASSERT_NE(kitchen, nullptr);
    engine::Timeline* loop = timelineOf(kitchen);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->isLooping());
    EXPECT_EQ(loop->endFrame(), 60);
    ASSERT_NE(node("home"), nullptr);
    EXPECT_EQ(node("home")->parent(), f);
    EXPECT_EQ(node("home")->zOrder(), 10);
}

// Every row of the cooking sequence: the button in turn, what its tap shows or
// hides, the segment it plays, and the frame event that hands the turn on.
TEST_F(CookingTest, TheWholeCookingWalkHandsTheTurnOnRowByRow) {
    startFood();
    MakeFood* f = food();
    for (const CookingRow& row : cookingWalk()) {
        SCOPED_TRACE(row.name);
        engine::ui::Button* tapped = button(row.button);
        expectInTurn(f, tapped);
        tapButton(row.button);
        EXPECT_FALSE(tapped->isTouchable());
        EXPECT_EQ(tapped->isVisible(), row.staysShown);
        for (int n : row.alsoHidden) EXPECT_FALSE(button(n)->isVisible()) << "btn" << n;
        if (row.segment) {
            engine::Timeline* timeline = timelineOf(f->curNode);
            ASSERT_NE(timeline, nullptr);
            EXPECT_EQ(f->curTimeline, timeline);
            EXPECT_TRUE(timeline->isPlaying());
            EXPECT_FALSE(timeline->isLooping());
            EXPECT_EQ(timeline->startFrame(), row.segment->from);
            EXPECT_EQ(timeline->endFrame(), row.segment->to);
            EXPECT_FALSE(f->hand->isVisible()) << "no hand while the segment plays";
            EXPECT_TRUE(touchableButtons().empty()) << "no button is in turn while the segment plays";
            std::vector<std::string> events = timeline->eventNames();
            EXPECT_NE(std::find(events.begin(), events.end(), row.segment->event), events.end());
            ASSERT_TRUE(waitForTurn());
            EXPECT_LE(timeline->currentFrame(), row.segment->to) << "the turn comes from inside the segment";
        }
        expectInTurn(f, button(row.next));
        EXPECT_EQ(touchableButtons(), std::vector<std::string>{"btn" + std::to_string(row.next)});
        EXPECT_EQ(imageOf(node("p")), row.plateAfter);
    }
    // The pan took over from the toaster at "onKMBOK", over a looping fire;
    // the stove knob stopped the sizzling oil.
    EXPECT_EQ(f->curNode, node("JJD"));
    engine::Timeline* fire = timelineOf(node("JJD/fire"));
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->isLooping());
    EXPECT_EQ(fire->endFrame(), 40);
    ASSERT_NE(f->youNode, nullptr);
    EXPECT_EQ(f->youNode, node("JJD/you"));
    EXPECT_FALSE(f->youNode->isVisible());
    EXPECT_FALSE(f->youTimeline->isLooping());
    EXPECT_EQ(f->youTimeline->endFrame(), 1);
    EXPECT_TRUE(button(5)->isVisible());
    EXPECT_FALSE(button(5)->isTouchable());
    // The knob put the fire out: no flame of the stove shows through the cutting and the meal.
    for (const char* flames : {"JJD/fire", "JJD/you"}) EXPECT_FALSE(node(flames)->isVisibleInTree()) << flames;
}

TEST_F(CookingTest, TheHintsHandStaysInsideTheScreenAtEveryTurn) {
    startFood();
    for (const CookingRow& row : cookingWalk()) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(waitForTurn());
        expectHintInsideTheScreen();
        tapButton(row.button);
    }
    ASSERT_TRUE(waitForTurn());
    expectHintInsideTheScreen();  // the cucumber, whose stroke stage comes next
}

using test_support::PrintTo;

struct FrameEventCase {
    const char* name;  // the frame event
    int next;
};

class CookingFrameEvents : public FoodTest, public ::testing::WithParamInterface<FrameEventCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, CookingFrameEvents,
                         ::testing::Values(FrameEventCase{"onKMBSet", 1}, FrameEventCase{"onKaoEnd", 2},
                                           FrameEventCase{"onKMBOK", 3}, FrameEventCase{"onYOK", 4},
                                           FrameEventCase{"onEggOK", 5}, FrameEventCase{"onCEOK", 6},
                                           FrameEventCase{"onROK", 5}, FrameEventCase{"onCROK", 10}),
                         NamedCase());

// Each frame event on its own hands the turn to its button.
TEST_P(CookingFrameEvents, EachFrameEventGivesTheTurnToItsButton) {
    startFood();
    MakeFood* f = food();
    tapButton(0);
    tapButton(2);  // the toaster's first segment plays: no turn
    ASSERT_FALSE(handShown());
    engine::FrameEvent event(f->curNode, 0, GetParam().name);
    f->FoodFrame(&event);
    expectInTurn(f, button(GetParam().next));
}

TEST_F(CookingTest, AnUnknownFrameEventChangesNothing) {
    startFood();
    tapButton(0);
    tapButton(2);
    engine::FrameEvent event(food()->curNode, 10, "onSomethingElse");
    food()->FoodFrame(&event);
    EXPECT_FALSE(handShown());
    EXPECT_TRUE(touchableButtons().empty());
}

// "btn7" carries five states: a tap always acts on the one bound last.
TEST_F(CookingTest, ATapActsOnTheStateBoundLast) {
    startFood();
    food()->setFoodBtnWithState(7, MS_PLAY_EGG);
    food()->setFoodBtnWithState(7, MS_PLAY_Y);
    tapButton(7);
    engine::Timeline* timeline = timelineOf(food()->curNode);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->startFrame(), 0);
    EXPECT_EQ(timeline->endFrame(), 81);
}

struct UnfinishedPress {
    const char* name;
    bool systemCancel;  // else the finger slides off the button before lifting
};

class CookingUnfinishedPress : public FoodTest, public ::testing::WithParamInterface<UnfinishedPress> {};

INSTANTIATE_TEST_SUITE_P(Cases, CookingUnfinishedPress,
                         ::testing::Values(UnfinishedPress{"cancelled", true}, UnfinishedPress{"slid off", false}),
                         NamedCase());

TEST_P(CookingUnfinishedPress, ACancelledOrSlidOffPressKeepsTheTurn) {
    startFood();
    engine::Vec2 board = engine::testing::Driver::worldCentre(button(0));
    driver().press(board);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/btn.mp3"});
    if (GetParam().systemCancel) {
        driver().cancel();
    } else {
        driver().move(engine::Vec2(700, 600));
        driver().release();
    }
    expectInTurn(food(), button(0));
    EXPECT_TRUE(soundsPlayed().empty());
    tapButton(0);
    expectInTurn(food(), button(2));
}

// A button never given the turn has no callback; a tapped one is untouchable
// until it gets the turn again. Neither makes a sound.
TEST_F(CookingTest, ButtonsOutOfTurnAreSilent) {
    startFood();
    tapButton(0);
    soundsPlayed();
    for (int n : {8, 9, 4, 3}) {
        tapButton(n);
        EXPECT_TRUE(soundsPlayed().empty()) << "btn" << n;
        EXPECT_TRUE(button(n)->isVisible());
    }
    driver().tap(engine::testing::Driver::worldCentre(button(0)));
    EXPECT_TRUE(soundsPlayed().empty()) << "the tapped board";
    expectInTurn(food(), button(2));
}
