/*
 * Plays the room through its buttons and checks the counter, the sounds, the look of tidied items,
 * the hint overlays, completion and leaving by "home". The counter starts at 15, one for each of
 * the fourteen item buttons and one for the full bag, and at 0 the room stores isOK_0 and a second
 * later gives way to the selection. Tests begin with launchToRoom(), which also empties the sound
 * record; keys that must exist beforehand are written to the store before it. node() finds hidden
 * nodes too, while findVisible() does not, and several checks rest on that difference.
 */
#include "case_names.h"
#include "room_fixture.h"

#include <algorithm>
#include <functional>

#include "engine/scenefile.h"

using engine::ui::Button;

// A hidden node has to exist and yet not be found as visible, so "next" and the partners are
// looked up both ways. The bag layer is different: there is none until "bao" is tapped.
TEST_F(RoomTest, RoomStartsAtFifteenWithNextHiddenAndPartnersPutAway) {
    launchToRoom();
    EXPECT_EQ(label(), "15");
    EXPECT_NE(node("next"), nullptr);
    EXPECT_EQ(driver().findVisible("next"), nullptr);
    for (const char* partner : {"xs0", "xs1", "xs2"}) {
        EXPECT_NE(node(partner), nullptr) << partner;
        EXPECT_EQ(driver().findVisible(partner), nullptr) << partner;
    }
    for (const std::string& name : itemNames()) EXPECT_NE(driver().findVisible(name), nullptr) << name;
    EXPECT_EQ(bag(), nullptr);
}

// What a tap does to the button. Removed takes it away; Tidied keeps it, untouchable, with its
// "-1" picture; Swapped takes it away and shows a partner that was hidden; Repainted takes it away
// and gives the partner another image.
enum class ItemKind { Removed, Tidied, Swapped, Repainted };

using test_support::PrintTo;

struct ItemCase {
    // Serves both as the node to tap and, through NamedCase, as the name of the test case.
    const char* name;
    ItemKind kind;
    const char* partner;  // the node that changes with it
};

class RoomItems : public RoomTest, public ::testing::WithParamInterface<ItemCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, RoomItems,
                         ::testing::Values(ItemCase{"m0", ItemKind::Removed, ""}, ItemCase{"m5", ItemKind::Removed, ""},
                                           ItemCase{"0", ItemKind::Tidied, ""}, ItemCase{"3", ItemKind::Tidied, ""},
                                           ItemCase{"x0", ItemKind::Swapped, "xs0"},
                                           ItemCase{"x2", ItemKind::Swapped, "xs2"},
                                           ItemCase{"t0", ItemKind::Repainted, "ts0"}),
                         NamedCase());

// Each kind of item changes the room its own way, counts once, and sounds
// only when the tap ends.
TEST_P(RoomItems, EachItemCountsOnceWithItsOwnChange) {
    const ItemCase& c = GetParam();
    launchToRoom();
    engine::Node* target = driver().findVisible(c.name);
    ASSERT_NE(target, nullptr);
    engine::Vec2 where = centreOf(target);
    // Copied before the tap, because most kinds of item remove the node and the effect's place is
    // compared with it afterwards.
    engine::Vec2 position = target->position();

    driver().press(where);
    EXPECT_TRUE(soundsPlayed().empty()) << "an item is silent until the tap ends";
    driver().release();
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/click.mp3"});
    EXPECT_EQ(label(), "14");

    engine::Node* effect = node("tx");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->position(), position);
    engine::Timeline* timeline = engine::testing::timelineOf(effect);
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->isPlaying());
    // The effect plays through once, up to frame 145, and does not start over.
    EXPECT_FALSE(timeline->isLooping());
    EXPECT_EQ(timeline->endFrame(), 145);

    switch (c.kind) {
        case ItemKind::Removed:
            EXPECT_EQ(node(c.name), nullptr);
            break;
        case ItemKind::Tidied: {
            Button* b = buttonNode(c.name);
            ASSERT_NE(b, nullptr);
            std::string tidy = "image/room/" + std::string(c.name) + "-1.png";
            EXPECT_FALSE(b->isTouchable());
            EXPECT_EQ(b->normalImage(), tidy);
            // Both images change, so the button looks tidy whichever of its two states is drawn.
            EXPECT_EQ(b->pressedImage(), tidy);
            break;
        }
        case ItemKind::Swapped:
            EXPECT_EQ(node(c.name), nullptr);
            EXPECT_NE(driver().findVisible(c.partner), nullptr);
            break;
        case ItemKind::Repainted:
            EXPECT_EQ(node(c.name), nullptr);
            EXPECT_EQ(dynamic_cast<engine::Sprite*>(node(c.partner))->imageName(), "image/room/4-1.png");
            break;
    }

    // The place is tapped, not the node, which may be gone. Neither the button that stays nor a
    // partner shown in its stead may count or sound again.
    driver().tap(where);
    driver().tap(where);
    EXPECT_EQ(label(), "14") << "a second tap on the same place counts nothing";
    EXPECT_TRUE(soundsPlayed().empty());
}

