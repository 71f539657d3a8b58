// The photo store's edges: where its folder is read from, its count at the
// largest integer and its commit before the photo.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <thread>

#include "case_names.h"
#include "album_fixture.h"
#include "album/photo_store.h"
#include "engine/files.h"
#include "dressup/dress_girl.h"

namespace {

// Runs `body` with `dir` as the working folder, then puts the old one back.
template <class Body>
void inFolder(const std::filesystem::path& dir, Body body) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    body();
    std::filesystem::current_path(before);
}

}  // namespace

class PhotoFolderTest : public AlbumTest {
protected:
    void showOnce() {
        startAt<DressGirl>();
        tapNode("showBtn");
        driver().frames(2);
        ASSERT_TRUE(driver().findVisible("agian")) << "the show did not complete";
    }
};

// A data folder given relative to where the game starts is made absolute,
// so the folder the first photo stores still holds the photos when the game
// is started from anywhere else.
TEST_F(PhotoFolderTest, ARelativeDataFolderIsStoredAbsolute) {
    inFolder(dataDir_.parent_path(), [&] { engine::Files::instance().setWritableFolder(dataDir_.filename().string()); });
    EXPECT_EQ(engine::Files::instance().writableFolder(), photoFolder());
    showOnce();
    EXPECT_EQ(store().getString(kit::keys::theSavePath, ""), photoFolder());
    inFolder("/", [&] {
        driver().startAt(HelloWorld::createScene());
        tapNode("look");
        EXPECT_EQ(slotPicture(0), photoPath(0)) << "the photo is found from another working folder";
    });
}

// A relative folder stored by an earlier run names the writable folder.
TEST_F(PhotoFolderTest, ARelativeFolderAlreadyStoredIsReadAsTheWritableFolder) {
    keepPhotos(2);
    store().setString(kit::keys::theSavePath, "reldata/");
    inFolder("/", [&] { openAlbum(); });
    EXPECT_EQ(page(), pageOf(0, 2));
    tapNode("btn1");
    EXPECT_TRUE(enlargedShown());
    EXPECT_EQ(store().getString(kit::keys::theSavePath, ""), "reldata/") << "the stored key is left as it was";
}

using test_support::PrintTo;

struct CountCase {
    const char* name;
    int before;
    int after;
};

class PhotoCount : public PhotoFolderTest, public ::testing::WithParamInterface<CountCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, PhotoCount,
                         ::testing::Values(CountCase{"fresh", 0, 1}, CountCase{"some", 41, 42},
                                           CountCase{"one below the largest", INT_MAX - 1, INT_MAX},
                                           CountCase{"the largest", INT_MAX, INT_MAX}),
                         NamedCase());

// A show reserves the next number; at the largest integer the count stays
// there (no overflow), and the album still lists its first page.
TEST_P(PhotoCount, AShowAdvancesTheCountUpToItsLargestValue) {
    store().setInt(kit::keys::imageNum, GetParam().before);
    showOnce();
    EXPECT_EQ(store().getInt(kit::keys::imageNum, 0), GetParam().after);
    driver().startAt(HelloWorld::createScene());
    tapNode("look");
    ASSERT_NE(album(), nullptr);
    EXPECT_EQ(album()->imageCount, GetParam().after);
    EXPECT_EQ(album()->pageCount, GetParam().after / 8 + (GetParam().after % 8 > 0));
}

