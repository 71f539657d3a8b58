// The desktop host: plays the part of the Android activity on Linux. It makes
// the surface (a window, or an offscreen surface when headless), calls the
// start-up entry, delivers input and the lifecycle, and runs scripts.
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/audio.h"
#include "engine/base.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/testing.h"
#include "gl_probe.h"
#include "options.h"
#include "picture_memory.h"
#include "script.h"
#include "startup.h"
#include "stop_signals.h"
#include "window_loop.h"

namespace {

std::string defaultAssetRoot() {
#ifdef ZEVRALI_DATA_DIR
    if (std::filesystem::is_directory(ZEVRALI_DATA_DIR "/res")) return ZEVRALI_DATA_DIR;
#endif
    return ZEVRALI_SOURCE_DIR;
}

void registerDesktopInterstitial() {
    engine::JavaBridge::registerHostMethod(ZEVRALI_ACTIVITY_CLASS, "displayInterstitial", "()V", [] {
        engine::logDebug("host", "displayInterstitial: no advertisements on the desktop");
    });
}

// `--script -`: the commands come from standard input, line by line.
const std::string kScriptFromInput = "-";

// The whole script, read before the game starts so that a path that is no
// readable file stops the run at once.
bool readScript(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "script " + path + " is a folder, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    if (in) content << in.rdbuf();
    if (!in || in.bad()) {
        error = "cannot read script " + path + ": " + std::strerror(errno);
        return false;
    }
    text = content.str();
    return true;
}

int runHeadless(const host::Options& options, const std::string& assets, const std::string& script) {
    engine::testing::DriverOptions driverOptions;
    driverOptions.assetRoot = assets;
    driverOptions.dataDir = options.dataDir;
    driverOptions.width = options.width;
    driverOptions.height = options.height;
    driverOptions.recordSounds = !options.script.empty();
    driverOptions.stopRequested = [] { return host::caughtStopSignal() != 0; };
    engine::testing::Driver driver(driverOptions);
    if (options.mute) engine::AudioEngine::instance().useSilentBackend();
    registerDesktopInterstitial();
    JNI_OnLoad(nullptr, nullptr);
    if (!driver.launch()) return 1;
    int status = 0;
    if (options.script == kScriptFromInput) {
        // Each line is played as it arrives, so a tool can drive the game live.
        status = host::runScript(driver, std::cin, std::cerr);
    } else if (!options.script.empty()) {
        std::istringstream lines(script);
        status = host::runScript(driver, lines, std::cerr);
    } else {
        auto& director = engine::Director::instance();
        for (long frame = 0; !director.hasEnded() && !driver.stopRequested() &&
                             (options.frames < 0 || frame < options.frames);
             ++frame)
            driver.frames(1);
    }
    // Stopped by a signal: the shell's convention for a run it ended.
    if (int signal = host::caughtStopSignal()) return 128 + signal;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    host::returnFreedPicturesToTheSystem();
    std::string error;
    auto parsed = host::parseOptions(argc, argv, error);
    if (!parsed) {
        std::cerr << "zevrali: " << error << '\n' << host::usageLine() << '\n';
        return 2;
    }
    const host::Options& options = *parsed;
    if (options.help) {
        std::cout << host::usageLine() << '\n' << host::helpText();
        return 0;
    }
    // A player needs no debug lines; a developer asks for them.
    if (!options.verbose) engine::setLowestPrintedLevel(engine::LogLevel::Info);
    if (options.glProbe) return host::runGlProbe();
    // Headless without --mute still plays through SDL_mixer, into the dummy device.
    if (options.headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (options.headless) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string assets = options.assets.empty() ? defaultAssetRoot() : options.assets;
    if (!std::filesystem::is_directory(assets)) {
        std::cerr << "zevrali: asset folder " << assets << " does not exist\n" << host::usageLine() << '\n';
        return 2;
    }
    std::string script;
    if (!options.script.empty() && options.script != kScriptFromInput && !readScript(options.script, script, error)) {
        std::cerr << "zevrali: " << error << '\n';
        return 2;
    }
    if (options.headless) host::catchStopSignals();
    // A window's frames go before the machine's other work; a headless run
    // draws as fast as it can and has no frame to keep. Before any thread
    // starts, so that the engine's workers start below it.
    if (!options.headless) engine::raiseGameThreadPriority();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "zevrali: SDL could not start: " << SDL_GetError() << '\n';
        return 1;
    }
    int status = options.headless ? runHeadless(options, assets, script) : host::runWindowed(options, assets);
    SDL_Quit();
    return status;
}
