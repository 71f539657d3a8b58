/*
 * Drives the packing bag with simulated touches and checks its pictures, slots, sounds and the
 * room's counter. Nearly every test starts with openBag() and then drags items by world points,
 * while slots and pictures hold points of the packing tree, so worldOf() and fromWorld() convert
 * between the two. A press or release of the driver runs a frame, but touches sent straight to the
 * dispatcher run none, which lets tests use further fingers and look between two frames.
 * soundsPlayed() returns only what started since its last call, so a bare call discards earlier
 * sounds before the step under test.
 */
#include <algorithm>
#include <functional>

#include "case_names.h"
#include "engine/event.h"
#include "room_fixture.h"

using engine::Rect;
using engine::Vec2;

namespace {

// Touches of a second finger, sent straight to the dispatcher between frames.
const int kSecondFinger = 900;

bool contains(const Rect& box, Vec2 p) { return box.containsPoint(p); }

}  // namespace

class BagTest : public RoomTest {
public:
    // Goes to the room and taps "bao", then empties the sound record so that a test starts from
    // silence. It returns void because a failed ASSERT leaves the function with a plain return;
    // that ends only this helper, not the test that called it.
    void openBag() {
        launchToRoom();
        tapNode("bao");
        ASSERT_NE(bag(), nullptr);
        ASSERT_NE(bagTree(), nullptr);
        soundsPlayed();
    }

    // Presses on item n's picture; the finger stays down.
    void pickUp(int n) { driver().press(centreOf(picture(n))); }
};

TEST_F(BagTest, OpensWithTenItemsAwayFromTheirSlots) {
    openBag();
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        ASSERT_NE(picture(n), nullptr);
        ASSERT_NE(slot(n), nullptr);
        EXPECT_FALSE(isPacked(n));
        // An item already overlapping its own drop zone would be packed by letting it go where it
        // lies, so the drag tests need this gap at the start.
        EXPECT_FALSE(dropZone(n).intersectsRect(picture(n)->boundingBox())) << "item starts packed";
    }
    EXPECT_FALSE(bag()->allPacked);
}

TEST_F(BagTest, PickedUpPictureJumpsUnderTheFingerAndFollowsIt) {
    openBag();
    Rect box = picture(4)->boundingBox();
    // Two points in from the box's corner, well away from its centre: a picture that kept its
    // distance to the finger would fail the position check below, one that jumps under the finger
    // passes.
    Vec2 grip = worldOf({box.minX() + 2, box.minY() + 2});
    driver().press(grip);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/click.mp3"});
    EXPECT_EQ(imageOf(picture(4)), bagImage(1, 4, 1));
    EXPECT_EQ(picture(4)->position(), bagTree()->fromWorld(grip));
    driver().move({600, 50});
    EXPECT_EQ(picture(4)->position(), bagTree()->fromWorld({600, 50}));
    driver().release();
}

TEST_F(BagTest, TouchOnNoItemIsNotClaimedAndDoesNothing) {
    openBag();
    // Some place of the bag away from every item picture and from "return".
    std::vector<Rect> taken;
    for (int n = 0; n < 10; ++n) taken.push_back(picture(n)->boundingBox());
    taken.push_back(bagNode("return")->boundingBox());
    Vec2 empty;
    bool found = false;
    // Tries the points of a 40-point grid, starting at (20, 20), and keeps the first that lies in
    // none of the eleven boxes. Both loops test found, so the search stops there and empty keeps
    // that point.
    for (float x = 20; x < 1136 && !found; x += 40)
        for (float y = 20; y < 640 && !found; y += 40) {
            found = std::none_of(taken.begin(), taken.end(), [&](const Rect& r) { return contains(r, {x, y}); });
            if (found) empty = {x, y};
        }
    ASSERT_TRUE(found);
    driver().press(worldOf(empty));
    // Ends the drag on slot 0, where a wrongly claimed item 0 would be packed and show up in the
    // checks below.
    driver().move(worldOf(slot(0)->position()));
    driver().release();
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_FALSE(isPacked(0));
    EXPECT_EQ(label(), "15");
}

using Place = std::function<Vec2(BagTest& t, int n, const Rect& box, Vec2 position)>;

using test_support::PrintTo;

struct DropCase {
    const char* name;
    int item;
    // Gets the item's number and the box and position of its picture once picked up, and returns
    // where the picture's position should go, in coordinates of the packing tree.
    Place place;
    bool packs;
};

// Moves the picture by the offset that puts its box's edge or centre where wanted.
Vec2 shift(Vec2 position, float dx, float dy) { return Vec2(position.x + dx, position.y + dy); }