// The star burst of a tap (145 frames at 100 a second) stays on screen at
// every item, those lying by the screen's edges too.
TEST_F(RoomTest, TheTapBurstStaysInsideTheScreenAtEveryItem) {
    launchToRoom();
    for (const std::string& item : itemNames()) {
        SCOPED_TRACE(item);
        tapNode(item);
        // The burst lasts 145 / 100 = 1.45 s, which is 87 frames at 60 a second. Looking every 6
        // frames up to 90 gives 15 samples that span all of it.
        for (int frame = 0; frame < 90; frame += 6) {
            for (const auto& part : room()->effectNode->children())
                if (part->isVisible() && part->opacity() > 0) expectInsideTheScreen(part.get(), part->name());
            driver().frames(6);
        }
    }
}

// Fourteen items bring the counter from 15 to 1 and the bag holds the last point. The three
// seconds waited are well beyond the one-second delay of a completed room, so a wrongly started
// change of screen would show.
TEST_F(RoomTest, WithoutTheBagTheCountStopsAtOne) {
    launchToRoom();
    int expected = 15;
    for (const std::string& name : itemNames()) {
        tapNode(name);
        EXPECT_EQ(label(), std::to_string(--expected)) << name;
    }
    EXPECT_EQ(label(), "1");
    driver().wait(3.0);
    EXPECT_EQ(driver().screenName(), "SoftRoom");
    EXPECT_FALSE(store().getBool("isOK_0", false));
    EXPECT_EQ(driver().findVisible("next"), nullptr);
}

TEST_F(RoomTest, HintOverlaysOpenAndCloseOneByOne) {
    launchToRoom();
    // The scene may hold "back" nodes of its own, so overlays are counted as the difference from
    // this number.
    size_t before = driver().findAll("back").size();
    std::vector<engine::Node*> overlays;
    for (int i = 0; i < 3; ++i) {
        tapNode("hit");
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/btn.mp3"});
        std::vector<engine::Node*> backs = driver().findAll("back");
        ASSERT_EQ(backs.size(), before + i + 1);
        // The newest overlay is drawn on top.
        overlays.push_back(backs.front()->parent());
        EXPECT_EQ(overlays.back()->parent(), room());
    }
    for (int open = 3; open > 0; --open) {
        engine::Node* top = overlays[open - 1];
        driver().tap(centreOf(top->childNamed("back")));
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/btn.mp3"});
        EXPECT_EQ(driver().findAll("back").size(), before + open - 1);
        // Only overlays still open are looked at. The pointer of the one just closed is left
        // alone, as its node may no longer exist.
        for (int i = 0; i < open - 1; ++i) EXPECT_EQ(overlays[i]->parent(), room()) << "overlay " << i;
    }
    EXPECT_EQ(label(), "15");
}

TEST_F(RoomTest, BagButtonIsSilentAndOpensOneLayerOverTheRoom) {
    launchToRoom();
    tapNode("bao");
    EXPECT_TRUE(soundsPlayed().empty());
    ASSERT_NE(bag(), nullptr);
    EXPECT_EQ(bag()->parent(), room());
    EXPECT_TRUE(bag()->isVisible());
    EXPECT_EQ(label(), "15");
    // Everything of the room was added before the bag, so the bag is drawn over it.
    std::vector<engine::Node*> order = engine::drawOrder(driver().runningScene(), true);
    // Gives a node's index in drawing order; a higher index is drawn later and so lies on top.
    auto at = [&](engine::Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_GT(at(picture(0)), at(node("bao")));
}

struct LastThingCase {
    const char* name;
    bool bagLast;
};

class RoomCompletion : public RoomTest, public ::testing::WithParamInterface<LastThingCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, RoomCompletion,
                         ::testing::Values(LastThingCase{"an item is the last thing", false},
                                           LastThingCase{"the bag is the last thing", true}),
                         NamedCase());

