// The face washing screen through its real scene file: the stage walk, the
// buttons on offer, the bar, the loops, the end and the home button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "case_names.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/scenefile.h"
#include "face_fixture.h"
#include "kit/keys.h"
#include "shell/hello_world.h"

using engine::Vec2;

namespace {

// Reads the stored flag and not the screen, so it still answers after the screen has been
// replaced. A key that was never written counts as not done.
bool activityDone(int index) { return engine::Store::instance().getBool(kit::keys::completion(index), false); }

}  // namespace

TEST(FaceFactories, EveryFieldStartsZeroWhateverTheMemoryHeld) {
    expectFieldsStartZero<CleanFace>([](const CleanFace& f) {
        EXPECT_EQ(f.root, nullptr);
        EXPECT_EQ(f.hand, nullptr);
        EXPECT_EQ(f.caTool, nullptr);
        EXPECT_EQ(f.washTool, nullptr);
        EXPECT_EQ(f.ysTool, nullptr);
        EXPECT_EQ(f.show, nullptr);
        EXPECT_EQ(f.showTimeline, nullptr);
        EXPECT_EQ(f.barNode.box, nullptr);
        EXPECT_EQ(f.barNode.loadingBar, nullptr);
        for (auto* z : f.zui) EXPECT_EQ(z, nullptr);
        EXPECT_EQ(f.button, nullptr);
        EXPECT_FALSE(f.touchActive);
        // The first waiting stage is taken as the zero value, so a screen fresh from its factory
        // already stands at the start of the walk.
        EXPECT_EQ(f.state, CLEAN_WAIT_1);
        EXPECT_EQ(f.faceLayer, nullptr);
        EXPECT_EQ(f.effectId, 0u);
    });
    expectFieldsStartZero<FaceNode>([](const FaceNode& n) {
        EXPECT_EQ(n.face, nullptr);
        EXPECT_EQ(n.tool, nullptr);
        for (auto* s : n.ySpots) EXPECT_EQ(s, nullptr);
        for (auto* s : n.xSpots) EXPECT_EQ(s, nullptr);
        EXPECT_EQ(n.target, nullptr);
        EXPECT_EQ(n.maxCount, 0);
        EXPECT_EQ(n.leftCount, 0);
        EXPECT_EQ(n.facePos, Vec2());
        EXPECT_EQ(n.state, CLEAN_WAIT_1);
    });
}

// ---------------------------------------------------------------- the stage walk

using test_support::PrintTo;

// One row per stage, with what must be true on arriving there. The strings may be empty but not
// null: the loop is dereferenced to see whether it is empty, and the tool is compared with a
// std::string.
struct ScreenStageCase {
    const char* name;
    CleanState state;
    const char* tool;  // the one tool shown, "" for none
    const char* loop;  // the one loop sounding, "" for none
    int showFrom;      // first frame of the overlay's range, -1 when it is hidden
};

// The fixture already brings the test base class, so the parameter is added with
// WithParamInterface; TestWithParam would bring that base a second time.
class FaceStages : public CleanFaceTest, public ::testing::WithParamInterface<ScreenStageCase> {};

// Waiting and rubbing stages alternate in the order advanceTo walks them. The overlay runs in the
// first three rubbing stages only; the foam stage has a tool and a loop but no overlay.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaceStages,
    ::testing::Values(ScreenStageCase{"0_wait_for_cleanser", CLEAN_WAIT_1, "", "", -1},
                      ScreenStageCase{"1_mud", CLEAN_RUB_1, "ca", "sound/pp.mp3", 0},
                      ScreenStageCase{"2_wait_for_water", CLEAN_WAIT_2, "", "", -1},
                      ScreenStageCase{"3_paint", CLEAN_RUB_2, "wash", "sound/pt.mp3", 0},
                      ScreenStageCase{"4_wait_for_brush", CLEAN_WAIT_3, "", "", -1},
                      ScreenStageCase{"5_stains", CLEAN_RUB_3, "ys", "sound/sy.mp3", 50},
                      ScreenStageCase{"6_wait_for_water", CLEAN_WAIT_4, "", "", -1},
                      ScreenStageCase{"7_foam", CLEAN_RUB_4, "wash", "sound/pt.mp3", -1},
                      ScreenStageCase{"8_done", CLEAN_DONE, "", "", -1}),
    NamedCase());