class DropZone : public BagTest, public ::testing::WithParamInterface<DropCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, DropZone, ::testing::Values(
        DropCase{"on the centre of its slot", 3, [](BagTest& t, int n, const Rect&, Vec2) { return t.slot(n)->position(); },
         true},
        DropCase{"box touching the top edge of the zone", 5,
         [](BagTest& t, int n, const Rect& box, Vec2 p) {
             Rect zone = t.dropZone(n);
             // Adds to the position the distance between the two edges. With the zone's top at 300
             // and the box's lower edge at 120, the picture rises by 180 and the edges meet
             // exactly.
             return shift(p, zone.midX() - box.midX(), zone.maxY() - box.minY());
         },
         true},
        DropCase{"box touching the left edge of the zone", 6,
         [](BagTest& t, int n, const Rect& box, Vec2 p) {
             Rect zone = t.dropZone(n);
             return shift(p, zone.minX() - box.maxX(), zone.midY() - box.midY());
         },
         true},
        DropCase{"box just above the zone", 1,
         [](BagTest& t, int n, const Rect& box, Vec2 p) {
             Rect zone = t.dropZone(n);
             // One point higher than the touching case, which is enough to leave a gap, because
             // rectangles that merely share an edge still count as overlapping.
             return shift(p, zone.midX() - box.midX(), zone.maxY() + 1 - box.minY());
         },
         false},
        DropCase{"box over the lower half of the slot only", 2,
         [](BagTest& t, int n, const Rect& box, Vec2 p) {
             Rect zone = t.dropZone(n);
             // The box's top ends one point below the zone's lower edge. That edge is the slot's
             // centre line, so the box covers part of the slot but none of its upper half.
             return shift(p, zone.midX() - box.midX(), zone.minY() - 1 - box.maxY());
         },
         false},
        DropCase{"on the zone of another item's slot", 7,
         [](BagTest& t, int n, const Rect& box, Vec2 p) {
             // Item 7 is dropped on the zone of slot 8. The remainder keeps the number within 0 to
             // 9, so item 9 would take slot 0.
             Rect other = t.dropZone((n + 1) % 10);
             return shift(p, other.midX() - box.midX(), other.midY() - box.midY());
         },
         false}),
                         NamedCase());

// Where the picture is let go decides: its box has to overlap the upper half
// of its own slot; touching that half's edge is enough.
TEST_P(DropZone, DropZoneRules) {
    const DropCase& c = GetParam();
    openBag();
    int n = c.item;
    Vec2 home = picture(n)->position();
    pickUp(n);
    // Measured after the press, since picking up changes the image and moves the picture under the
    // finger. A box taken before would give the wrong offset.
    Rect box = picture(n)->boundingBox();
    Vec2 target = c.place(*this, n, box, picture(n)->position());
    driver().move(worldOf(target));
    Rect dropped = picture(n)->boundingBox();
    // Checks the geometry before the release, so a changed scene layout is reported as a bad
    // placement and not as a broken packing rule.
    ASSERT_EQ(dropZone(n).intersectsRect(dropped), c.packs) << "the placement is not what the case says";
    // This text has to stay equal to the name in the case list, or the extra check that the box
    // really lies on the slot is skipped.
    if (std::string(c.name) == "box over the lower half of the slot only") {
        ASSERT_TRUE(slot(n)->boundingBox().intersectsRect(dropped));
    }
    // Drops the click of the pick-up, leaving only what the release causes.
    soundsPlayed();
    driver().release();
    if (c.packs) {
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/true.mp3"});
        EXPECT_TRUE(isPacked(n));
        EXPECT_EQ(picture(n), nullptr) << "the packed picture is gone";
    } else {
        EXPECT_TRUE(soundsPlayed().empty());
        EXPECT_FALSE(isPacked(n));
        ASSERT_NE(picture(n), nullptr);
        EXPECT_EQ(imageOf(picture(n)), bagImage(1, n, 0));
        driver().wait(0.5);
        EXPECT_EQ(picture(n)->position(), home);
    }
    // Exactly one slot may change, and only in a packing case. This also catches an item that
    // lands in another item's slot.
    for (int other = 0; other < 10; ++other) EXPECT_EQ(isPacked(other), c.packs && other == n) << other;
}

struct PinnedDrop {
    const char* name;
    Vec2 centre;
    bool packs;
};

class SlotThree : public BagTest, public ::testing::WithParamInterface<PinnedDrop> {};

