#include "case_names.h"
#include "album_fixture.h"

#include <cmath>
#include <fstream>

namespace {

engine::Size shownSize(const engine::Node* node) { return node->boundingBox().size; }

bool isFinite(const engine::Node* node) { return std::isfinite(node->scaleX()) && std::isfinite(node->scaleY()); }

}  // namespace

using test_support::PrintTo;

struct PagesCase {
    const char* name;
    int photos;
    int pages;
};

class AlbumPages : public AlbumTest, public ::testing::WithParamInterface<PagesCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, AlbumPages,
                         ::testing::Values(PagesCase{"none", 0, 0}, PagesCase{"one", 1, 1},
                                           PagesCase{"one full page", 8, 1}, PagesCase{"one over a page", 9, 2},
                                           PagesCase{"one over two pages", 17, 3}),
                         NamedCase());

// Pages over the photo counts that matter: the slots a page fills, and the
// page buttons that stop at both ends without wrapping.
TEST_P(AlbumPages, PagesFillSlotsInOrderAndStopAtBothEnds) {
    const PagesCase& c = GetParam();
    keepPhotos(c.photos);
    openAlbum();
    EXPECT_EQ(album()->pageCount, c.pages);
    EXPECT_EQ(page(), pageOf(0, std::min(c.photos, 8))) << "the album opens on page 0, oldest first";

    tapNode("left");
    EXPECT_EQ(album()->curPage, 0) << "no page before the first";
    EXPECT_EQ(page(), pageOf(0, std::min(c.photos, 8)));

    for (int p = 1; p < c.pages; ++p) {
        tapNode("right");
        EXPECT_EQ(album()->curPage, p);
        EXPECT_EQ(page(), pageOf(p * 8, std::min(c.photos - p * 8, 8))) << "page " << p;
    }
    int last = std::max(c.pages - 1, 0);
    tapNode("right");
    EXPECT_EQ(album()->curPage, last) << "no page after the last";
    for (int p = last - 1; p >= 0; --p) {
        tapNode("left");
        EXPECT_EQ(page(), pageOf(p * 8, std::min(c.photos - p * 8, 8))) << "back to page " << p;
    }
}

TEST_F(AlbumTest, NinePhotosShowPhotoEightAloneOnTheSecondPage) {
    keepPhotos(9);
    openAlbum();
    tapNode("right");
    EXPECT_EQ(slotPicture(0), photoPath(8));
    for (int slot = 1; slot < 8; ++slot) EXPECT_EQ(slotPicture(slot), kEmptyFrame) << slot;
    tapNode("btn3");
    EXPECT_FALSE(enlargedShown()) << "an empty frame enlarges nothing";
}

// A thumbnail takes the slot's size whatever the photo's pixel size: the
// scale comes from the picture's own size, not from the scale it had, so a
// smaller photo after a bigger one does not grow over the page.
TEST_F(AlbumTest, ThumbnailsAreStretchedToTheSlotWhateverTheirPixelSize) {
    keepPhotos(9);
    writePhoto(8, 568, 320);
    openAlbum();
    engine::Sprite* slot0 = slotSprite(0);
    ASSERT_NE(slot0, nullptr);
    const engine::Size frame(192, 108);
    ASSERT_EQ(shownSize(slotSprite(7)), frame);
    EXPECT_EQ(shownSize(slot0), frame) << "a 1136x640 photo in a 192x108 slot";
    EXPECT_FLOAT_EQ(slot0->scaleX(), 192.0f / 1136);
    EXPECT_FLOAT_EQ(slot0->scaleY(), 108.0f / 640);

    tapNode("right");
    EXPECT_EQ(slotPicture(0), photoPath(8));
    EXPECT_EQ(shownSize(slot0), frame) << "a 568x320 photo after a 1136x640 one";
    EXPECT_EQ(slot0->scaleX(), 192.0f / 568);
    EXPECT_EQ(slotSprite(1)->scaleX(), 1.0f) << "an empty frame is at scale 1";

    tapNode("left");
    EXPECT_EQ(shownSize(slot0), frame);
}