// Each case opens its own screen and walks to its stage with taps and rubs, so a row also fails
// when an earlier stage can't be passed.
TEST_P(FaceStages, EachStageShowsWhatItNeedsAndNothingElse) {
    const ScreenStageCase& c = GetParam();
    // A fatal failure inside this helper leaves only the helper, and the test carries on. The null
    // check below keeps it from using a screen that isn't there.
    advanceTo(c.state);
    CleanFace* f = screen();
    ASSERT_NE(f, nullptr);
    bool rubbing = isRubbing(c.state);

    EXPECT_EQ(f->touchActive, rubbing);
    ASSERT_NE(f->barNode.box, nullptr);
    EXPECT_EQ(f->barNode.box->isVisible(), rubbing) << "the bar shows exactly in the rubbing stages";
    if (rubbing) {
        EXPECT_EQ(f->barNode.loadingBar->percent(), 0.0f) << "and starts each at 0";
    }

    // offeredIn gives an empty string for the rubbing stages and the end, so the hint hand has to
    // be hidden in all of those.
    std::string offered = offeredIn(c.state);
    EXPECT_EQ(f->hand->isVisible(), !offered.empty());
    if (!offered.empty()) {
        engine::ui::Button* b = toolButton(offered);
        EXPECT_EQ(f->button, b);
        EXPECT_EQ(f->hand->position(), Vec2(b->positionX(), b->positionY() + 50)) << "hint above the button";
    }

    // All three tools are checked in every stage. In the paint stage "wash" must be visible while
    // "ca" and "ys" are hidden; an empty name in the row means all three are hidden.
    for (const char* tool : {"ca", "wash", "ys"})
        EXPECT_EQ(node(tool)->isVisible(), std::string(tool) == c.tool) << tool;
    EXPECT_EQ(f->show->isVisible(), c.showFrom >= 0);
    // The frame range is compared only while the overlay is shown; a hidden overlay may keep any
    // range.
    if (c.showFrom >= 0) {
        EXPECT_EQ(f->showTimeline->startFrame(), c.showFrom);
        // The end follows from the start: a range from 0 ends at 40, and the stains' range from 50
        // ends at 80.
        EXPECT_EQ(f->showTimeline->endFrame(), c.showFrom == 0 ? 40 : 80);
        EXPECT_TRUE(f->showTimeline->isLooping());
    }

    // Comparing whole sets catches a loop left over from the stage before as well as a missing
    // one. The set holds file names, so the same file sounding twice would count once.
    std::set<std::string> loops;
    if (*c.loop) loops.insert(c.loop);
    EXPECT_EQ(loopsSounding(), loops);
    EXPECT_EQ(activityDone(1), c.state == CLEAN_DONE) << "\"isOK_1\" is written on entering the end, never before";
    EXPECT_EQ(driver().screenName(), "CleanFace");
}