// Slot 3 sits at (418, 245) and its picture is 130 x 104 (PackUpScene.csb,
// image/beibao/0/3-0.png): its drop zone is x 353 to 483, y 245 to 297.
// Item 3's picture has the same size, so its box's lower edge is 52 below
// its centre.
INSTANTIATE_TEST_SUITE_P(Cases, SlotThree,
                         ::testing::Values(PinnedDrop{"lower edge on the zone's top", {418, 349}, true},
                                           PinnedDrop{"lower edge one point above it", {418, 350}, false}),
                         NamedCase());

// Uses fixed numbers instead of dropZone(), so the fixture's own arithmetic is not what decides. A
// centre at y 349 puts the box's lower edge at 349 - 52 = 297, on the zone's top, and packs; 350
// gives 298 and misses.
TEST_P(SlotThree, DropZoneAsTheSceneFileGivesIt) {
    openBag();
    pickUp(3);
    driver().move(worldOf(GetParam().centre));
    ASSERT_EQ(picture(3)->position(), GetParam().centre);
    driver().release();
    EXPECT_EQ(isPacked(3), GetParam().packs);
}

// The glide home lasts 0.5 s from wherever the picture was let go, and the
// item cannot be picked up on the way.
struct LetGoCase {
    const char* name;
    Vec2 point;
};

class GlideHome : public BagTest, public ::testing::WithParamInterface<LetGoCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, GlideHome,
                         ::testing::Values(LetGoCase{"lower left", {20, 20}}, LetGoCase{"upper right", {1100, 600}}),
                         NamedCase());

TEST_P(GlideHome, GlideHomeTakesHalfASecondAndBlocksPickUp) {
    const Vec2 letGo = GetParam().point;
    openBag();
    Vec2 home = picture(8)->position();
    pickUp(8);
    driver().move(letGo);
    driver().release();  // one frame of the glide
    driver().frames(10);
    soundsPlayed();
    driver().press(centreOf(picture(8)));
    EXPECT_TRUE(soundsPlayed().empty()) << "picked up while gliding";
    EXPECT_EQ(imageOf(picture(8)), bagImage(1, 8, 0));
    driver().release();
    // Half a second is 30 frames. The first release took 1, the wait 10, the failed press and its
    // release 2, and one is kept for the last step, so 16 run here and the glide stands at frame
    // 29.
    driver().frames(30 - 1 - 10 - 2 - 1);
    EXPECT_NE(picture(8)->position(), home) << "home before 0.5 s";
    driver().frames(1);
    EXPECT_EQ(picture(8)->position(), home);
    pickUp(8);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/click.mp3"});
    EXPECT_EQ(imageOf(picture(8)), bagImage(1, 8, 1));
    driver().release();
}

TEST_F(BagTest, SecondFingerCannotPickUpAnotherItem) {
    openBag();
    Vec2 secondHome = picture(1)->position();
    std::string secondLook = imageOf(picture(1));
    pickUp(0);
    soundsPlayed();
    auto& dispatcher = engine::EventDispatcher::instance();
    // Sent to the dispatcher because the driver's own finger is still holding item 0. The drag
    // ends on slot 1, where item 1 would be packed had the bag accepted it.
    dispatcher.dispatchTouchBegan(kSecondFinger, centreOf(picture(1)));
    dispatcher.dispatchTouchMoved(kSecondFinger, worldOf(slot(1)->position()));
    dispatcher.dispatchTouchEnded(kSecondFinger, worldOf(slot(1)->position()));
    driver().frames(1);
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_EQ(picture(1)->position(), secondHome);
    EXPECT_EQ(imageOf(picture(1)), secondLook);
    EXPECT_FALSE(isPacked(1));
    // The first finger still drags its own item.
    driver().move(worldOf(slot(0)->position()));
    driver().release();
    EXPECT_TRUE(isPacked(0));
    // With the first finger lifted, item 1 can be picked up, so the refused touch left no lasting
    // block on it.
    packItem(1);
    EXPECT_TRUE(isPacked(1));
}

// A drag the system cancels must not leave the bag waiting for its end.
TEST_F(BagTest, CancelledDragSendsTheItemHomeAndTheBagStaysPlayable) {
    openBag();
    Vec2 home = picture(0)->position();
    pickUp(0);
    driver().move(worldOf(slot(0)->position()));
    soundsPlayed();
    // The item is over its own slot at this moment, where a release would pack it. The checks
    // therefore tell a cancel from a release: no sound, no packing, and a glide home.
    driver().cancel();
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_FALSE(isPacked(0));
    ASSERT_NE(picture(0), nullptr);
    EXPECT_EQ(imageOf(picture(0)), bagImage(1, 0, 0));
    driver().wait(0.5);
    EXPECT_EQ(picture(0)->position(), home);
    packItem(3);
    EXPECT_TRUE(isPacked(3));
    packItem(0);
    EXPECT_TRUE(isPacked(0));
}

