// The screen kit every screen is built with: factories that leave no field
// unset, the node-name lists, fixed-priority listeners that clean up after
// themselves, and the end of an activity.
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>

#include "bag/check_node.h"
#include "bag/pack_up.h"
#include "breakfast/make_food.h"
#include "dressup/dress_girl.h"
#include "face/clean_face.h"
#include "game_fixture.h"
#include "kit/fixed_touch_listener.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "room/soft_room.h"
#include "shell/exit.h"
#include "shell/select.h"
#include "engine/files.h"

// A field without an initializer can read as zero by luck, so the check is meant to hold for
// memory that held something else before. A new field of these classes needs its own line in the
// matching lambda, as nothing here finds it by itself.
TEST(ScreenFactories, EveryFieldStartsZeroWhateverTheMemoryHeld) {
    expectFieldsStartZero<SoftRoom>([](const SoftRoom& r) {
        EXPECT_EQ(r.itemNum, 0);
        EXPECT_EQ(r.itemLabel, nullptr);
        EXPECT_EQ(r.nextBtn, nullptr);
        EXPECT_EQ(r.packUp, nullptr);
        EXPECT_EQ(r.effectNode, nullptr);
        EXPECT_EQ(r.effectTimeline, nullptr);
    });
    expectFieldsStartZero<PackUp>([](const PackUp& p) {
        EXPECT_TRUE(p.items.empty());
        EXPECT_EQ(p.dragged, nullptr);
        EXPECT_FALSE(p.allPacked);
        EXPECT_EQ(p.returnButton, nullptr);
        // The listener is a member object, not a pointer, so its unset state is being
        // unregistered.
        EXPECT_FALSE(p.touchListener.isRegistered());
    });
    expectFieldsStartZero<CheckNode>([](const CheckNode& c) {
        EXPECT_EQ(c.slot, nullptr);
        EXPECT_EQ(c.item, nullptr);
        EXPECT_EQ(c.homePos, engine::Vec2());
        EXPECT_EQ(c.index, 0);
        EXPECT_FALSE(c.packed);
        EXPECT_FALSE(c.returning);
    });
    expectFieldsStartZero<Exit>([](const Exit& e) {
        EXPECT_EQ(e.hostLayer, nullptr);
        EXPECT_FALSE(e.canShowPrompt);
        EXPECT_FALSE(e.hasKeyListener);
    });
}

class KitTest : public GameTest {};

// The file written here lacks "home" and "2", and its button "3" has no child "s". That makes four
// missing names: "home", "2", "2/s" (gone with its parent) and "3/s". "1/s" is present and so is
// not expected in the log.
TEST_F(KitTest, MissingChildrenAreLoggedOnceNamingFileAndNodeAndTheScreenStillWorks) {
    // A selection screen file without "home" and "2", found before the one
    // in res/.
    auto folder = dataDir_ / "override";
    // The stream below does not create folders. It is a temporary, closed at the end of its
    // statement, so the file is complete before the search path is added.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "SelectScene.csb") << R"({"format": "zevrali-scene", "version": 1, "root":
        {"type": "layer", "name": "root", "children": [
            {"type": "button", "name": "0", "position": [178, 290], "normal": "image/select/btn0.png"},
            {"type": "button", "name": "1", "position": [438, 290], "normal": "image/select/btn1.png",
             "children": [{"type": "sprite", "name": "s", "image": "image/select/btn1.png"}]},
            {"type": "button", "name": "3", "position": [958, 290], "normal": "image/select/btn3.png"}]}})";
    engine::Files::instance().addSearchPath(folder.string(), true);
    engine::testing::LogCapture log;
    startAt<Select>();
    // Every name of the list is checked at the door, looked up later or not.
    for (const char* name : {"\"home\"", "\"2\"", "\"2/s\"", "\"3/s\""})
        EXPECT_EQ(log.count(std::string("SelectScene.csb: ") + name + ": no such node"), 1) << name;
    // Guards the other direction: the screen may not look up a name that its list leaves out.
    EXPECT_EQ(log.count("not in the screen's list"), 0);

    driver().startAt(Select::createScene());
    // The capture still holds the first visit's lines, so the total stays at four instead of
    // growing to eight.
    EXPECT_EQ(log.count("no such node"), 4) << "a second visit logs nothing new";
    tapNode("0");
    EXPECT_EQ(driver().screenName(), "SoftRoom");
}

