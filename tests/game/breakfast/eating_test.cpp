// Serving and eating: the dish filled item by item, nine bites anywhere on
// the screen, the tenth ends the activity; and home from every phase.
#include <functional>

#include "case_names.h"
#include "food_fixture.h"
#include "shell/select.h"

namespace {

using engine::Vec2;

const char* const kJuiceOnly = "image/food/0/0/02.png";

}  // namespace

class EatingTest : public FoodTest {
protected:
    engine::Sprite* dish() { return food()->mbImage; }
};

TEST_F(EatingTest, TheTableReplacesTheCookingAndTheStrokeLayers) {
    startServing();
    MakeFood* f = food();
    EXPECT_EQ(node("FoodLayer_0"), nullptr);
    EXPECT_EQ(node("FoodLayer_1"), nullptr);
    EXPECT_EQ(f->foodLayer, node("FoodLayer_2"));
    EXPECT_NE(node("FoodScene"), nullptr) << "the kitchen stays";
    ASSERT_NE(dish(), nullptr);
    EXPECT_FALSE(dish()->isVisible());
    EXPECT_EQ(f->curBtn, button(4));
    EXPECT_TRUE(handShown());
    EXPECT_EQ(f->hand->position(), button(4)->position() + Vec2(0, 30));
}

// Every tap of the serving sequence: what it shows or hides, the dish's
// picture, and the next button in turn.
TEST_F(EatingTest, ServingFillsTheDishItemByItem) {
    struct Row {
        const char* name;
        int button;
        int hidden;  // the button the tap hides, or -1
        const char* dish;
        int next;  // -1: the bite view opens
    };
    const Row rows[] = {
        {"18 the plate and the glass", 4, -1, "image/food/1/0.png", 5},
        {"19 the plate onto the mat", 5, -1, "image/food/1/0.png", 0},
        {"20 the toast", 0, -1, "image/food/1/0.png", 5},
        {"21 toast on the plate", 5, 0, "image/food/1/1.png", 1},
        {"22 the egg", 1, -1, "image/food/1/1.png", 5},
        {"23 egg on the plate", 5, 1, "image/food/1/2.png", 2},
        {"24 the sausages", 2, -1, "image/food/1/2.png", 5},
        {"25 sausages on the plate", 5, 2, "image/food/1/3.png", 3},
        {"26 the cucumber", 3, -1, "image/food/1/3.png", 5},
        {"27 cucumber on the plate", 5, 3, "image/food/1/4.png", 4},
        {"28 the juice", 4, -1, "image/food/1/4.png", 5},
        {"29 juice beside the plate", 5, 4, "image/food/1/5.png", -1},
    };
    startServing();
    MakeFood* f = food();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(f->curBtn, button(row.button));
        tapButton(row.button);
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/btn.mp3"});
        EXPECT_TRUE(button(row.button)->isVisible() || row.hidden == row.button);
        if (row.hidden >= 0) {
            EXPECT_FALSE(button(row.hidden)->isVisible());
        }
        EXPECT_EQ(imageOf(dish()), row.dish);
        if (row.next >= 0) {
            EXPECT_EQ(f->curBtn, button(row.next));
            EXPECT_EQ(touchableButtons(), std::vector<std::string>{"btn" + std::to_string(row.next)});
        }
        if (row.button == 5 && row.next == 0) {
            EXPECT_TRUE(dish()->isVisible());
            EXPECT_EQ(button(4)->normalImage(), kJuiceOnly);
            EXPECT_EQ(button(4)->pressedImage(), kJuiceOnly);
        }
    }
    EXPECT_TRUE(button(5)->isVisible());
    EXPECT_FALSE(button(5)->isTouchable());
    EXPECT_TRUE(touchableButtons().empty());
    EXPECT_FALSE(handShown());
    ASSERT_NE(node("EatNode"), nullptr);
    EXPECT_EQ(node("EatNode")->position(), Vec2(568, 320));
    EXPECT_EQ(f->biteCount, 0);
    EXPECT_EQ(f->eatBar->percent(), 0);
}

TEST_F(EatingTest, TheHintsHandStaysInsideTheScreenAtEveryTurn) {
    startServing();
    for (int n : servingTaps()) {
        SCOPED_TRACE("btn" + std::to_string(n));
        ASSERT_TRUE(handShown());
        expectHintInsideTheScreen();
        tapButton(n);
    }
}

// Nine touches anywhere are bites: the picture steps, the bar goes from 20 to
// 100 percent; each plays the click.
TEST_F(EatingTest, NineBitesAnywhereStepThePictureAndTheBar) {
    startBites();
    MakeFood* f = food();
    const Vec2 places[] = {{568, 320}, {100, 100}, engine::testing::Driver::worldCentre(button(5)),
                           {1100, 40}, {568, 320}, {300, 500}, {568, 320}, {900, 200}, {568, 320}};
    for (int bite = 1; bite <= 9; ++bite) {
        SCOPED_TRACE(bite);
        driver().tap(places[bite - 1]);
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/click.mp3"});
        EXPECT_EQ(f->biteCount, bite);
        EXPECT_EQ(imageOf(f->biteImage), "image/food/1/e" + std::to_string(bite) + ".png");
        EXPECT_EQ(f->eatBar->percent(), (bite + 1) * 10);
    }
    EXPECT_FALSE(store().getBool("isOK_2", false));
    EXPECT_EQ(driver().screenName(), "MakeFood");
}