// One walk with three stops. advanceTo can only go forward and fails when asked for an earlier
// stage, so the checks have to stay in stage order.
TEST_F(CleanFaceTest, UsedButtonsStayAsTheirStageLeftThem) {
    advanceTo(CLEAN_RUB_2);
    EXPECT_TRUE(toolButton("xl")->isVisible()) << "the cleanser stays, inert";
    EXPECT_FALSE(toolButton("xl")->isTouchable());
    EXPECT_FALSE(toolButton("pt")->isVisible()) << "the water goes after each use";
    advanceTo(CLEAN_WAIT_4);
    // Normal and pressed picture are the same here, so a press on the used brush changes nothing
    // to see.
    EXPECT_EQ(toolButton("sy")->normalImage(), "image/cleanface/s2.png");
    EXPECT_EQ(toolButton("sy")->pressedImage(), "image/cleanface/s2.png");
    EXPECT_FALSE(toolButton("sy")->isTouchable());
    EXPECT_TRUE(toolButton("pt")->isVisible()) << "the water comes back for the rinse";
    EXPECT_TRUE(toolButton("pt")->isTouchable());
    advanceTo(CLEAN_RUB_4);
    EXPECT_FALSE(toolButton("pt")->isVisible());
}

TEST_F(CleanFaceTest, MouthChangesForTheBrushingAndLosesFoamAndStains) {
    // This pointer is kept for the whole walk and compared again at the end, which shows that the
    // mouth changes its picture on the same node and is not replaced.
    auto* mouth = dynamic_cast<engine::Sprite*>(node("zui0"));
    EXPECT_EQ(mouth->imageName(), "image/cleanface/mouth.png");
    EXPECT_FALSE(node("zui1")->isVisible());
    EXPECT_FALSE(node("zui2")->isVisible());
    advanceTo(CLEAN_RUB_3);
    EXPECT_EQ(mouth->imageName(), "image/cleanface/y2.png");
    EXPECT_TRUE(node("zui1")->isVisible());
    EXPECT_TRUE(node("zui2")->isVisible());
    advanceTo(CLEAN_WAIT_4);
    // The node must be gone from the tree, and the screen's own pointer must be cleared with it,
    // or it would refer to a removed node.
    EXPECT_EQ(node("zui2"), nullptr);
    EXPECT_EQ(screen()->zui[2], nullptr) << "the screen forgets the stains too";
    // The foam has to outlast the brushing, because it is what the last rubbing stage rubs away.
    EXPECT_NE(node("zui1"), nullptr);
    advanceTo(CLEAN_DONE);
    EXPECT_EQ(node("zui1"), nullptr);
    EXPECT_EQ(screen()->zui[1], nullptr);
    EXPECT_EQ(screen()->zui[0], mouth);
}

// ---------------------------------------------------------------- buttons

struct SilentButtonCase {
    const char* name;
    // The stage in which the button is pressed, and also the stage expected after the press.
    CleanState state;
    const char* button;
};

class FaceSilentButtons : public CleanFaceTest, public ::testing::WithParamInterface<SilentButtonCase> {};

// The rows cover buttons whose turn has not come and buttons already used, the used cleanser both
// in a waiting and in a rubbing stage.
INSTANTIATE_TEST_SUITE_P(Cases, FaceSilentButtons,
                         ::testing::Values(SilentButtonCase{"water_before_its_turn", CLEAN_WAIT_1, "pt"},
                                           SilentButtonCase{"brush_before_its_turn", CLEAN_WAIT_1, "sy"},
                                           SilentButtonCase{"used_cleanser", CLEAN_WAIT_2, "xl"},
                                           SilentButtonCase{"brush_while_water_is_offered", CLEAN_WAIT_2, "sy"},
                                           SilentButtonCase{"used_cleanser_while_rubbing", CLEAN_RUB_1, "xl"},
                                           SilentButtonCase{"used_brush", CLEAN_WAIT_4, "sy"}),
                         NamedCase());

TEST_P(FaceSilentButtons, PressDoesNothingNotEvenTheSound) {
    advanceTo(GetParam().state);
    // Reading the list empties it. This drops the sounds of the walk, so the next reading holds
    // only what the tap caused.
    soundsPlayed();
    tapNode(GetParam().button);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{});
    EXPECT_EQ(state(), GetParam().state);
}

