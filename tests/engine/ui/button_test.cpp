/*
 * Drives buttons with synthetic touches sent straight to the event dispatcher and checks which
 * phases their callbacks see, which picture they show and who else gets the touch. Buttons mostly
 * come from the fixture's addButton, whose callback appends each phase as an int to phases: 0
 * began, 1 moved, 2 ended, 3 cancelled. A button that accepts the start of a touch receives the
 * rest of it, so the play and tapAt helpers send whole sequences. The later tests change
 * callbacks, listeners and the scene, some of them from inside a running callback.
 */
#include "case_names.h"
#include "engine/testing.h"
#include "ui_fixture.h"

using namespace engine;
using namespace uitest;
using ui::Button;

namespace {

EventDispatcher& dispatcher() { return EventDispatcher::instance(); }

// What the test sends, as opposed to ui::TouchPhase, which the button reports. The two can differ:
// an Ended outside the button is reported as cancelled.
enum class Phase { Began, Moved, Ended, Cancelled };
struct Step {
    Phase phase;
    Vec2 at;
};

// Every step passes the same id 0, so a sequence counts as one finger from start to end.
void play(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        switch (s.phase) {
            case Phase::Began: dispatcher().dispatchTouchBegan(0, s.at); break;
            case Phase::Moved: dispatcher().dispatchTouchMoved(0, s.at); break;
            case Phase::Ended: dispatcher().dispatchTouchEnded(0, s.at); break;
            case Phase::Cancelled: dispatcher().dispatchTouchCancelled(0, s.at); break;
        }
    }
}

void tapAt(Vec2 at) { play({{Phase::Began, at}, {Phase::Ended, at}}); }

// The button below sits centred at (200, 100): x 150..250, y 80..120.
const Vec2 kInside{200, 100};
const Vec2 kOutside{400, 300};

enum class Setup { None, HiddenSelf, HiddenParent, Disabled, TouchDisabled };

using test_support::PrintTo;

// The expected list holds what the callback reports, not what is played. The last field tells
// whether a listener behind the button got the touch, which should happen just when the button did
// not take it.
struct PhaseCase {
    const char* name;
    Setup setup;
    std::vector<Step> steps;
    std::vector<int> expected;
    bool reachesListenerBelow;
};

void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

class ButtonPhases : public UiTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(ButtonPhases, CallbackSeesThePhasesOfItsTouch) {
    Node* parent = Node::create();
    scene->addChild(parent);
    Button* button = addButton(kInside, parent);
    // Applied after the button is in the scene, so the cases test a change of state on a button
    // that is already listening.
    switch (GetParam().setup) {
        case Setup::None: break;
        case Setup::HiddenSelf: button->setVisible(false); break;
        case Setup::HiddenParent: parent->setVisible(false); break;
        case Setup::Disabled: button->setEnabled(false); break;
        case Setup::TouchDisabled: button->setTouchable(false); break;
    }
    bool below = false;
    auto* behind = TouchListener::create();
    // The lambda assigns and returns true in one go, so this listener records the touch and claims
    // it. Its priority of 1 places it after the button.
    behind->onTouchBegan = [&below](Touch*, Event*) { return below = true; };
    dispatcher().addFixedPriorityListener(behind, 1);

    play(GetParam().steps);

    EXPECT_EQ(phases, GetParam().expected);
    EXPECT_EQ(below, GetParam().reachesListenerBelow);
    // Holds for every case: however the touch finished, no highlight may stay behind.
    EXPECT_FALSE(button->isHighlighted());
}

const std::vector<Step> kTapInside{{Phase::Began, kInside}, {Phase::Ended, kInside}};

