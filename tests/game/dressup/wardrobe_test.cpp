/*
 * Checks the wardrobe: which picture each button puts on the girl, how the two paged panels map
 * slots to items, and what reset and home do. Tests tap buttons by a path of panel and slot, such
 * as "tf/2", then compare the girl's part pictures and the index kept for each category, where -1
 * means nothing is worn. A touch sounds when it begins and changes the girl at the release. An
 * item's number is page times slots per page plus slot, with three slots for hair and two for
 * clothes.
 */
#include "case_names.h"
#include "dress_fixture.h"

#include <vector>

namespace {

// The picture without a number is the look with no hair chosen. Hair, clothes, socks and shoes
// fall back to such a picture, while accessories and glasses are hidden instead.
const char* const kDefaultHair = "image/dress/show/h.png";

}  // namespace

TEST_F(DressTest, StartsWithTheStartingLookOnPageZero) {
    startDressing();
    EXPECT_EQ(pictureOf("h0"), kDefaultHair);
    EXPECT_FALSE(shown("h1"));
    EXPECT_EQ(pictureOf("yf"), "image/dress/show/y.png");
    EXPECT_EQ(pictureOf("wz"), "image/dress/show/w.png");
    EXPECT_EQ(pictureOf("xz"), "image/dress/show/x.png");
    for (const char* hidden : {"fs", "yan", "b0", "b1"}) EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_EQ(dress()->hairPage, 0);
    EXPECT_EQ(dress()->clothesPage, 0);
    // All seven categories start at -1, the back hair included, because 0 is already a real item.
    for (const MySprite* s : {&dress()->tfSprite, &dress()->tfBackSprite, &dress()->yfSprite, &dress()->fsSprite,
                              &dress()->yjSprite, &dress()->wzSprite, &dress()->xzSprite})
        EXPECT_EQ(s->index, -1);
    EXPECT_EQ(buttonPicture("tf/2"), "image/dress/select/h2.png");
    EXPECT_EQ(buttonAt("tf/2")->pressedImage(), "image/dress/select/h2_0.png");
    EXPECT_EQ(buttonPicture("yf/1"), "image/dress/select/y1.png");
    // The fifth button of the accessory panel shows the glasses picture and not a fifth accessory;
    // it dresses the separate part "yan".
    EXPECT_EQ(buttonPicture("fs/4"), "image/dress/select/yan0.png");
    EXPECT_EQ(buttonAt("fs/4")->pressedImage(), "image/dress/select/yan0_0.png");
    EXPECT_EQ(buttonPicture("xz/3"), "image/dress/select/x3.png");

    EXPECT_FLOAT_EQ(girl()->scale(), 0.8f);
    // Gives 270. The show later sets its own position, (568, 250), but keeps the scale of 0.8.
    EXPECT_FLOAT_EQ(girl()->positionY(), 290 - 20) << "lowered 20 from the scene file's place";
    engine::Timeline* sway = engine::testing::timelineOf(girl());
    ASSERT_NE(sway, nullptr);
    EXPECT_TRUE(sway->isLooping());
    EXPECT_EQ(sway->startFrame(), 0);
    EXPECT_EQ(sway->endFrame(), 40);
}

using test_support::PrintTo;

// One item to put on and take off. The button names a slot on the page reached by pageTaps, while
// worn names the item, so their numbers differ on later pages.
struct WearCase {
    const char* name;
    std::vector<const char*> pageTaps;  // page buttons tapped first
    const char* button;
    const char* part;
    const char* worn;     // the part's picture when worn
    const char* takenOff; // its picture when taken off; "" when it is hidden then
};

class DressWearing : public DressTest, public ::testing::WithParamInterface<WearCase> {};

// The paged rows show the mapping: "tf/1" on page 1 is hair 1 * 3 + 1 = 4, and "yf/1" on page 2 is
// clothes 2 * 2 + 1 = 5. The glasses row has part "yan" although its button is in the "fs" panel.
INSTANTIATE_TEST_SUITE_P(
    Cases, DressWearing,
    ::testing::Values(WearCase{"hair 0", {}, "tf/0", "h0", "image/dress/show/h0.png", kDefaultHair},
                      WearCase{"hair 2", {}, "tf/2", "h0", "image/dress/show/h2.png", kDefaultHair},
                      WearCase{"hair 4 on page 1", {"tf/right"}, "tf/1", "h0", "image/dress/show/h4.png", kDefaultHair},
                      WearCase{"clothes 0", {}, "yf/0", "yf", "image/dress/show/y0.png", "image/dress/show/y.png"},
                      WearCase{"clothes 5 on page 2", {"yf/right", "yf/right"}, "yf/1", "yf",
                               "image/dress/show/y5.png", "image/dress/show/y.png"},
                      WearCase{"accessory 3", {}, "fs/3", "fs", "image/dress/show/f3.png", ""},
                      WearCase{"glasses on the fifth accessory button", {}, "fs/4", "yan", "image/dress/show/yan.png", ""},
                      WearCase{"socks 1", {}, "wz/1", "wz", "image/dress/show/w1.png", "image/dress/show/w.png"},
                      WearCase{"shoes 3", {}, "xz/3", "xz", "image/dress/show/x3.png", "image/dress/show/x.png"}),
    NamedCase());