// Photo 5 fills the visible screen, stretched; "out" hides it and the page
// is as it was. While it shows, the page beneath takes no touches.
TEST_F(AlbumTest, EnlargedPhotoFillsTheScreenAndOutClosesIt) {
    keepPhotos(9);
    writePhoto(8, 400, 400);
    openAlbum();
    EXPECT_FALSE(enlargedShown());
    EXPECT_EQ(driver().findVisible("PhotoLayer/out"), nullptr);

    tapNode("btn5");
    ASSERT_TRUE(enlargedShown());
    EXPECT_NE(driver().findVisible("PhotoLayer/out"), nullptr);
    EXPECT_EQ(enlarged()->imageName(), photoPath(5));
    EXPECT_EQ(shownSize(enlarged()), engine::Size(1136, 640));

    driver().tap(engine::testing::Driver::worldCentre(node("PhotoLayer/right")));
    driver().tap(engine::testing::Driver::worldCentre(node("PhotoLayer/btn2")));
    EXPECT_EQ(album()->curPage, 0) << "the enlarged photo covers the page buttons";
    EXPECT_EQ(enlarged()->imageName(), photoPath(5)) << "and the other thumbnails";

    tapNode("out");
    EXPECT_FALSE(enlargedShown());
    EXPECT_EQ(driver().findVisible("PhotoLayer/out"), nullptr);
    EXPECT_EQ(page(), pageOf(0, 8));

    tapNode("right");
    tapNode("btn0");
    ASSERT_TRUE(enlargedShown());
    EXPECT_EQ(enlarged()->imageName(), photoPath(8));
    EXPECT_EQ(shownSize(enlarged()), engine::Size(1136, 640)) << "a square photo after a wide one";
}

// The page buttons and the back button sound when touched; slots and "out"
// are silent, also when they act.
TEST_F(AlbumTest, PageAndBackButtonsSoundSlotsAndOutAreSilent) {
    struct Case {
        const char* button;
        bool sounds;
    };
    const Case cases[] = {{"left", true}, {"right", true}, {"btn0", false}, {"out", false}, {"back", true}};
    keepPhotos(9);
    openAlbum();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        if (std::string(c.button) == "out") tapNode("btn1");
        soundsPlayed();
        engine::Node* target = driver().findVisible("PhotoLayer/" + std::string(c.button));
        ASSERT_NE(target, nullptr);
        driver().press(engine::testing::Driver::worldCentre(target));
        EXPECT_EQ(soundsPlayed(), c.sounds ? std::vector<std::string>{"sound/btn.mp3"} : std::vector<std::string>{});
        driver().release();
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{}) << "nothing more on release";
    }
}

TEST_F(AlbumTest, ReopeningStartsOnPageZeroAndListsANewPhoto) {
    keepPhotos(9);
    openAlbum();
    tapNode("right");
    tapNode("back");
    EXPECT_EQ(album(), nullptr);

    writePhoto(9);
    store().setInt(kit::keys::imageNum, 10);
    tapNode("look");
    ASSERT_NE(album(), nullptr);
    EXPECT_EQ(album()->curPage, 0);
    EXPECT_EQ(page(), pageOf(0, 8));
    tapNode("right");
    EXPECT_EQ(page(), pageOf(8, 2));
}

// The album lies over the menu: the menu's buttons beneath take no touches
// until "back" takes the album away.
TEST_F(AlbumTest, AlbumCoversTheMenuUntilBack) {
    openAlbum();
    engine::Vec2 play = engine::testing::Driver::worldCentre(node("MainScene/play"));
    driver().tap(play);
    driver().frames(1);
    EXPECT_EQ(driver().screenName(), "HelloWorld");
    EXPECT_NE(album(), nullptr);

    tapNode("back");
    EXPECT_EQ(album(), nullptr);
    EXPECT_EQ(big, nullptr);
    driver().tap(play);
    driver().frames(1);
    EXPECT_EQ(driver().screenName(), "Select");
}