TEST_F(KitTest, FixedListenerLeavesWithItsOwnerAndIgnoresTouchesWhileThePromptIsOpen) {
    startAt<Select>();
    int began = 0, ended = 0, cancelled = 0;
    auto owner = std::make_unique<kit::FixedTouchListener>();
    // The begin callback returns true on every call, so the listener claims each touch it is
    // offered and the end or cancel callback can follow. There is no move callback.
    owner->start(
        -1, [&](engine::Touch*) { return ++began > 0; }, nullptr, [&](engine::Touch*) { ++ended; },
        [&](engine::Touch*) { ++cancelled; });
    const engine::Vec2 empty(568, 600);

    driver().tap(empty);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);

    // This press raises began to 2 before the prompt opens. The touch is then cancelled instead of
    // ended, and the tap under the prompt must leave began at 2.
    driver().press(empty);
    driver().keyBack();  // the prompt pauses the game under the held touch
    driver().release();
    EXPECT_EQ(ended, 1) << "a touch lifted under the prompt does not act";
    EXPECT_EQ(cancelled, 1);
    driver().tap(empty);
    EXPECT_EQ(began, 2) << "no new touch is claimed while the prompt is open";
    // Closing the prompt first matters twice: the listener count is taken without the prompt's own
    // listeners, and the last tap cannot be ignored merely because the game is paused.
    driver().keyBack();

    const size_t before = engine::EventDispatcher::instance().listenerCount();
    owner.reset();
    EXPECT_EQ(engine::EventDispatcher::instance().listenerCount(), before - 1);
    driver().tap(empty);  // nothing left to call into the destroyed owner
    EXPECT_EQ(began, 2);
}

// The completion is stored at once, while the switch waits for a timer. At 60 frames a second, 59
// frames fall just short of the second; two more cover the tick that fires and the frame that
// changes the screen.
TEST_F(KitTest, FinishingAnActivityStoresItAndOpensTheSelectionOneSecondLater) {
    startAt<SoftRoom>();
    engine::Node* screen = driver().runningScene()->children().front().get();
    // The index passed in decides what is stored, not the screen it is called from: the room is
    // the first activity, yet index 2 is marked done here. That hides "3/s" on the selection,
    // since finishing one activity unlocks the following one.
    kit::finishActivity(screen, 2);
    EXPECT_TRUE(store().getBool(kit::keys::completion(2)));
    driver().frames(59);
    EXPECT_EQ(driver().screenName(), "SoftRoom");
    driver().frames(2);
    EXPECT_EQ(driver().screenName(), "Select");
    EXPECT_EQ(driver().findVisible("3/s"), nullptr) << "activity 3 unlocked";
}

// A touch only starts a sound: each screen's effects are decoded by the
// time it is on screen (here on SDL's dummy audio device).
TEST_F(KitTest, EveryScreenHasItsEffectsDecodedWhenItShows) {
    if (!engine::kHasThreads) GTEST_SKIP() << "no audio device without threads";
    struct ScreenCase {
        const char* name;
        engine::Scene* (*createScene)();
        const kit::ScreenNames& (*names)();
    };
    // A new screen has to be added here to be covered. The name is compared with the running
    // screen, so a wrong pairing of name and factory fails before its sounds are looked at.
    const ScreenCase screens[] = {
        {HelloWorld::kName, HelloWorld::createScene, HelloWorld::screenNames},
        {Select::kName, Select::createScene, Select::screenNames},
        {SoftRoom::kName, SoftRoom::createScene, SoftRoom::screenNames},
        {CleanFace::kName, CleanFace::createScene, CleanFace::screenNames},
        {MakeFood::kName, MakeFood::createScene, MakeFood::screenNames},
        {DressGirl::kName, DressGirl::createScene, DressGirl::screenNames},
    };
    launch();
    for (const ScreenCase& screen : screens) {
        SCOPED_TRACE(screen.name);
        // A screen also gets effects ready for the one after it, so without this reset a screen
        // could pass on what its predecessor had decoded. It has to come before createScene, as
        // the screen's own loading would be thrown away otherwise.
        engine::AudioEngine::shutDown();  // nothing decoded before the screen is built
        driver().startAt(screen.createScene());
        ASSERT_EQ(driver().screenName(), screen.name);
        ASSERT_TRUE(engine::AudioEngine::instance().hasDevice());
        int effects = 0;
        for (const std::string& file : screen.names().files) {
            // The names list also holds files that are not sounds, and the music is not an effect,
            // so both are passed over.
            if (!file.ends_with(".mp3") || file == kit::kMusicFile) continue;
            ++effects;
            EXPECT_TRUE(engine::AudioEngine::instance().isEffectLoaded(file)) << file;
        }
        // With no effect in the list the loop above would check nothing and still pass.
        EXPECT_GT(effects, 0);
    }
}