// Press and release are sent apart here, unlike in tapNode, so that the effect of each can be seen
// on its own.
TEST_F(CleanFaceTest, OfferedButtonSoundsOnPressAndActsOnRelease) {
    engine::Vec2 xl = centreOf(node("xl"));
    driver().press(xl);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/btn.mp3"});
    EXPECT_EQ(state(), CLEAN_WAIT_1);
    driver().release();
    EXPECT_EQ(state(), CLEAN_RUB_1);
    // The press sound was taken by the reading above, so only the loop started by the new stage is
    // left.
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/pp.mp3"});
}

TEST_F(CleanFaceTest, PressEndingOutsideTheButtonDoesNotAdvance) {
    driver().press(centreOf(node("xl")));
    // The finger slides off the button before it lifts, which must cancel the press and leave the
    // hint in place.
    driver().move({568, 320});
    driver().release();
    EXPECT_EQ(state(), CLEAN_WAIT_1);
    EXPECT_TRUE(screen()->hand->isVisible());
    tapNode("xl");
    EXPECT_EQ(state(), CLEAN_RUB_1) << "the button still works afterwards";
}

// ---------------------------------------------------------------- rubbing

TEST_F(CleanFaceTest, TouchesWhileWaitingDoNothingToTheFace) {
    // In a rubbing stage 20 hits would take 120 off the opacity, so an unchanged 255 shows that
    // none of them counted.
    rub("face/y0", 20);
    EXPECT_EQ(node("face/y0")->opacity(), 255);
    // The rubbing layer does not exist yet in the first waiting stage; code that reads it has to
    // come after the cleanser's button.
    EXPECT_EQ(screen()->faceLayer, nullptr);
    EXPECT_EQ(state(), CLEAN_WAIT_1);
}

TEST_F(CleanFaceTest, BarShowsTheShareAfterEveryMovementAlsoAMiss) {
    advanceTo(CLEAN_RUB_1);
    engine::ui::LoadingBar* bar = screen()->barNode.loadingBar;
    engine::Vec2 spot = centreOf(node("face/y0"));
    driver().press(spot);
    driver().move(spot);
    // The press itself is no hit, only the movements are. Two of them bring the count from 255 to
    // 253, and the bar to about 0.78 percent.
    driver().move(spot);
    EXPECT_FLOAT_EQ(bar->percent(), (1.0f - 253.0f / 255.0f) * 100);
    // This point lies off the face, so the movement is a miss: the bar must keep its value.
    driver().move({40, 40});
    EXPECT_FLOAT_EQ(bar->percent(), (1.0f - 253.0f / 255.0f) * 100);
    EXPECT_EQ(node("ca")->position(), Vec2(40, 40)) << "the tool follows the finger off the face too";
    driver().release();
}

TEST_F(CleanFaceTest, RubbingOnAfterTheBarIsFullDoesNothingUntilANewTouch) {
    advanceTo(CLEAN_RUB_1);
    // A spot needs 43 hits to go, since 42 hits of 6 take off 252 and leave 3 of its 255.
    for (int i = 0; i < 5; ++i) rub("face/y" + std::to_string(i), 43);
    // 215 hits so far; the last spot finishes the stage at its 40th hit.
    engine::Node* last = node("face/y5");
    engine::Vec2 where = centreOf(last);
    driver().press(where);
    for (int n = 0; n < 40; ++n) driver().move(where);
    EXPECT_EQ(state(), CLEAN_WAIT_2);
    // The count ends the stage, not the opacity: the last spot stays in the tree at 15.
    EXPECT_EQ(last->opacity(), 255 - 40 * 6);
    engine::Vec2 paint = centreOf(node("face/x0"));
    // The movements alternate between the first paint spot and the leftover mud spot, so neither
    // the old stage nor the next one may react to the finger still down.
    for (int n = 0; n < 10; ++n) driver().move(n % 2 ? where : paint);
    EXPECT_EQ(last->opacity(), 255 - 40 * 6);
    EXPECT_EQ(node("face/x0")->opacity(), 255);
    EXPECT_FALSE(screen()->barNode.box->isVisible());
    driver().release();
    EXPECT_EQ(state(), CLEAN_WAIT_2) << "the next stage waits for its button";
}

