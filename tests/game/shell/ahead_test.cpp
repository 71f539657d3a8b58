// While a screen is shown, the pictures of the screen a child goes to next
// are decoded ahead, and those of screens it cannot lead to are not held.
#include "case_names.h"
#include "bag/pack_up.h"
#include "engine/scenefile.h"
#include "face/clean_face.h"
#include "game_fixture.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "room/soft_room.h"

namespace {

std::vector<std::string> picturesOf(const std::string& sceneFile) { return engine::SceneLoader::pictureNames(sceneFile); }

int countCached(const std::vector<std::string>& pictures) {
    return static_cast<int>(std::count_if(pictures.begin(), pictures.end(), [](const std::string& name) {
        return engine::TextureCache::instance().cached(name) != nullptr;
    }));
}

using test_support::PrintTo;

struct AheadCase {
    const char* name;
    int activitiesDone;
    engine::Scene* (*screen)();
    const char* ownSceneFile;
    const char* readySceneFile;   // every picture decoded ahead
    const char* absentSceneFile;  // none held but those the other two share
};

// The pictures of `file` that the other files do not show too.
std::vector<std::string> onlyIn(const std::string& file, std::initializer_list<std::string> others) {
    std::vector<std::string> pictures = picturesOf(file);
    for (const std::string& other : others)
        for (const std::string& shared : picturesOf(other)) std::erase(pictures, shared);
    return pictures;
}

class ScreensAhead : public GameTest, public ::testing::WithParamInterface<AheadCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreensAhead,
    ::testing::Values(AheadCase{"menu gets the selection and the album ready", 0, &HelloWorld::createScene,
                                "MainScene.csb", "SelectScene.csb", "SoftRoomScene.csb"},
                      AheadCase{"selection gets the first activity ready", 0, &Select::createScene,
                                "SelectScene.csb", "SoftRoomScene.csb", "CleanScene.csb"},
                      AheadCase{"selection gets the activity in turn ready", 1, &Select::createScene,
                                "SelectScene.csb", "CleanScene.csb", "SoftRoomScene.csb"},
                      AheadCase{"room gets its bag ready", 0, &SoftRoom::createScene,
                                "SoftRoomScene.csb", "PackUpScene.csb",
                                "CleanScene.csb"}),
    NamedCase());

TEST_P(ScreensAhead, TheNextScreensPicturesAreDecodedWhileTheScreenIsShown) {
    launch();
    for (int i = 0; i < GetParam().activitiesDone; ++i) store().setBool(kit::keys::completion(i), true);
    driver().startAt(GetParam().screen());
    // Uploads are spread over frames; a child looks a moment before a tap.
    driver().wait(0.5);
    std::vector<std::string> ready = picturesOf(GetParam().readySceneFile);
    ASSERT_FALSE(ready.empty());
    EXPECT_EQ(countCached(ready), static_cast<int>(ready.size()));
    std::vector<std::string> absent =
        onlyIn(GetParam().absentSceneFile, {GetParam().ownSceneFile, GetParam().readySceneFile});
    ASSERT_FALSE(absent.empty());
    EXPECT_EQ(countCached(absent), 0);
    EXPECT_EQ(countCached(engine::SceneLoader::pictureNames("PhotoLayer.csb")) > 0,
              GetParam().screen == &HelloWorld::createScene)
        << "the album only from the menu";
}

TEST_F(GameTest, AFinishedActivityGetsTheSelectionScreenReadyBeforeItGoesThere) {
    startAt<CleanFace>();
    driver().frames(3);
    std::vector<std::string> selection = {"image/select/01_01.png", "image/select/02_01.png"};
    EXPECT_EQ(countCached(selection), 0);
    kit::finishActivity(driver().runningScene()->children().front().get(), 1);
    driver().frames(3);
    EXPECT_EQ(countCached(selection), 2);
}

}  // namespace
