// Random play of the whole game, headless: the input's bytes become taps on
// visible nodes and on points, drags, cancelled touches, the back key and
// trips to the background. Each run starts at one screen or stage (the first
// byte picks it) with every activity unlocked and three photos in the album,
// and is pulled back there when play has wandered off for a while.
//
// A stage is reached by playing the first lines of one of the playthrough
// scripts (their expectations left out), so every stage of every activity
// can be a starting point without this file knowing the game's rules.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/platform.h"
#include "engine/store.h"
#include "engine/testing.h"
#include "engine/ui.h"
#include "script.h"
#include "shell/game.h"
#include "shell/hello_world.h"

namespace fs = std::filesystem;
using engine::Vec2;
using engine::testing::Driver;

namespace {

constexpr int kCommandsPerRun = 400;
constexpr unsigned long kRunsPerReport = 25;
// Commands played away from the run's screen before play is brought back.
constexpr int kStrayCommands = 40;
constexpr float kDesignWidth = 1136, kDesignHeight = 640;

// The script lines that lead to one stage; no lines is the intro itself.
struct Start {
    std::string name;
    std::vector<std::string> lines;
};

const char* const kPlaythroughs[] = {
    "tests/host/scripts/room_playthrough.script",      "tests/host/scripts/face_playthrough.script",
    "tests/host/scripts/breakfast_playthrough.script", "tests/host/scripts/dress_playthrough.script",
    "tests/host/scripts/album_nine_photos.script",     "tests/host/scripts/menu_to_prompt.script",
    "docs/room.script",                                 "docs/food.script",
};

bool isPlayLine(const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    // Reads and outputs are no play; the intro's wait is replaced by starting at the menu.
    return !verb.empty() && verb[0] != '#' && verb != "expect" && verb != "shot" && verb != "dump" &&
           verb != "set" && line.rfind("wait 6", 0) != 0;
}

// The intro, the main menu, and every prefix of every playthrough that ends
// on a new screen or after a touch (the stages of the activities).
std::vector<Start> loadStarts() {
    std::vector<Start> starts{{"intro", {}}, {"main menu", {}}};
    for (const char* file : kPlaythroughs) {
        std::ifstream in(std::string(ZEVRALI_SOURCE_DIR) + "/" + file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!isPlayLine(line)) continue;
            lines.push_back(line);
            starts.push_back({std::string(file) + ":" + std::to_string(lines.size()), lines});
        }
    }
    return starts;
}

const std::vector<Start>& starts() {
    static const std::vector<Start> all = loadStarts();
    return all;
}

const fs::path& dataDir() {
    static const fs::path dir = [] {
        // In memory where the machine has it: the store syncs every set.
        std::string pattern = fs::is_directory("/dev/shm") ? "/dev/shm/zevrali-random-play-XXXXXX"
                                                            : "/tmp/zevrali-random-play-XXXXXX";
        return fs::path(mkdtemp(pattern.data()));
    }();
    return dir;
}

// Every activity done once and three real photos, as the show writes them.
void freshProgress() {
    std::error_code ec;
    fs::remove_all(dataDir(), ec);
    fs::create_directories(dataDir(), ec);
    const fs::path photo = fs::path(ZEVRALI_SOURCE_DIR) / "docs/screenshots/dress-show.png";
    for (int n = 0; n < 3; ++n) fs::copy_file(photo, dataDir() / ("screen" + std::to_string(n) + ".png"), ec);
}