// A touch that began before a rubbing stage is not the rubbing touch, and
// neither is one that began in an earlier stage and is still down.
TEST_F(CleanFaceTest, OnlyATouchBegunInTheStageRubs) {
    // Touches with ids of their own are sent through the dispatcher, so they can stay down while
    // tapNode presses a button with another touch.
    auto& events = engine::EventDispatcher::instance();
    engine::Vec2 mud = centreOf(node("face/y0"));
    events.dispatchTouchBegan(7, mud);
    tapNode("xl");
    ASSERT_EQ(state(), CLEAN_RUB_1);
    events.dispatchTouchMoved(7, mud);
    driver().frames(1);
    EXPECT_EQ(screen()->faceLayer->leftCount, 255) << "began while waiting: no rubbing";
    events.dispatchTouchEnded(7, mud);

    // Finish the mud with one touch that stays down, then open the rinse with another.
    events.dispatchTouchBegan(8, mud);
    // Both loops watch the stage, because it ends in the middle of the sixth spot: five spots take
    // 215 hits and the last one 40.
    for (int i = 0; i < 6 && state() == CLEAN_RUB_1; ++i) {
        engine::Vec2 spot = centreOf(node("face/y" + std::to_string(i)));
        for (int n = 0; n < 43 && state() == CLEAN_RUB_1; ++n) events.dispatchTouchMoved(8, spot);
    }
    ASSERT_EQ(state(), CLEAN_WAIT_2);
    // Touch 8 is still down while this button opens the next stage.
    tapNode("pt");
    ASSERT_EQ(state(), CLEAN_RUB_2);
    events.dispatchTouchMoved(8, centreOf(node("face/x0")));
    driver().frames(1);
    EXPECT_EQ(node("face/x0")->opacity(), 255) << "began in the mud stage: does not rinse";
    EXPECT_EQ(screen()->faceLayer->leftCount, 255);
    events.dispatchTouchEnded(8, mud);
    rub("face/x0", 2);
    EXPECT_EQ(screen()->faceLayer->leftCount, 253) << "a new touch rinses";
}

// ---------------------------------------------------------------- the end and home

TEST_F(CleanFaceTest, LastHitDoneThenSelectionOneSecondLaterWithBreakfastUnlocked) {
    advanceTo(CLEAN_RUB_4);
    // The foam takes 200 hits, and the count carries over from one touch to the next: 199 here
    // leave the stage open and one more in a new touch ends it.
    rub("zui1", 199);
    EXPECT_FALSE(activityDone(1));
    rub("zui1", 1);
    EXPECT_EQ(state(), CLEAN_DONE);
    EXPECT_TRUE(activityDone(1));
    // The delay is one second, or 60 frames. After 58 the screen must still be there, and after 60
    // the selection must have replaced it.
    driver().frames(58);
    EXPECT_EQ(driver().screenName(), "CleanFace");
    driver().frames(2);
    ASSERT_EQ(driver().screenName(), "Select");
    EXPECT_EQ(driver().findVisible("2/s"), nullptr) << "breakfast unlocked";
    EXPECT_EQ(dynamic_cast<engine::ui::Button*>(node("1"))->normalImage(), "image/select/02_01.png");
    EXPECT_TRUE(loopsSounding().empty());
}

struct HomeStageCase {
    const char* name;
    CleanState state;
};