// The button sound when the touch begins; the item goes on at the release,
// and a second tap on the same button takes it off again.
TEST_P(DressWearing, FirstTapPutsOnSecondTakesOff) {
    const WearCase& c = GetParam();
    startDressing();
    for (const char* page : c.pageTaps) tapNode(page);
    // Page buttons sound too, so their sounds are dropped before the press is checked for exactly
    // one.
    soundsPlayed();
    // Looked up after paging, when the slot already stands for the wanted item.
    engine::Node* target = driver().findVisible(c.button);
    ASSERT_NE(target, nullptr);

    driver().press(engine::testing::Driver::worldCentre(target));
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/btn.mp3"});
    // Either half may fail before the release: an accessory is still hidden, while hair is visible
    // with its default picture.
    EXPECT_FALSE(shown(c.part) && pictureOf(c.part) == c.worn) << "nothing is worn before the release";
    driver().release();
    EXPECT_TRUE(shown(c.part));
    EXPECT_EQ(pictureOf(c.part), c.worn);

    tapNode(c.button);
    // An empty string starts with the terminating zero, so the accessory and glasses rows take the
    // branch that expects a hidden part.
    if (*c.takenOff) {
        EXPECT_TRUE(shown(c.part));
        EXPECT_EQ(pictureOf(c.part), c.takenOff);
    } else {
        EXPECT_FALSE(shown(c.part));
    }
}

// Cancelling cannot take back the sound, which belongs to the start of the touch, but it must
// leave both the picture and the index as they were.
TEST_F(DressTest, ACancelledTouchPutsNothingOn) {
    startDressing();
    driver().press(engine::testing::Driver::worldCentre(driver().findVisible("yf/0")));
    driver().cancel();
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/btn.mp3"});
    EXPECT_EQ(pictureOf("yf"), "image/dress/show/y.png");
    EXPECT_EQ(dress()->yfSprite.index, -1);
}

TEST_F(DressTest, ShortHairHasNoBackLayerLongHairHasOne) {
    startDressing();
    for (int n = 0; n <= 5; ++n) {
        SCOPED_TRACE("hair " + std::to_string(n));
        // Calling the setter directly reaches all six items without turning pages.
        dress()->setTF(n);
        EXPECT_EQ(pictureOf("h0"), shownPicture("h", n));
        // The back layer's index follows the hair number even for short hair: hair 1 gives index 1
        // while "h1" is hidden. The index alone therefore does not tell whether the layer shows.
        EXPECT_EQ(dress()->tfBackSprite.index, n);
        if (n <= 1) {
            EXPECT_FALSE(shown("h1"));
        } else {
            EXPECT_TRUE(shown("h1"));
            // Long hair is two pictures with one number: hair 3 uses h3.png in front and h3_0.png
            // behind.
            EXPECT_EQ(pictureOf("h1"), shownPicture("h", n, "_0.png"));
        }
    }
    // Changes straight from long to short without taking hair off in between, so the setter itself
    // has to hide the old back layer.
    dress()->setTF(3);
    dress()->setTF(1);
    EXPECT_FALSE(shown("h1")) << "from long hair 3 to short hair 1";
}