// The store file locked by another connection, as another process may hold
// it, until destroyed; the store waits for it up to `wait` from its next
// opening of the file.
class StoreFileLocked {
public:
    StoreFileLocked(std::string file, std::chrono::seconds wait) {
        engine::Store::shutDown();
        engine::Store::setLockWait(wait);
        locked_ = sqlite3_open(file.c_str(), &db_) == SQLITE_OK &&
                  sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~StoreFileLocked() { release(); }
    bool locked() const { return locked_; }
    void release() {
        if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
        engine::Store::setLockWait(std::chrono::seconds(2));
    }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

// A number handed out is in the file before its photo is, so a game killed
// right after the photo still counts it and no later show overwrites it; and
// the game thread never waits for that commit: with the file locked through
// the show, the show goes on and the photo waits.
TEST_F(PhotoFolderTest, APhotoIsWrittenOnlyAfterItsNumberIsInTheStoreFile) {
    store().setInt(kit::keys::imageNum, 5);
    StoreFileLocked lock(store().filePath(), std::chrono::seconds(20));
    ASSERT_TRUE(lock.locked());

    startAt<DressGirl>();
    tapNode("showBtn");
    // A frame drawn hands the photo to the capture's worker; a frame after
    // that would wait for the worker, as the test driver does.
    for (int frame = 0; frame < 3 && engine::CaptureQueue::instance().hasRequest(); ++frame) driver().frames(1);
    ASSERT_TRUE(engine::CaptureQueue::instance().busy()) << "the show took no photo";
    // Without the wait the worker writes the photo in a few milliseconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!std::filesystem::exists(photoPath(5)) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(std::filesystem::exists(photoPath(5))) << "the photo was written before its number was in the file";

    lock.release();
    driver().frames(2);
    EXPECT_TRUE(driver().findVisible("agian")) << "the show did not complete";
    EXPECT_TRUE(std::filesystem::exists(photoPath(5)));
    engine::Store::shutDown();
    EXPECT_EQ(store().getInt(kit::keys::imageNum, 0), 6) << "read back from the file";
}

// A photo killed between its write and its rename leaves its temporary file;
// the next start removes those of processes that are gone, and nothing else.
TEST_F(PhotoFolderTest, TemporaryFilesOfGoneWritersAreRemovedAtStartUp) {
    pid_t gone = ::fork();
    if (gone < 0) GTEST_SKIP() << "no process to fork here (WebAssembly)";
    if (gone == 0) _exit(0);
    ::waitpid(gone, nullptr, 0);
    auto touch = [&](const std::string& name) { std::ofstream(dataDir_ / name) << "half a photo"; };
    const std::string ofGone = "screen0.png.tmp-" + std::to_string(gone) + "-0";
    const std::string ofThisId = "screen1.png.tmp-" + std::to_string(::getpid()) + "-3";
    const std::string ofLiveWriter = "screen2.png.tmp-1-0";  // process 1 runs as long as the machine does
    const std::vector<std::string> kept = {ofLiveWriter, "screen0.png", "notes.tmp-", "notes.tmp-12-x"};
    for (const std::string& name : {ofGone, ofThisId}) touch(name);
    writePhoto(0);
    for (const std::string& name : {ofLiveWriter, std::string("notes.tmp-"), std::string("notes.tmp-12-x")}) touch(name);
    launch();
    std::vector<std::string> left;
    // The store, opened at the launch, keeps its own files there.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_))
        if (!entry.path().filename().string().starts_with("store.sqlite")) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    std::vector<std::string> wanted = kept;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(left, wanted);
}

// Photos are opened only as plain files of the data folder: a symbolic link
// there, to a picture elsewhere or to another photo, is an empty frame.
TEST_F(PhotoFolderTest, ALinkInTheDataFolderIsNotFollowed) {
    keepPhotos(1);
    const std::filesystem::path outside = dataDir_.string() + "-outside";
    std::filesystem::create_directories(outside);
    std::filesystem::copy_file(photoPath(0), outside / "picture.png");
    std::filesystem::create_symlink(outside / "picture.png", photoPath(1));
    std::filesystem::create_symlink(photoPath(0), photoPath(2));
    std::filesystem::create_directory_symlink(outside, dataDir_ / "linked");
    store().setInt(kit::keys::imageNum, 3);
    engine::testing::LogCapture log;
    openAlbum();
    EXPECT_EQ(page(), (std::vector<std::string>{photoPath(0), kEmptyFrame, kEmptyFrame, kEmptyFrame, kEmptyFrame,
                                                kEmptyFrame, kEmptyFrame, kEmptyFrame}));
    EXPECT_EQ(engine::Files::instance().fullPath((dataDir_ / "linked" / "picture.png").string()), "")
        << "nor a file below a linked folder";
    EXPECT_EQ(engine::Files::instance().fullPath(photoPath(0)), photoPath(0));
    std::filesystem::remove_all(outside);
}

// A folder key of a megabyte (a damaged store) gives short log lines.
TEST_F(PhotoFolderTest, AHugeFolderKeyGivesShortLogLines) {
    store().setInt(kit::keys::imageNum, 2);
    store().setString(kit::keys::theSavePath, "/" + std::string(1 << 20, 'x') + "/");
    engine::testing::LogCapture log;
    openAlbum();
    EXPECT_EQ(page(), pageOf(0, 0)) << "the photos are not found";
    ASSERT_FALSE(log.lines().empty());
    for (const auto& line : log.lines()) EXPECT_LT(line.text.size(), 900u) << line.text.substr(0, 100);
}

// The enlarged view decodes a photo far bigger than the screen to the
// screen's pixels, yet lays it out by its own size over the whole screen.
TEST_F(PhotoFolderTest, AnEnlargedPhotoHoldsNoMorePixelsThanTheScreen) {
    writePhoto(0, 3000, 3000);
    store().setInt(kit::keys::imageNum, 1);
    store().setString(kit::keys::theSavePath, photoFolder());
    openAlbum();
    tapNode("btn0");
    ASSERT_TRUE(enlargedShown());
    engine::Texture* photo = enlarged()->texture();
    ASSERT_NE(photo, nullptr);
    EXPECT_LE(photo->pixelWidth(), 1136);
    EXPECT_LE(photo->pixelHeight(), 640);
    EXPECT_EQ(photo->width(), 3000);
    EXPECT_EQ(enlarged()->boundingBox().size, engine::Size(1136, 640)) << "it still covers the screen";
    for (const engine::Texture* texture : engine::Texture::live()) {
        if (texture->path() != photoPath(0)) continue;
        EXPECT_LE(size_t(texture->pixelWidth()) * size_t(texture->pixelHeight()), size_t(1136) * 640)
            << "no copy holds all of its pixels";
    }
}