TEST_F(AlbumTest, BadgeFollowsTheFlagAndOnePressClearsIt) {
    store().setBool(kit::keys::isHaveNew, true);
    keepPhotos(1);
    openMenu();
    EXPECT_NE(driver().findVisible("look/new"), nullptr);

    engine::Node* look = driver().findVisible("look");
    ASSERT_NE(look, nullptr);
    driver().press(engine::testing::Driver::worldCentre(look));
    EXPECT_TRUE(store().getBool(kit::keys::isHaveNew, false)) << "nothing changes before the release";
    driver().release();
    EXPECT_FALSE(store().getBool(kit::keys::isHaveNew, true));
    EXPECT_EQ(driver().findVisible("look/new"), nullptr);
    EXPECT_NE(album(), nullptr);

    tapNode("back");
    EXPECT_EQ(driver().findVisible("look/new"), nullptr);
    driver().startAt(HelloWorld::createScene());
    EXPECT_EQ(driver().findVisible("look/new"), nullptr) << "the next visit of the menu";
}

// SQLite counts every write transaction in the file's header.
TEST_F(AlbumTest, PressingLookWithTheFlagFalseWritesNothing) {
    keepPhotos(2);
    openMenu();
    auto changeCounter = [this] {
        std::ifstream file(store().filePath(), std::ios::binary);
        char header[28] = {};
        file.read(header, sizeof header);
        return std::string(header + 24, 4);
    };
    const std::string before = changeCounter();
    tapNode("look");
    ASSERT_NE(album(), nullptr);
    EXPECT_EQ(changeCounter(), before);
    tapNode("back");
    EXPECT_EQ(changeCounter(), before);
}

enum class PhotoFault { NoFolderYet, FileDeleted, NotAPicture };

struct FaultCase {
    const char* name;
    PhotoFault fault;
    std::vector<int> emptySlots;
};

class UnshownPhotos : public AlbumTest, public ::testing::WithParamInterface<FaultCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, UnshownPhotos,
                         ::testing::Values(FaultCase{"no folder yet", PhotoFault::NoFolderYet, {0, 1, 2}},
                                           FaultCase{"file deleted", PhotoFault::FileDeleted, {1}},
                                           FaultCase{"not a picture", PhotoFault::NotAPicture, {2}}),
                         NamedCase());

// A count above 0 with no folder yet, a missing file and a file that is no
// picture: each slot shows the empty frame and enlarges nothing, every
// scale stays finite, and one log line names each file.
TEST_P(UnshownPhotos, PhotosThatCannotBeShownGiveEmptyFrames) {
    const FaultCase& c = GetParam();
    keepPhotos(3);
    switch (c.fault) {
        case PhotoFault::NoFolderYet: store().setString(kit::keys::theSavePath, ""); break;
        case PhotoFault::FileDeleted: std::filesystem::remove(photoPath(1)); break;
        case PhotoFault::NotAPicture: std::ofstream(photoPath(2)) << "half a capture"; break;
    }
    engine::testing::LogCapture logs;
    openAlbum();
    for (int slot = 0; slot < 8; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_NE(slotSprite(slot), nullptr);
        EXPECT_TRUE(isFinite(slotSprite(slot)));
        bool empty = slot >= 3 || std::count(c.emptySlots.begin(), c.emptySlots.end(), slot) > 0;
        EXPECT_EQ(slotPicture(slot) == kEmptyFrame, empty);
        if (!empty) {
            EXPECT_EQ(shownSize(slotSprite(slot)), engine::Size(192, 108));
        }
    }
    for (int slot : c.emptySlots) {
        EXPECT_EQ(logs.count("screen" + std::to_string(slot) + ".png"), 1)
            << ::testing::PrintToString(logs.errors());
        tapNode("btn" + std::to_string(slot));
        EXPECT_FALSE(enlargedShown()) << "slot " << slot;
    }
    EXPECT_TRUE(isFinite(enlarged()));
}