TEST_F(DressTest, AccessoriesTakeTheirPlacesAndHideWhereTheyAre) {
    startDressing();
    // The four accessories share the sprite "fs", so putting one on must set its place as well as
    // its picture. Taking it off changes only visibility, which is why the place and picture of
    // accessory 2 are still there afterwards.
    tapNode("fs/2");
    EXPECT_EQ(part("fs")->position(), engine::Vec2(85, 270));
    tapNode("fs/2");
    EXPECT_FALSE(shown("fs"));
    EXPECT_EQ(part("fs")->position(), engine::Vec2(85, 270));
    EXPECT_EQ(pictureOf("fs"), "image/dress/show/f2.png") << "hidden with its picture unchanged";
    tapNode("fs/0");
    EXPECT_EQ(part("fs")->position(), engine::Vec2(0, 265));
    // Accessory 0 is still worn here, so this tap and the next replace one accessory by another
    // directly.
    tapNode("fs/1");
    EXPECT_EQ(part("fs")->position(), engine::Vec2(-15, 250));
    tapNode("fs/3");
    EXPECT_EQ(part("fs")->position(), engine::Vec2(-85, 290));
}

// Every worn picture, in every category at once, lies inside the girl's box
// (her body picture), item by item.
TEST_F(DressTest, EveryWornPictureSitsInsideTheGirl) {
    startDressing();
    // The body and the worn parts are all looked up under girlNode, so their boxes are compared
    // without converting coordinates.
    engine::Rect box = part("body")->boundingBox();
    for (int n = 0; n <= 5; ++n) {
        DressGirl* d = dress();
        // Starts each round bare. Rounds 3, 4 and 5 all use item 3 for accessories, socks and
        // shoes, and without the reset those calls would meet an item already worn.
        d->reSetGirlNode();
        d->setTF(n);
        d->setYF(n);
        // Hair and clothes run to item 5, but accessories, socks and shoes only to 3, so n is
        // capped for them.
        d->setFS(std::min(n, 3));
        d->setYJ(0);
        d->setWZ(std::min(n, 3));
        d->setXZ(std::min(n, 3));
        for (const char* name : {"h0", "h1", "yf", "fs", "yan", "wz", "xz"}) {
            // Skips what this item leaves hidden, such as the back hair for items 0 and 1.
            if (!shown(name)) continue;
            SCOPED_TRACE(std::string(name) + " with item " + std::to_string(n) + ": " + pictureOf(name));
            engine::Rect worn = part(name)->boundingBox();
            // An empty box at a point inside the body would pass the four edge checks, so the size
            // is checked first.
            EXPECT_GT(worn.size.width, 0) << "the picture loaded";
            EXPECT_GE(worn.minX(), box.minX());
            EXPECT_LE(worn.maxX(), box.maxX());
            EXPECT_GE(worn.minY(), box.minY());
            EXPECT_LE(worn.maxY(), box.maxY());
        }
    }
}

// The page buttons to tap and the state expected afterwards. The test indexes the lists by slot,
// so a row needs three hair items and two clothes items.
struct PageCase {
    const char* name;
    std::vector<const char*> taps;
    int hairPage;
    int clothesPage;
    std::vector<int> hairItems;     // shown on tf/0..2
    std::vector<int> clothesItems;  // shown on yf/0..1
};

class DressPaging : public DressTest, public ::testing::WithParamInterface<PageCase> {};

// The panels turn independently and stop at their ends instead of wrapping. Hair has pages 0 and
// 1, clothes 0 to 2, so three taps to the right on clothes give 1, 2, 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DressPaging,
    ::testing::Values(PageCase{"hair right", {"tf/right"}, 1, 0, {3, 4, 5}, {0, 1}},
                      PageCase{"hair right twice stops", {"tf/right", "tf/right"}, 1, 0, {3, 4, 5}, {0, 1}},
                      PageCase{"hair right then left", {"tf/right", "tf/left"}, 0, 0, {0, 1, 2}, {0, 1}},
                      PageCase{"hair left on the first page", {"tf/left"}, 0, 0, {0, 1, 2}, {0, 1}},
                      PageCase{"clothes right", {"yf/right"}, 0, 1, {0, 1, 2}, {2, 3}},
                      PageCase{"clothes to the last page", {"yf/right", "yf/right"}, 0, 2, {0, 1, 2}, {4, 5}},
                      PageCase{"clothes right on the last page stops", {"yf/right", "yf/right", "yf/right"}, 0, 2,
                               {0, 1, 2}, {4, 5}},
                      PageCase{"clothes left on the first page", {"yf/left"}, 0, 0, {0, 1, 2}, {0, 1}}),
    NamedCase());

