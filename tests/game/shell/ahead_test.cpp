// While a screen is shown, the pictures of the screen a child goes to next
// are decoded ahead, and those of screens it cannot lead to are not held.
#include "case_names.h"
#include "bag/pack_up.h"
#include "dressup/dress_girl.h"
#include "engine/audio.h"
#include "engine/scenefile.h"
#include "face/clean_face.h"
#include "game_fixture.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "room/soft_room.h"
#include "shell/activities.h"

namespace {

std::vector<std::string> picturesOf(const std::string& sceneFile) { return engine::SceneLoader::pictureNames(sceneFile); }

int countCached(const std::vector<std::string>& pictures) {
    return static_cast<int>(std::count_if(pictures.begin(), pictures.end(), [](const std::string& name) {
        return engine::TextureCache::instance().cached(name) != nullptr;
    }));
}

using test_support::PrintTo;

// A screen shown for a moment (uploads are spread over frames; a child looks
// a moment before a tap), with the first `activitiesDone` activities done.
class ScreenShownTest : public GameTest {
protected:
    void showForAMoment(int activitiesDone, engine::Scene* (*screen)()) {
        launch();
        for (int i = 0; i < activitiesDone; ++i) store().setBool(kit::keys::completion(i), true);
        driver().startAt(screen());
        driver().wait(0.5);
    }
};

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

class ScreensAhead : public ScreenShownTest, public ::testing::WithParamInterface<AheadCase> {};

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
    showForAMoment(GetParam().activitiesDone, GetParam().screen);
    std::vector<std::string> ready = picturesOf(GetParam().readySceneFile);
    ASSERT_FALSE(ready.empty());
    EXPECT_EQ(countCached(ready), static_cast<int>(ready.size()));
    std::vector<std::string> absent =
        onlyIn(GetParam().absentSceneFile, {GetParam().ownSceneFile, GetParam().readySceneFile});
    ASSERT_FALSE(absent.empty());
    EXPECT_EQ(countCached(absent), 0);
}

// The sound effects of the screen a child goes to next are decoded while
// the screen before it shows, so that its first frame decodes none.
struct EffectsCase {
    const char* name;
    int activitiesDone;
    engine::Scene* (*screen)();
    const kit::ScreenNames& (*own)();
    const kit::ScreenNames& (*next)();
};

class EffectsAhead : public ScreenShownTest, public ::testing::WithParamInterface<EffectsCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, EffectsAhead,
                         ::testing::Values(EffectsCase{"selection gets the face washing ready", 1,
                                                       &Select::createScene, &Select::screenNames,
                                                       &CleanFace::screenNames},
                                           EffectsCase{"room gets its bag ready", 0, &SoftRoom::createScene,
                                                       &SoftRoom::screenNames, &PackUp::screenNames}),
                         NamedCase());

TEST_P(EffectsAhead, TheNextScreensSoundEffectsAreDecodedWhileTheScreenIsShown) {
    if (!engine::kHasThreads) GTEST_SKIP() << "no audio device without threads";
    showForAMoment(GetParam().activitiesDone, GetParam().screen);
    std::vector<std::string> effects = kit::effectsOf(GetParam().next());
    for (const std::string& own : kit::effectsOf(GetParam().own())) std::erase(effects, own);
    ASSERT_FALSE(effects.empty());
    for (const std::string& effect : effects)
        EXPECT_TRUE(engine::AudioEngine::instance().isEffectLoaded(effect)) << effect;
}

// The menu and the selection are one tap away from every screen (the home
// button, the end of an activity), the album one more from the menu: their
// pictures stay decoded throughout.
struct HubCase {
    const char* name;
    int activitiesDone;
    engine::Scene* (*screen)();
};

class HubsAhead : public ScreenShownTest, public ::testing::WithParamInterface<HubCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, HubsAhead,
                         ::testing::Values(HubCase{"an activity", 0, &CleanFace::createScene},
                                           HubCase{"the selection with every activity done",
                                                   shell::kActivityCount, &Select::createScene},
                                           HubCase{"the dress-up", 0, &DressGirl::createScene}),
                         NamedCase());

TEST_P(HubsAhead, TheMenusTheAlbumsAndTheSelectionsPicturesStayDecoded) {
    showForAMoment(GetParam().activitiesDone, GetParam().screen);
    std::vector<std::string> hubs;
    for (const char* file : {"MainScene.csb", "PhotoLayer.csb", "SelectScene.csb"})
        for (const std::string& picture : picturesOf(file)) hubs.push_back(picture);
    for (int i = 1; i <= shell::kActivityCount; ++i)
        hubs.push_back("image/select/0" + std::to_string(i) + "_01.png");  // an activity's "done" picture
    EXPECT_EQ(countCached(hubs), static_cast<int>(hubs.size()));
}

// The end of the dress-up: "agian" opens the selection, whose home button
// opens the menu; neither waits for a picture to be decoded.
TEST_F(GameTest, AfterTheDressUpsPhotoTheSelectionAndTheMenuOpenWithNothingToDecode) {
    launch();
    for (int i = 0; i < shell::kActivityCount - 1; ++i) store().setBool(kit::keys::completion(i), true);
    driver().startAt(HelloWorld::createScene());
    driver().startAt(DressGirl::createScene());
    driver().wait(0.5);
    tapNode("showBtn");
    driver().wait(2);
    ASSERT_TRUE(driver().findVisible("agian")) << "the show did not complete";
    const unsigned long decodedBefore = engine::TextureCache::instance().decodedNow();
    tapNode("agian");
    ASSERT_EQ(driver().screenName(), "Select");
    EXPECT_EQ(engine::TextureCache::instance().decodedNow(), decodedBefore) << "decoded opening the selection";
    tapNode("home");
    ASSERT_EQ(driver().screenName(), "HelloWorld");
    EXPECT_EQ(engine::TextureCache::instance().decodedNow(), decodedBefore) << "decoded opening the menu";
}

}  // namespace