// Releasing inside gives 2 and releasing outside gives 3, even after several moves. The point
// (240, 115) lies within 150..250 by 80..120, so sliding back there still counts as a press. The
// corners (150, 80) and (250, 120) are inside too, while (251, 100) is one unit too far right. A
// touch that starts outside is never taken up, even if it slides in later, and goes to the
// listener below.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPhases,
    ::testing::Values(
        PhaseCase{"PressAndReleaseInside", Setup::None, kTapInside, {0, 2}, false},
        PhaseCase{"SlideOffAndRelease", Setup::None,
                  {{Phase::Began, kInside}, {Phase::Moved, kOutside}, {Phase::Ended, kOutside}}, {0, 1, 3}, false},
        PhaseCase{"SlideOffAndBackIn", Setup::None,
                  {{Phase::Began, kInside}, {Phase::Moved, kOutside}, {Phase::Moved, {240, 115}},
                   {Phase::Ended, {240, 115}}},
                  {0, 1, 1, 2}, false},
        PhaseCase{"CancelledBySystem", Setup::None, {{Phase::Began, kInside}, {Phase::Cancelled, kInside}}, {0, 3},
                  false},
        PhaseCase{"EdgesCountAsInside", Setup::None, {{Phase::Began, {150, 80}}, {Phase::Ended, {250, 120}}}, {0, 2},
                  false},
        PhaseCase{"PressOutsideSlideIn", Setup::None,
                  {{Phase::Began, {251, 100}}, {Phase::Moved, kInside}, {Phase::Ended, kInside}}, {}, true},
        PhaseCase{"HiddenButton", Setup::HiddenSelf, kTapInside, {}, true},
        PhaseCase{"HiddenParent", Setup::HiddenParent, kTapInside, {}, true},
        PhaseCase{"Disabled", Setup::Disabled, kTapInside, {}, true},
        PhaseCase{"TouchDisabled", Setup::TouchDisabled, kTapInside, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, TopmostButtonTakesTheTouchAndHidesItFromButtonsBeneath) {
    addButton(kInside);
    // A backdrop above the screen, like an open prompt: a button without a callback.
    Button* backdrop = Button::create("big.png", "big.png");
    // At 120 x 60 the backdrop covers the smaller button completely, and the z-order of 9999 puts
    // it on top.
    backdrop->setPosition(kInside);
    scene->addChild(backdrop, 9999);
    std::vector<Vec2> earlyLook;
    auto* watcher = TouchListener::create();
    // Returning false lets the touch travel on, so the watcher sees it without taking it. Its
    // negative priority puts it ahead of the buttons, which is why it gets a touch that the
    // backdrop then swallows.
    watcher->onTouchBegan = [&earlyLook](Touch* t, Event*) {
        earlyLook.push_back(t->location);
        return false;
    };
    dispatcher().addFixedPriorityListener(watcher, -1);

    tapAt(kInside);
    EXPECT_TRUE(phases.empty());
    EXPECT_EQ(earlyLook, std::vector<Vec2>{kInside});

    // With the backdrop gone the same tap reaches the button, so the silence before came from
    // being covered.
    backdrop->removeFromParent();
    tapAt(kInside);
    EXPECT_EQ(phases, (std::vector<int>{0, 2}));
}

TEST_F(UiTest, HitTestFollowsTheParentsTransform) {
    Node* parent = Node::create();
    parent->setPosition(300, 300);
    parent->setScale(2);
    scene->addChild(parent);
    addButton({0, 0}, parent);  // covers x 200..400, y 260..340 on screen

    // Two misses: the first point is far below the button in y, the second is 20 past its right
    // edge at 400. The hit at (390, 335) works only with the parent's scale applied, as an
    // unscaled button would end at (350, 320).
    tapAt({210, 100});
    tapAt({420, 300});
    EXPECT_TRUE(phases.empty());
    tapAt({390, 335});
    EXPECT_EQ(phases, (std::vector<int>{0, 2}));
}

TEST_F(UiTest, PressedPictureIsCurrentWhileHeldInside) {
    Button* button = addButton(kInside);
    // Reports the picture really painted, so the test can tell it apart from currentImage(), which
    // only gives the button's own account. Any count other than one draw call yields "(nothing)".
    auto drawnPicture = [&] {
        auto calls = drawn(button);
        return calls.size() == 1 ? calls[0].path : std::string("(nothing)");
    };
    EXPECT_EQ(button->currentImage(), "normal.png");

    dispatcher().dispatchTouchBegan(0, kInside);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->currentImage(), "pressed.png");
    EXPECT_TRUE(endsWith(drawnPicture(), "/pressed.png")) << drawnPicture();

    // The finger is still down here. Leaving the area brings back the normal picture and returning
    // shows the pressed one again, without a new touch.
    dispatcher().dispatchTouchMoved(0, kOutside);
    EXPECT_EQ(button->currentImage(), "normal.png");
    dispatcher().dispatchTouchMoved(0, kInside);
    EXPECT_EQ(button->currentImage(), "pressed.png");

    dispatcher().dispatchTouchEnded(0, kInside);
    EXPECT_EQ(button->currentImage(), "normal.png");
    EXPECT_TRUE(endsWith(drawnPicture(), "/normal.png")) << drawnPicture();
}

