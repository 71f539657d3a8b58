// The game taking dress-up photos one after the other until it is killed:
// the show, its photo, the replay button, the dress-up activity again. Each
// photo number is written to standard output (as an int) once its show has
// completed. Usage: photo_writer ASSETS DATA_DIR
#include <unistd.h>

#include <cstdio>
#include <string>

#include "dressup/dress_girl.h"
#include "engine/audio.h"
#include "engine/platform.h"
#include "engine/store.h"
#include "engine/testing.h"
#include "shell/game.h"
#include "shell/hello_world.h"

namespace {

using engine::testing::Driver;

// Taps the topmost visible `path`, running frames until it shows (at most
// ten seconds of game time); false when it never does.
bool tapWhenShown(Driver& driver, const std::string& path) {
    for (int frame = 0; frame < 600; ++frame) {
        if (engine::Node* node = Driver::findVisible(path)) {
            driver.tap(Driver::worldCentre(node));
            return true;
        }
        driver.frames(1);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: photo_writer ASSETS DATA_DIR\n");
        return 2;
    }
    engine::testing::DriverOptions options;
    options.assetRoot = argv[1];
    options.dataDir = argv[2];
    options.width = 284;
    options.height = 160;
    Game game;
    Driver driver(options);
    engine::AudioEngine::instance().useSilentBackend();
    engine::JavaBridge::registerHostMethod(ZEVRALI_ACTIVITY_CLASS, "displayInterstitial", "()V", [] {});
    for (int activity = 0; activity < 3; ++activity) engine::Store::instance().setBool("isOK_" + std::to_string(activity), true);
    if (!driver.launch()) return 3;
    driver.startAt(HelloWorld::createScene());
    driver.startAt(DressGirl::createScene());
    for (;;) {
        if (!tapWhenShown(driver, "showBtn")) return 4;
        int number = engine::Store::instance().getInt("imageNum", 0) - 1;
        if (!tapWhenShown(driver, "agian")) return 5;
        if (::write(STDOUT_FILENO, &number, sizeof number) != static_cast<ssize_t>(sizeof number)) return 6;
        if (!tapWhenShown(driver, "3")) return 7;
    }
}