// The bag counts on the first frame after its tenth item is packed, whether
// or not the layer is still shown by then, and never again.
class TenthItem : public BagTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Cases, TenthItem, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "HiddenBeforeTheFrame" : "StillShown"; });

TEST_P(TenthItem, BagCountsOnceOnTheFrameAfterItsTenthItem) {
    const bool hideBeforeTheFrame = GetParam();
    openBag();
    PackUp* layer = bag();
    for (int n = 0; n < 9; ++n) packItem(n);
    // Nine items are not enough: several frames pass and neither the flag nor the counter moves.
    driver().frames(5);
    EXPECT_EQ(label(), "15");
    EXPECT_FALSE(layer->allPacked);

    auto& dispatcher = engine::EventDispatcher::instance();
    Vec2 onSlot = worldOf(slot(9)->position());
    // A drag by the driver would run frames and the count would already be in. These touches pack
    // the item within the current frame, so the state before the count can be seen.
    dispatcher.dispatchTouchBegan(kSecondFinger, centreOf(picture(9)));
    dispatcher.dispatchTouchMoved(kSecondFinger, onSlot);
    dispatcher.dispatchTouchEnded(kSecondFinger, onSlot);
    if (hideBeforeTheFrame) {
        Vec2 back = centreOf(bagNode("return"));
        // A different finger number again, still without a frame, so the bag is hidden before it
        // had a chance to count.
        dispatcher.dispatchTouchBegan(kSecondFinger + 1, back);
        dispatcher.dispatchTouchEnded(kSecondFinger + 1, back);
        EXPECT_FALSE(layer->isVisible());
    }
    EXPECT_TRUE(layer->allPacked);
    EXPECT_EQ(label(), "15") << "counted before the frame";
    driver().frames(1);
    EXPECT_EQ(label(), "14");
    // Sixty more frames give a check that repeats on every frame the time to count a second time.
    driver().wait(1.0);
    EXPECT_EQ(label(), "14");

    if (!hideBeforeTheFrame) tapNode("return");
    EXPECT_FALSE(layer->isVisible());
    tapNode("bao");
    EXPECT_EQ(bag(), layer) << "the same layer comes back";
    EXPECT_TRUE(layer->isVisible());
    driver().wait(0.5);
    EXPECT_EQ(label(), "14");
    for (int n = 0; n < 10; ++n) EXPECT_TRUE(isPacked(n)) << n;
}

TEST_F(BagTest, ReturnHidesSilentlyAndBaoShowsTheSameLayerWithItsProgress) {
    openBag();
    PackUp* layer = bag();
    packItem(2);
    packItem(7);
    // Taken while the bag is open, to press the same place once it is hidden and compare the item
    // with how it looked and lay before.
    Vec2 itemAt = centreOf(picture(0));
    Vec2 itemHome = picture(0)->position();
    std::string look = imageOf(picture(0));
    soundsPlayed();
    tapNode("return");
    EXPECT_TRUE(soundsPlayed().empty()) << "return is silent";
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(driver().findVisible("return"), nullptr);

    // Hidden, the bag takes no touch (the room beneath may).
    driver().press(itemAt);
    driver().move(worldOf(slot(0)->position()));
    EXPECT_EQ(imageOf(picture(0)), look);
    EXPECT_EQ(picture(0)->position(), itemHome);
    driver().release();
    EXPECT_FALSE(isPacked(0));

    // The press went through the hidden bag and may have made the room sound, so those sounds are
    // dropped before "bao" is checked for silence.
    soundsPlayed();
    tapNode("bao");
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_EQ(bag(), layer);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(childrenOfType<PackUp>(room()).size(), 1u);
    for (int n = 0; n < 10; ++n) EXPECT_EQ(isPacked(n), n == 2 || n == 7) << n;
    EXPECT_EQ(picture(2), nullptr);
    EXPECT_EQ(picture(7), nullptr);
    packItem(0);
    EXPECT_TRUE(isPacked(0));
}

TEST_F(BagTest, AfterTheTenthItemNothingIsPickedUpAndReturnStillHides) {
    openBag();
    // The centres are noted first because a packed item's picture is gone from the tree and could
    // no longer be asked for its place.
    std::vector<Vec2> places;
    for (int n = 0; n < 10; ++n) places.push_back(centreOf(picture(n)));
    for (int n = 0; n < 10; ++n) packItem(n);
    driver().frames(1);
    soundsPlayed();
    for (Vec2 place : places) driver().tap(place);
    for (int n = 0; n < 10; ++n) driver().tap(centreOf(slot(n)));
    EXPECT_TRUE(soundsPlayed().empty());
    tapNode("return");
    EXPECT_FALSE(bag()->isVisible());
}