TEST_F(UiTest, DisabledButtonShowsItsDisabledPictureOrElseTheNormalOne) {
    Button* button = addButton(kInside);
    button->setEnabled(false);
    // No disabled picture is set yet, so the normal one stands in.
    EXPECT_EQ(button->currentImage(), "normal.png");
    button->setDisabledImage("disabled.png");
    EXPECT_EQ(button->currentImage(), "disabled.png");
    EXPECT_TRUE(endsWith(drawn(button).at(0).path, "/disabled.png"));
}

TEST_F(UiTest, ButtonTakesTheSizeOfItsNormalPictureAndDrawsOverIt) {
    Button* button = Button::create("big.png");
    EXPECT_EQ(button->contentSize(), Size(120, 60));
    EXPECT_EQ(button->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(button->isTouchable());
    EXPECT_EQ(button->currentImage(), "big.png");  // no pressed picture: the normal one stays

    button->setPosition(200, 100);
    scene->addChild(button);
    auto calls = drawn(button);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].source, Rect(0, 0, 120, 60));
    // Centred at (200, 100), the 120 x 60 picture reaches 60 to each side and 30 up and down:
    // (140, 70) to (260, 130).
    EXPECT_EQ(calls[0].corners[0], Vec2(140, 70));
    EXPECT_EQ(calls[0].corners[3], Vec2(260, 130));
}

TEST_F(UiTest, MissingPictureIsReportedAndTheButtonKeepsWorking) {
    std::vector<std::string> errors;
    Button* button = nullptr;
    Button* blank = nullptr;
    {
        engine::testing::LogCapture log;
        button = addButton(kInside);
        button->setNormalImage("gone.png");
        // Asks for a frame name instead of a file, so the failure of both kinds of source is
        // covered.
        button->setPressedImage("gone_too.png", ui::ImageSource::SpriteSheet);
        blank = Button::create("nothing_here.png");
        errors = log.errors();
    }

    // Exactly one error per failed picture, in the order of the calls. It is an ASSERT because
    // three entries are indexed below.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("gone.png"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("gone_too.png"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("nothing_here.png"), std::string::npos) << errors[2];
    // A failed replacement leaves the old picture and its size in place, so the button can still
    // be hit. A button that never had a picture has size zero and draws nothing.
    EXPECT_EQ(button->contentSize(), Size(100, 40));
    EXPECT_EQ(button->normalImage(), "normal.png");
    EXPECT_EQ(blank->contentSize(), Size(0, 0));
    EXPECT_TRUE(drawn(blank).empty());

    tapAt(kInside);
    EXPECT_EQ(phases, (std::vector<int>{0, 2}));
}

TEST_F(UiTest, ReplacedPicturesTakeEffect) {
    Button* button = addButton(kInside);
    button->setImages("big.png", "big.png");
    EXPECT_EQ(button->contentSize(), Size(120, 60));
    // The old picture covered x 150..250, y 80..120 and the new one covers 140..260 by 70..130, so
    // this point proves that the hit area follows the picture.
    dispatcher().dispatchTouchBegan(0, {145, 75});  // inside only at the new size
    EXPECT_EQ(button->currentImage(), "big.png");
    dispatcher().dispatchTouchEnded(0, {145, 75});
    EXPECT_EQ(phases, (std::vector<int>{0, 2}));
}

TEST_F(UiTest, NewBindingReplacesTheOldOneEvenFromInsideTheCallback) {
    Button* button = addButton(kInside);
    std::vector<int> second;
    button->setTouchCallback(recordInto(second));
    tapAt(kInside);
    EXPECT_TRUE(phases.empty());
    EXPECT_EQ(second, (std::vector<int>{0, 2}));

    std::vector<int> third;
    // The first tap left 0 and 2 in here, which would spoil the comparison below.
    second.clear();
    button->setTouchCallback([&](Ref*, ui::TouchPhase type) {
        // The swap happens while the touch is under way: the old closure gets phase 0 and the new
        // one gets phase 2, so the binding has to be looked up for each phase and not once per
        // touch.
        button->setTouchCallback(recordInto(third));
        second.push_back(static_cast<int>(type));  // this closure must outlive its own replacement
    });
    tapAt(kInside);
    EXPECT_EQ(second, (std::vector<int>{0}));
    EXPECT_EQ(third, (std::vector<int>{2}));
}