TEST_P(RoomCompletion, CompletionStoresTheKeyAndOneSecondLaterTheSelectionShowsIt) {
    const LastThingCase& c = GetParam();
    launchToRoom();
    std::vector<std::string> items = itemNames();
    std::string last = items.back();
    // Holds back "t0" so that it can finish the room: 13 items and the bag leave 1, and the tap on
    // it gives 0. In the other case all 14 items leave 1 and the bag takes the last point.
    if (!c.bagLast) items.pop_back();
    tapItems(items);
    tapNode("bao");
    // The release inside packItem() runs a frame, and that is the frame on which the full bag
    // counts, so the label can be read straight away.
    for (int n = 0; n < 10; ++n) packItem(n);
    if (!c.bagLast) {
        EXPECT_EQ(label(), "1");
        tapNode("return");
        tapNode(last);
    }
    EXPECT_EQ(label(), "0");
    EXPECT_TRUE(store().getBool("isOK_0", false));

    // 58 of the 60 frames in a second pass here and the room must still be shown. The 3 frames
    // that follow go just past the second, which leaves a frame or two of play for rounding.
    driver().wait(1.0 - 2.0 / 60);
    EXPECT_EQ(driver().screenName(), "SoftRoom") << "the room stays for one second";
    driver().frames(3);
    ASSERT_EQ(driver().screenName(), "Select");
    Button* done = buttonNode("0");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->normalImage(), "image/select/01_01.png");
    EXPECT_TRUE(buttonNode("1")->isTouchable());
    // Finishing the first activity opens only the next one: "1" can be touched and has lost its
    // "s" node, while "2" still shows its own.
    EXPECT_EQ(driver().findVisible("1/s"), nullptr);
    EXPECT_NE(driver().findVisible("2/s"), nullptr);
}

struct RoomStateCase {
    const char* name;
    // Brings a freshly opened room into the state under test and must stay in the room, which the
    // test asserts before it presses "home".
    std::function<void(RoomTest&)> reach;
    bool done;
};

class RoomHome : public RoomTest, public ::testing::WithParamInterface<RoomStateCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, RoomHome,
    ::testing::Values(RoomStateCase{"fresh room", [](RoomTest&) {}, false},
                      RoomStateCase{"some items tidied", [](RoomTest& t) { t.tapItems({"m0", "1", "x1"}); }, false},
                      RoomStateCase{"hint open", [](RoomTest& t) { t.tapNode("hit"); }, false},
                      RoomStateCase{"bag hidden while its check runs",
                                    [](RoomTest& t) {
                                        t.tapNode("bao");
                                        t.packItem(0);
                                        t.tapNode("return");
                                    },
                                    false},
                      RoomStateCase{"bag hidden while a dragged item glides home",
                                    [](RoomTest& t) {
                                        t.tapNode("bao");
                                        t.driver().press(RoomTest::centreOf(t.picture(2)));
                                        // Far from the item's slot, so letting go starts the
                                        // half-second glide, and "return" hides the bag while it
                                        // is still running.
                                        t.driver().move({5, 5});
                                        t.driver().release();
                                        t.tapNode("return");
                                    },
                                    false},
                      RoomStateCase{"bag packed and hidden",
                                    [](RoomTest& t) {
                                        t.tapNode("bao");
                                        for (int n = 0; n < 10; ++n) t.packItem(n);
                                        t.driver().frames(1);
                                        t.tapNode("return");
                                    },
                                    false},
                      RoomStateCase{"completed, waiting for the selection",
                                    [](RoomTest& t) {
                                        t.tapNode("bao");
                                        for (int n = 0; n < 10; ++n) t.packItem(n);
                                        t.tapNode("return");
                                        t.tapItems(RoomTest::itemNames());
                                        // Half of the one-second delay: isOK_0 is stored, but the
                                        // change to the selection is still pending when "home" is
                                        // pressed.
                                        t.driver().wait(0.5);
                                    },
                                    true}),
    NamedCase());

// Home leaves from every state of the room for the menu; what is done stays done.
TEST_P(RoomHome, HomeFromAnyStateReturnsToTheMenuAndLosesNothing) {
    const RoomStateCase& c = GetParam();
    // A key the room has no part in, written before the launch and expected unchanged at the end.
    store().setInt("imageNum", 3);
    launchToRoom();
    c.reach(*this);
    ASSERT_EQ(driver().screenName(), "SoftRoom");
    soundsPlayed();
    tapNode("home");
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/btn.mp3"});
    EXPECT_EQ(interstitials_, 1);
    // The screen changes on the frame after the tap, so the name is read only then.
    driver().frames(1);
    EXPECT_EQ(driver().screenName(), "HelloWorld");
    // Long after: no timer of the room fires on the menu.
    driver().wait(2.0);
    EXPECT_EQ(driver().screenName(), "HelloWorld");
    EXPECT_EQ(store().getBool("isOK_0", false), c.done);
    EXPECT_EQ(store().getInt("imageNum", 0), 3);
    // The menu and the back key work again.
    driver().keyBack();
    EXPECT_NE(driver().findVisible("exit"), nullptr);
    driver().keyBack();
    tapNode("play");
    EXPECT_EQ(driver().screenName(), "Select");
}

// The stored key does not shorten a new visit, which starts at 15 again, and leaving with only two
// items tidied must not reset it.
TEST_F(RoomTest, AnActivityDoneBeforeStaysDoneAfterAnotherVisit) {
    store().setBool("isOK_0", true);
    launchToRoom();
    EXPECT_EQ(label(), "15");
    tapItems({"m0", "m1"});
    tapNode("home");
    driver().frames(1);
    EXPECT_TRUE(store().getBool("isOK_0", false));
}