// Runs the home button once in each of the nine stages, so that waiting, rubbing and the finished
// screen are all left this way.
class FaceHome : public CleanFaceTest, public ::testing::WithParamInterface<HomeStageCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, FaceHome,
                         ::testing::Values(HomeStageCase{"0", CLEAN_WAIT_1}, HomeStageCase{"1", CLEAN_RUB_1},
                                           HomeStageCase{"2", CLEAN_WAIT_2}, HomeStageCase{"3", CLEAN_RUB_2},
                                           HomeStageCase{"4", CLEAN_WAIT_3}, HomeStageCase{"5", CLEAN_RUB_3},
                                           HomeStageCase{"6", CLEAN_WAIT_4}, HomeStageCase{"7", CLEAN_RUB_4},
                                           HomeStageCase{"8", CLEAN_DONE}),
                         NamedCase());

TEST_P(FaceHome, HomeReturnsToTheMenuWithNoLoopAndTheKeyAsItWas) {
    advanceTo(GetParam().state);
    tapNode("home");
    // The change of screen needs a frame to take effect.
    driver().frames(1);
    EXPECT_EQ(driver().screenName(), "HelloWorld");
    // Leaving through the home button must raise this count exactly once, whatever the stage.
    EXPECT_EQ(interstitials_, 1);
    EXPECT_TRUE(loopsSounding().empty());
    // Going home must not write the completion key itself; it is set only in the row that had
    // already reached the end.
    EXPECT_EQ(activityDone(1), GetParam().state == CLEAN_DONE);
    // This is longer than the one second delay at the end, so in the last row a return still
    // pending would show up within it.
    driver().wait(1.5);
    EXPECT_EQ(driver().screenName(), "HelloWorld") << "a pending return to the selection is dropped";
}

TEST_F(CleanFaceTest, LeavingAnyOtherWayStopsTheLoopToo) {
    advanceTo(CLEAN_RUB_2);
    // Makes sure the loop is really sounding first, as the empty set below would otherwise prove
    // nothing.
    ASSERT_EQ(loopsSounding(), std::set<std::string>{"sound/pt.mp3"});
    // The scene is replaced without the home button, so stopping the loop can't depend on that
    // button's handler.
    driver().startAt(HelloWorld::createScene());
    EXPECT_TRUE(loopsSounding().empty());
}

TEST_F(CleanFaceTest, MissingChildrenAreLoggedAndTheScreenStillOpens) {
    auto folder = dataDir_ / "override";
    std::filesystem::create_directories(folder);
    // The scene has only a face without spots and the water button; the cleanser, the hand, the
    // bar and the mouth are among the nodes left out.
    std::ofstream(folder / "CleanScene.csb") << R"({"format": "zevrali-scene", "version": 1, "root":
        {"type": "layer", "name": "CleanScene", "children": [
            {"type": "sprite", "name": "face", "anchor": [0, 0], "position": [318, 10], "size": [500, 540]},
            {"type": "button", "name": "pt", "position": [1038, 325], "normal": "image/cleanface/pt.png"}]}})";
    // The screen the fixture opened reads the next screens' files ahead on a
    // worker, through the search paths this changes.
    engine::testing::Driver::finishBackgroundWork();
    // The folder has to win over the real scene file of the same name, or the complete scene would
    // open and nothing would be missing.
    engine::Files::instance().addSearchPath(folder.string(), true);
    // Capturing starts before the screen opens, because the messages come while it binds its
    // nodes.
    engine::testing::LogCapture log;
    driver().startAt(CleanFace::createScene());
    // state() also gives CLEAN_WAIT_1 when no washing screen is running, so the name is checked
    // first to give the last check its meaning.
    ASSERT_EQ(driver().screenName(), "CleanFace");
    for (const char* name : {"\"xl\"", "\"shou\"", "\"bar\"", "\"zui0\""})
        EXPECT_EQ(log.count(std::string("CleanScene.csb: ") + name + ": no such node"), 1) << name;
    EXPECT_EQ(log.count("not in the screen's list"), 0);
    // A touch on the open screen and a press on a button must both get by without the missing
    // nodes.
    driver().tap({568, 320});
    tapNode("pt");
    EXPECT_EQ(state(), CLEAN_WAIT_1) << "water is not on offer";
}