TEST_F(UiTest, CallbackPassesTheButtonAsSender) {
    Button* button = addButton(kInside);
    Ref* sender = nullptr;
    button->setTouchCallback([&](Ref* s, ui::TouchPhase) { sender = s; });
    tapAt(kInside);
    EXPECT_EQ(sender, button);
}

TEST_F(UiTest, AfterRemovingAllListenersButtonsAreDeadUntilTheyEnterAgain) {
    Button* button = addButton(kInside);
    // The button stays in the scene but loses its registration. Its own touchable flag remains on,
    // which is why turning it on again cannot revive it.
    dispatcher().removeAllListeners();
    button->setTouchable(true);  // already on: no new listener
    tapAt(kInside);
    EXPECT_TRUE(phases.empty());
    EXPECT_FALSE(button->isHighlighted());

    std::vector<int> fresh;
    // A button created after the removal registers as usual, so the dispatcher itself still works.
    Button* later = Button::create("normal.png");
    later->setPosition(500, 500);
    later->setTouchCallback(recordInto(fresh));
    scene->addChild(later);
    tapAt({500, 500});
    EXPECT_EQ(fresh, (std::vector<int>{0, 2}));

    // Leaving and entering the scene registers the button's listener again, and its callback has
    // survived the whole time.
    button->removeFromParent(false);
    scene->addChild(button);
    tapAt(kInside);
    EXPECT_EQ(phases, (std::vector<int>{0, 2}));
}

TEST_F(UiTest, TouchCanBeTurnedOffAndOnAgain) {
    Button* button = addButton(kInside);
    button->setTouchCallback([&](Ref*, ui::TouchPhase type) {
        phases.push_back(static_cast<int>(type));
        // Switched off from within its own last phase, so the first tap is complete and the second
        // one adds nothing.
        if (type == ui::TouchPhase::Ended) button->setTouchable(false);
    });
    tapAt(kInside);
    tapAt(kInside);
    EXPECT_EQ(phases, (std::vector<int>{0, 2}));
    button->setTouchable(true);
    tapAt(kInside);
    EXPECT_EQ(phases, (std::vector<int>{0, 2, 0, 2}));
}

TEST_F(UiTest, CallbackMayRemoveItsButtonAndReplaceTheScene) {
    Button* button = addButton(kInside);
    button->setTouchCallback([&](Ref*, ui::TouchPhase type) {
        phases.push_back(static_cast<int>(type));
        if (type != ui::TouchPhase::Ended) return;
        // Removing the button drops the scene's hold on it, and draining the pool drops the one
        // left from its creation. The dispatcher therefore has to cope with a button that loses
        // its owners while its callback is still running.
        button->removeFromParent();
        AutoreleasePool::instance().drain();
        Director::instance().replaceRunningScene(Scene::create());
    });
    tapAt(kInside);
    // Runs a frame before the second tap, so that tap is meant for the new, empty scene. Neither a
    // recorded phase nor a listener may remain from the old one.
    Director::instance().runFrame(1.0f / 60);
    tapAt(kInside);
    EXPECT_EQ(phases, (std::vector<int>{0, 2}));
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

TEST_F(UiTest, ButtonRemovedWhenItsTouchBeginsGetsNoOtherPhase) {
    Button* button = addButton(kInside);
    button->setTouchCallback([&](Ref*, ui::TouchPhase type) {
        phases.push_back(static_cast<int>(type));
        // Goes away on its very first phase. The closure would record any later one, so a list of
        // just 0 shows that the move and the release no longer reached it.
        button->removeFromParent();
    });
    play({{Phase::Began, kInside}, {Phase::Moved, kOutside}, {Phase::Ended, kInside}});
    EXPECT_EQ(phases, (std::vector<int>{0}));
}

TEST_F(UiTest, DestroyedButtonLeavesNoListenerBehind) {
    {
        // The RefPtr is a second owner beside the autorelease pool. Draining the pool leaves it as
        // the only one, and the end of the block then destroys the button.
        RefPtr<Button> loose = Button::create("normal.png");
        // The listener exists from creation, before the button enters any scene, so cleaning up
        // only on leaving a scene would miss it.
        EXPECT_EQ(dispatcher().listenerCount(), 1u);
        AutoreleasePool::instance().drain();
    }
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

}  // namespace