// `big` never outlives the view it names, however the album goes.
TEST_F(AlbumTest, TheEnlargedViewHolderIsClearedWhenTheViewGoes) {
    keepPhotos(2);
    openAlbum();
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->parent(), album());

    driver().startAt(HelloWorld::createScene());
    EXPECT_EQ(big, nullptr) << "the menu's scene replaced with the album open";

    openAlbum();
    tapNode("btn1");
    ASSERT_NE(big, nullptr);
    driver().keyBack();
    driver().tap({468, 320});  // yes, left of the prompt's centre
    ASSERT_TRUE(engine::Director::instance().hasEnded());
    EXPECT_TRUE(big == nullptr || big->parent() == album()) << "the game ended with the album open";
    TearDown();
    EXPECT_EQ(big, nullptr);
    SetUp();
}

// A thumbnail holds only the pixels its slot shows, yet lays out and scales
// by the photo's own size; the enlarged photo has every pixel. Drawn, each
// slot shows its photo's colour edge to edge and the frame around it.
TEST_F(AlbumTest, ThumbnailsHoldTheSlotsPixelsAndTheEnlargedPhotoAllOfThem) {
    drawAtFullSize();
    keepPhotos(8);
    openAlbum();
    for (int slot = 0; slot < 8; ++slot) {
        SCOPED_TRACE(slot);
        engine::Texture* thumbnail = slotSprite(slot)->texture();
        ASSERT_NE(thumbnail, nullptr);
        EXPECT_EQ(thumbnail->width(), kPhotoWidth);
        EXPECT_EQ(thumbnail->height(), kPhotoHeight);
        EXPECT_EQ(thumbnail->pixelWidth(), 192);
        EXPECT_EQ(thumbnail->pixelHeight(), 108);
    }
    driver().frames(1);
    engine::CapturedPixels frame = driver().renderer()->readPixels();
    ASSERT_EQ(frame.width, 1136);
    auto colourAt = [&](engine::Vec2 point) {
        size_t at = (size_t(640 - 1 - int(point.y)) * size_t(frame.width) + size_t(point.x)) * 4;
        return std::vector<int>{frame.rgba[at], frame.rgba[at + 1], frame.rgba[at + 2]};
    };
    for (int slot = 0; slot < 8; ++slot) {
        SCOPED_TRACE(slot);
        engine::Rect box = slotSprite(slot)->boundingBox();
        const std::vector<int> photo{(40 + 53 * slot) % 256, (200 - 31 * slot + 256) % 256, (90 + 17 * slot) % 256};
        for (engine::Vec2 inside : {engine::Vec2(box.midX(), box.midY()), engine::Vec2(box.minX() + 1, box.minY() + 1),
                                    engine::Vec2(box.maxX() - 2, box.maxY() - 2)})
            EXPECT_EQ(colourAt(inside), photo) << inside.x << "," << inside.y;
        EXPECT_NE(colourAt({box.minX() - 3, box.midY()}), photo) << "the photo stays inside its slot";
        EXPECT_NE(colourAt({box.midX(), box.maxY() + 3}), photo);
    }

    tapNode("btn2");
    ASSERT_TRUE(enlargedShown());
    engine::Texture* whole = enlarged()->texture();
    ASSERT_NE(whole, nullptr);
    EXPECT_FALSE(whole->isReduced());
    EXPECT_EQ(whole->pixelWidth(), kPhotoWidth);
    EXPECT_EQ(slotSprite(2)->texture()->pixelWidth(), 192) << "the thumbnail keeps its own copy";

    tapNode("out");
    std::vector<std::string> held;
    for (const engine::Texture* texture : engine::Texture::live())
        if (texture->path().rfind(photoFolder(), 0) == 0 && !texture->isReduced()) held.push_back(texture->path());
    EXPECT_EQ(held, std::vector<std::string>{}) << "closed, the whole photo is let go; the thumbnails stay";
    EXPECT_EQ(decodedPhotos().size(), 8u);
    tapNode("btn2");
    EXPECT_EQ(enlarged()->texture()->pixelWidth(), kPhotoWidth) << "and enlarged again, it is whole again";
}

// The whole photos decoded anywhere in the process (thumbnails are reduced).
std::vector<std::string> wholePhotos(const std::string& folder) {
    std::vector<std::string> paths;
    for (const engine::Texture* texture : engine::Texture::live())
        if (texture->path().rfind(folder, 0) == 0 && !texture->isReduced()) paths.push_back(texture->path());
    return paths;
}