// The tenth touch changes no picture, stores the activity as done and, with
// nothing answering touches or keys meanwhile, one second later shows the
// selection screen with the breakfast done and the dress-up unlocked.
TEST_F(EatingTest, TheTenthTouchEndsTheBreakfast) {
    startBites();
    MakeFood* f = food();
    for (int bite = 1; bite <= 9; ++bite) driver().tap(Vec2(568, 320));
    soundsPlayed();
    driver().tap(Vec2(568, 320));
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/click.mp3"});
    EXPECT_TRUE(store().getBool("isOK_2", false));
    EXPECT_EQ(imageOf(f->biteImage), "image/food/1/e9.png");
    EXPECT_EQ(f->eatBar->percent(), 100);
    tapNode("home");
    driver().keyBack();
    driver().tap(Vec2(568, 320));
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_FALSE(engine::Director::instance().isPaused());
    EXPECT_EQ(interstitials_, 0);
    EXPECT_EQ(f->biteCount, 9);
    driver().wait(0.8);
    EXPECT_EQ(driver().screenName(), "MakeFood") << "the breakfast stays for one second";
    driver().wait(0.3);
    ASSERT_EQ(driver().screenName(), "Select");
    auto* done = dynamic_cast<engine::ui::Button*>(node("2"));
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->normalImage(), "image/select/03_01.png");
    EXPECT_EQ(driver().findVisible("3/s"), nullptr);
    EXPECT_TRUE(dynamic_cast<engine::ui::Button*>(node("3"))->isTouchable());
}

TEST_F(EatingTest, ASecondVisitWritesTheKeyAgain) {
    startBites();
    for (int touch = 0; touch < 10; ++touch) driver().tap(Vec2(568, 320));
    driver().wait(1.1);
    ASSERT_EQ(driver().screenName(), "Select");
    store().setBool("isOK_2", false);
    driver().startAt(MakeFood::createScene());
    EXPECT_FALSE(food()->isEating) << "a new visit starts from the beginning";
    EXPECT_EQ(food()->curBtn, button(0));
    food()->initThirdLayer();
    for (int n : servingTaps()) tapButton(n);
    for (int touch = 0; touch < 10; ++touch) driver().tap(Vec2(568, 320));
    EXPECT_TRUE(store().getBool("isOK_2", false));
}

// While the exit prompt is open a touch is no bite.
TEST_F(EatingTest, TheExitPromptHoldsTheBites) {
    startBites();
    driver().keyBack();
    ASSERT_TRUE(engine::Director::instance().isPaused());
    driver().tap(Vec2(300, 500));
    EXPECT_EQ(food()->biteCount, 0);
    driver().keyBack();
    driver().tap(Vec2(300, 500));
    EXPECT_EQ(food()->biteCount, 1);
}

using test_support::PrintTo;

struct HomeCase {
    const char* name;
    std::function<void(FoodTest&)> reach;
};

class HomeFromEachPhase : public EatingTest, public ::testing::WithParamInterface<HomeCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, HomeFromEachPhase,
    ::testing::Values(HomeCase{"cooking, a segment playing",
                               [](FoodTest& t) { t.reachCooking(); }},
                      HomeCase{"first stroke stage after a stroke", [](FoodTest& t) { t.reachStroking(); }},
                      HomeCase{"between the stages", [](FoodTest& t) { t.reachBetweenStages(); }},
                      HomeCase{"second stroke stage", [](FoodTest& t) { t.startSecondStage(); }},
                      HomeCase{"serving", [](FoodTest& t) { t.reachServing(); }},
                      HomeCase{"bite view", [](FoodTest& t) { t.reachBites(); }}),
    NamedCase());

// Home leaves every phase for the main menu, and no listener of the breakfast
// is left behind to answer the menu's touches.
TEST_P(HomeFromEachPhase, HomeReturnsToTheMenuAndLeavesNoListener) {
    GetParam().reach(*this);
    tapNode("home");
    ASSERT_EQ(driver().screenName(), "HelloWorld");
    EXPECT_EQ(interstitials_, 1);
    soundsPlayed();
    // Touches on the menu's hills, away from its buttons.
    driver().tap(Vec2(400, 200));
    driver().drag(Vec2(400, 300), Vec2(450, 150));
    for (const std::string& sound : soundsPlayed()) EXPECT_NE(sound, "sound/click.mp3");
    EXPECT_EQ(driver().screenName(), "HelloWorld");
}