// The open bag covers the room: nothing of the room beneath it answers.
TEST_F(BagTest, TouchesOnTheOpenBagDoNotReachTheRoom) {
    launchToRoom();
    std::vector<std::string> names = itemNames();
    for (const char* control : {"hit", "home", "bao"}) names.push_back(control);
    std::vector<std::pair<std::string, Vec2>> controls;
    // The centres of the room's controls are read before the bag opens; afterwards the same world
    // points are tapped on top of it.
    for (const std::string& name : names) controls.emplace_back(name, centreOf(driver().findVisible(name)));
    tapNode("bao");
    ASSERT_NE(bagTree(), nullptr);
    soundsPlayed();
    size_t backsBefore = driver().findAll("back").size();
    int checked = 0;
    for (const auto& [name, where] : controls) {
        Vec2 local = bagTree()->fromWorld(where);
        bool onTheBag = contains(bagNode("return")->boundingBox(), local);
        for (int n = 0; n < 10; ++n) onTheBag = onTheBag || contains(picture(n)->boundingBox(), local);
        if (onTheBag) continue;  // those touches belong to the bag
        SCOPED_TRACE(name);
        ++checked;
        driver().tap(where);
        EXPECT_TRUE(soundsPlayed().empty());
        EXPECT_EQ(label(), "15");
        EXPECT_EQ(driver().screenName(), "SoftRoom");
        // A tap that reached "hit" would open a hint overlay and with it one more "back" node.
        EXPECT_EQ(driver().findAll("back").size(), backsBefore);
        EXPECT_TRUE(bag()->isVisible());
    }
    // Controls lying under an item or "return" are skipped, so this lower limit keeps the loop
    // from passing with hardly anything tested.
    EXPECT_GE(checked, 8) << "too few of the room's controls lie beside the bag's items to check";
    EXPECT_EQ(interstitials_, 0);
    // Hidden again, the room answers.
    tapNode("return");
    tapNode("m0");
    EXPECT_EQ(label(), "14");
}

// The exit prompt pauses the game: the bag must not be played beneath it.
TEST_F(BagTest, ItemsStayPutUnderTheExitPrompt) {
    openBag();
    driver().keyBack();
    ASSERT_TRUE(engine::Director::instance().isPaused());
    Vec2 home = picture(0)->position();
    // The same drag that packs item 0 once the prompt is closed, so only the pause can account for
    // nothing happening here.
    pickUp(0);
    driver().move(worldOf(slot(0)->position()));
    driver().release();
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_FALSE(isPacked(0));
    EXPECT_EQ(picture(0)->position(), home);
    driver().keyBack();
    ASSERT_FALSE(engine::Director::instance().isPaused());
    packItem(0);
    EXPECT_TRUE(isPacked(0));
}

// Home while a drag is under way (a second finger hides the bag, a third
// presses home): the bag is taken apart with its listener, nothing reads it later.
TEST_F(BagTest, HomeWhileDraggingTakesTheBagApartSafely) {
    openBag();
    // Stands for progress made elsewhere: leaving in the middle of a drag must keep this key and
    // must not set the room's own, isOK_0.
    store().setBool("isOK_1", true);
    pickUp(5);
    driver().move({400, 400});
    auto& dispatcher = engine::EventDispatcher::instance();
    Vec2 back = centreOf(bagNode("return"));
    dispatcher.dispatchTouchBegan(kSecondFinger, back);
    dispatcher.dispatchTouchEnded(kSecondFinger, back);
    ASSERT_FALSE(bag()->isVisible());
    Vec2 home = centreOf(driver().findVisible("home"));
    dispatcher.dispatchTouchBegan(kSecondFinger + 1, home);
    dispatcher.dispatchTouchEnded(kSecondFinger + 1, home);
    // The first finger never let go, so its move and release arrive after home was pressed, when
    // the bag it was dragging in is on its way out.
    driver().move({420, 420});
    driver().release();
    driver().frames(2);
    EXPECT_EQ(driver().screenName(), "HelloWorld");
    driver().drag({400, 400}, {100, 100});
    driver().wait(1.0);
    EXPECT_EQ(driver().screenName(), "HelloWorld");
    EXPECT_TRUE(store().getBool("isOK_1", false));
    EXPECT_FALSE(store().getBool("isOK_0", false));
}