// Drawn at full size, an album of two photos shown for a moment, then a
// finger down on the second photo's slot.
void AlbumTest::pressTheSecondSlotOfTwoAfterALook() {
    drawAtFullSize();
    keepPhotos(2);
    openAlbum();
    // A child looks a moment before a tap; uploads are spread over frames.
    driver().wait(0.5);
    driver().press(engine::testing::Driver::worldCentre(driver().findVisible("btn1")));
}

// The press on a slot reads its photo at the screen's size, so that the
// release enlarges it without decoding it.
TEST_F(AlbumTest, ASlotsPressReadsThePhotoItsReleaseEnlarges) {
    pressTheSecondSlotOfTwoAfterALook();
    EXPECT_EQ(wholePhotos(photoFolder()), std::vector<std::string>{photoPath(1)});
    const unsigned long decodedBefore = engine::TextureCache::instance().decodedNow();
    driver().release();
    ASSERT_TRUE(enlargedShown());
    EXPECT_EQ(enlarged()->texture()->pixelWidth(), kPhotoWidth);
    EXPECT_EQ(engine::TextureCache::instance().decodedNow(), decodedBefore) << "decoded on enlarging";
    EXPECT_EQ(slotSprite(1)->texture()->pixelWidth(), 192) << "the thumbnail keeps its own copy";
}

// A press that does not become a tap lets the photo it read go again.
struct UntappedCase {
    const char* name;
    void (*end)(engine::testing::Driver& driver);
};

class UntappedSlot : public AlbumTest, public ::testing::WithParamInterface<UntappedCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, UntappedSlot,
    ::testing::Values(UntappedCase{"dragged off the slot",
                                   [](engine::testing::Driver& driver) {
                                       driver.move({5, 5});
                                       driver.release();
                                   }},
                      UntappedCase{"cancelled by the system", [](engine::testing::Driver& driver) { driver.cancel(); }}),
    NamedCase());

TEST_P(UntappedSlot, LetsThePhotoReadFromThePressGo) {
    pressTheSecondSlotOfTwoAfterALook();
    driver().frames(2);
    ASSERT_EQ(wholePhotos(photoFolder()), std::vector<std::string>{photoPath(1)}) << "held while pressed";
    GetParam().end(driver());
    driver().frames(1);
    EXPECT_FALSE(enlargedShown());
    EXPECT_EQ(wholePhotos(photoFolder()), std::vector<std::string>{});
    EXPECT_EQ(decodedPhotos().size(), 2u) << "the thumbnails stay";
}

// However many photos exist, only the page on screen and the pages either
// side of it (decoded ahead for the next turn) stay decoded, and once the
// album is closed only its first page, reduced, ready for the next opening;
// whether "look" is pressed at once or after the menu got that page ready.
class PagesDecoded : public AlbumTest, public ::testing::WithParamInterface<double> {};

INSTANTIATE_TEST_SUITE_P(Cases, PagesDecoded, ::testing::Values(0.0, 0.5));