void seedKeys() {
    engine::Store& store = engine::Store::instance();
    for (int i = 0; i < 4; ++i) store.setBool("isOK_" + std::to_string(i), true);
    store.setInt("imageNum", 3);
    store.setString("theSavePath", dataDir().string() + "/");
    store.setBool("isHaveNew", true);
}

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    float fraction() { return next() / 255.0f; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The visible nodes of the running scene with an area to touch, buttons
// first when `buttonsOnly`.
std::vector<engine::Node*> touchable(bool buttonsOnly) {
    std::vector<engine::Node*> found;
    engine::Scene* scene = Driver::runningScene();
    if (!scene) return found;
    for (engine::Node* node : engine::drawOrder(scene, true)) {
        engine::Size size = node->boundingBox().size;
        if (size.width <= 0 || size.height <= 0 || node == scene) continue;
        if (buttonsOnly && !dynamic_cast<engine::ui::Button*>(node)) continue;
        found.push_back(node);
    }
    return found;
}

class RandomPlay {
public:
    RandomPlay(Driver& driver, Bytes& bytes) : driver_(driver), bytes_(bytes) {}

    void enter(const Start& start) {
        if (start.name != "intro") driver_.startAt(HelloWorld::createScene());
        std::string script;
        for (const std::string& line : start.lines) script += line + "\n";
        std::istringstream in(script);
        std::ostringstream ignored;
        host::runScript(driver_, in, ignored);
        home_ = Driver::screenName();
    }

    // One command; false once the game has ended.
    bool play(const Start& start) {
        if (engine::Director::instance().hasEnded()) return false;
        strayed_ = Driver::screenName() == home_ ? 0 : strayed_ + 1;
        if (strayed_ > kStrayCommands) {
            strayed_ = 0;
            enter(start);
        }
        switch (bytes_.next() % 12) {
            case 0: case 1: case 2: case 3: tapNode(true); break;
            case 4: tapNode(false); break;
            case 5: driver_.tap(point()); break;
            case 6: drag(); break;
            case 7: cancelledTouch(); break;
            case 8: driver_.keyBack(); break;
            case 9: awayAndBack(); break;
            default: driver_.frames(1 + bytes_.next() % 30); break;
        }
        return true;
    }

private:
    Vec2 point() { return Vec2(bytes_.fraction() * kDesignWidth, bytes_.fraction() * kDesignHeight); }

    Vec2 nodeOrPoint(bool buttonsOnly) {
        std::vector<engine::Node*> nodes = touchable(buttonsOnly);
        if (nodes.empty()) return point();
        return Driver::worldCentre(nodes[bytes_.next() % nodes.size()]);
    }

    void tapNode(bool buttonsOnly) { driver_.tap(nodeOrPoint(buttonsOnly)); }

    void drag() {
        Vec2 from = nodeOrPoint(bytes_.next() % 2 == 0);
        Vec2 to = bytes_.next() % 2 ? nodeOrPoint(false) : point();
        driver_.drag(from, to, (bytes_.next() % 60) / 60.0);
    }

    void cancelledTouch() {
        driver_.press(nodeOrPoint(true));
        for (int i = bytes_.next() % 8; i > 0; --i) driver_.move(point());
        driver_.cancel();
    }

    void awayAndBack() {
        driver_.background();
        driver_.frames(bytes_.next() % 4);
        driver_.foreground();
        driver_.frames(1);
    }

    Driver& driver_;
    Bytes& bytes_;
    std::string home_;
    int strayed_ = 0;
};

unsigned long commandsPlayed = 0;
unsigned long runs = 0;

void reportCounts() {
    std::fprintf(stderr, "random play: %lu commands in %lu runs over %zu starting points\n", commandsPlayed, runs,
                 starts().size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    starts();
    std::atexit(reportCounts);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    freshProgress();
    Bytes bytes(data, size);
    const Start& start = starts()[(size_t(bytes.next()) << 8 | bytes.next()) % starts().size()];
    {
        // The game outlives the driver, whose end takes the scenes down.
        auto game = std::make_unique<Game>();
        engine::testing::DriverOptions options;
        options.assetRoot = ZEVRALI_SOURCE_DIR;
        options.dataDir = dataDir().string() + "/";
        // A quarter of the design size on each axis: the same drawing path
        // at a sixteenth of the pixels, so more play fits the same time.
        options.width = 284;
        options.height = 160;
        Driver driver(options);
        engine::AudioEngine::instance().useSilentBackend();
        engine::JavaBridge::registerHostMethod(ZEVRALI_ACTIVITY_CLASS, "displayInterstitial", "()V", [] {});
        seedKeys();
        if (driver.launch()) {
            driver.frames(1);
            RandomPlay play(driver, bytes);
            play.enter(start);
            for (int i = 0; i < kCommandsPerRun && bytes.more() && play.play(start); ++i) ++commandsPlayed;
        }
        // Also every so often, so that a run a sanitizer stops has its count.
        if (++runs % kRunsPerReport == 0) reportCounts();
    }
    engine::JavaBridge::clearHostMethods();
    engine::setLogSink(nullptr);
    return 0;
}