// The slots show the page's items and put those items on; every page
// button sounds, also where the page stops.
TEST_P(DressPaging, SlotsFollowThePage) {
    const PageCase& c = GetParam();
    startDressing();
    for (const char* tap : c.taps) {
        tapNode(tap);
        // The list is emptied by each read, so this demands exactly one sound from this tap, even
        // where the page did not change.
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/btn.mp3"}) << tap;
    }
    EXPECT_EQ(dress()->hairPage, c.hairPage);
    EXPECT_EQ(dress()->clothesPage, c.clothesPage);
    for (int s = 0; s < 3; ++s) {
        const std::string slot = "tf/" + std::to_string(s);
        EXPECT_EQ(buttonPicture(slot), "image/dress/select/h" + std::to_string(c.hairItems[s]) + ".png");
        EXPECT_EQ(buttonAt(slot)->pressedImage(), "image/dress/select/h" + std::to_string(c.hairItems[s]) + "_0.png");
        tapNode(slot);
        // The index stores the item and not the slot: slot 2 on hair page 1 gives 5. Each slot
        // holds a different item, so these taps replace the hair and never take it off.
        EXPECT_EQ(dress()->tfSprite.index, c.hairItems[s]) << slot;
    }
    for (int s = 0; s < 2; ++s) {
        const std::string slot = "yf/" + std::to_string(s);
        EXPECT_EQ(buttonPicture(slot), "image/dress/select/y" + std::to_string(c.clothesItems[s]) + ".png");
        tapNode(slot);
        EXPECT_EQ(dress()->yfSprite.index, c.clothesItems[s]) << slot;
    }
}

TEST_F(DressTest, PagingKeepsTheWornItemAndItsButtonStillTakesItOff) {
    startDressing();
    tapNode("tf/1");
    tapNode("yf/1");
    // After these turns the same slots stand for hair 4 and clothes 3, yet the girl keeps hair 1
    // and clothes 1.
    tapNode("tf/right");
    tapNode("yf/right");
    EXPECT_EQ(pictureOf("h0"), "image/dress/show/h1.png");
    EXPECT_EQ(pictureOf("yf"), "image/dress/show/y1.png");
    // Turning back comes first, because a tap on "tf/1" takes hair 1 off only while that slot
    // stands for item 1.
    tapNode("tf/left");
    tapNode("yf/left");
    tapNode("tf/1");
    tapNode("yf/1");
    EXPECT_EQ(pictureOf("h0"), kDefaultHair);
    EXPECT_EQ(pictureOf("yf"), "image/dress/show/y.png");
}

TEST_F(DressTest, ResetTakesEverythingOffAndLeavesThePages) {
    startDressing();
    // Dresses every category, from later pages where there are any: hair 1 * 3 + 2 = 5 and clothes
    // 2 * 2 + 0 = 4. Hair 5 is long, so the check on "h1" below sees a layer that was really
    // visible.
    for (const char* tap : {"tf/right", "tf/2", "yf/right", "yf/right", "yf/0", "fs/1", "fs/4", "wz/2", "xz/0"})
        tapNode(tap);
    tapNode("restBtn");
    EXPECT_EQ(pictureOf("h0"), kDefaultHair);
    EXPECT_FALSE(shown("h1"));
    EXPECT_EQ(pictureOf("yf"), "image/dress/show/y.png");
    EXPECT_FALSE(shown("fs"));
    EXPECT_FALSE(shown("yan"));
    EXPECT_EQ(pictureOf("wz"), "image/dress/show/w.png");
    EXPECT_EQ(pictureOf("xz"), "image/dress/show/x.png");
    EXPECT_EQ(dress()->hairPage, 1);
    EXPECT_EQ(dress()->clothesPage, 2);
    // The slots still show the kept pages: 1 * 3 + 0 = 3 for hair and 2 * 2 + 0 = 4 for clothes.
    EXPECT_EQ(buttonPicture("tf/0"), "image/dress/select/h3.png");
    EXPECT_EQ(buttonPicture("yf/0"), "image/dress/select/y4.png");
}

TEST_F(DressTest, HomeShowsTheAdvertisementAndGoesToTheMenu) {
    startDressing();
    tapNode("home");
    EXPECT_EQ(soundsPlayed().front(), "sound/btn.mp3");
    EXPECT_EQ(interstitials_, 1);
    EXPECT_EQ(driver().screenName(), "HelloWorld");
}

TEST_F(DressTest, SelectionActivityThreeOpensTheWardrobe) {
    // The keys of activities 0 to 2 are stored before the selection screen is launched, so it
    // opens with those three done.
    for (int i = 0; i <= 2; ++i) store().setBool(("isOK_" + std::to_string(i)), true);
    launchToSelect();
    tapNode("3");
    driver().frames(1);
    EXPECT_EQ(driver().screenName(), "DressGirl");
}