TEST_P(PagesDecoded, OnlyThePageOnScreenAndItsNeighboursStayDecoded) {
    const int photos = 100;
    keepPhotos(photos, 284, 160);
    openMenu();
    driver().wait(GetParam());
    tapNode("look");
    ASSERT_NE(album(), nullptr) << "the album did not open";
    for (int p = 0; p < album::pageCountFor(photos); ++p) {
        SCOPED_TRACE(p);
        // Each page shows a moment, as it does to a child; uploads are
        // spread over frames.
        driver().wait(0.5);
        std::vector<std::string> held = decodedPhotos();
        std::vector<std::string> expected;
        for (int n = std::max(0, (p - 1) * 8); n < std::min(photos, (p + 2) * 8); ++n) expected.push_back(photoPath(n));
        std::sort(held.begin(), held.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(held, expected);
        tapNode("right");
    }
    tapNode("btn0");
    tapNode("out");
    tapNode("back");
    driver().frames(1);
    std::vector<std::string> held = decodedPhotos();
    std::sort(held.begin(), held.end());
    std::vector<std::string> firstPage;
    for (int n = 0; n < 8; ++n) firstPage.push_back(photoPath(n));
    std::sort(firstPage.begin(), firstPage.end());
    EXPECT_EQ(held, firstPage);
    for (int n = 0; n < photos; ++n) {
        engine::Texture* cached = engine::TextureCache::instance().cached(photoPath(n));
        EXPECT_EQ(cached != nullptr, n < 8) << n;
        if (cached) {
            EXPECT_TRUE(cached->isReduced()) << n;
        }
    }
}

TEST_F(AlbumTest, TheMenuGetsTheFirstPageReadyReducedBeforeLookIsPressed) {
    drawAtFullSize();
    keepPhotos(9);
    openMenu();
    driver().wait(0.5);
    for (int n = 0; n < 9; ++n) {
        SCOPED_TRACE(n);
        engine::Texture* cached = engine::TextureCache::instance().cached(photoPath(n));
        ASSERT_EQ(cached != nullptr, n < 8) << "the first page only";
        if (cached) {
            EXPECT_EQ(cached->pixelWidth(), 192);
        }
    }
    tapNode("look");
    ASSERT_NE(album(), nullptr);
    EXPECT_EQ(slotSprite(0)->texture(), engine::TextureCache::instance().cached(photoPath(0)))
        << "the slot shows the picture got ready on the menu";
}

// Coming back to the menu from another screen and pressing "look" at once,
// before the menu got the first page ready: the press starts it, and the
// release opens the album with the album's pictures and the page decoded.
TEST_F(AlbumTest, PressingLookGetsTheFirstPageReadyForTheRelease) {
    keepPhotos(3);
    launch();
    driver().startAt(Select::createScene());
    driver().wait(0.5);
    driver().startAt(HelloWorld::createScene());
    engine::Node* look = driver().findVisible("look");
    ASSERT_NE(look, nullptr);
    driver().press(engine::testing::Driver::worldCentre(look));
    const unsigned long decodedBefore = engine::TextureCache::instance().decodedNow();
    driver().release();
    ASSERT_NE(album(), nullptr) << "the album did not open";
    EXPECT_EQ(page(), pageOf(0, 3));
    EXPECT_EQ(engine::TextureCache::instance().decodedNow(), decodedBefore) << "decoded on opening the album";
}

// While a page shows, the pages either side are decoded in the background,
// reduced as the slots show them: a turn either way shows those very
// pictures instead of decoding its page, and asks for its own neighbours.
struct TurnCase {
    const char* name;
    const char* button;
    int rightsBefore;  // pages turned right before the turn, from page 0
    int pageAfter;     // the neighbour of page 1 that was not decoded before the turn
};

class NeighboursAhead : public AlbumTest, public ::testing::WithParamInterface<TurnCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, NeighboursAhead,
                         ::testing::Values(TurnCase{"right", "right", 0, 2}, TurnCase{"left", "left", 2, 0}),
                         NamedCase());

TEST_P(NeighboursAhead, ATurnShowsThePhotosDecodedWhileThePageBesideItShowed) {
    drawAtFullSize();
    const TurnCase& c = GetParam();
    keepPhotos(24);
    openAlbum();
    for (int n = 0; n < c.rightsBefore; ++n) tapNode("right");
    // The page shows a moment; uploads are spread over frames.
    driver().wait(0.5);
    std::vector<engine::Texture*> ready;
    for (int slot = 0; slot < 8; ++slot) {
        engine::Texture* cached = engine::TextureCache::instance().cached(photoPath(8 + slot));
        ASSERT_NE(cached, nullptr) << "photo " << 8 + slot << " decoded ahead";
        EXPECT_EQ(cached->pixelWidth(), 192) << "reduced as a slot shows it";
        ready.push_back(cached);
    }
    tapNode(c.button);
    EXPECT_EQ(page(), pageOf(8, 8));
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(slotSprite(slot)->texture(), ready[size_t(slot)]) << slot;
    driver().frames(1);
    EXPECT_NE(engine::TextureCache::instance().cached(photoPath(c.pageAfter * 8)), nullptr)
        << "the page on the far side of the turn has been asked for";
}
