/*
 * Flattens lists of screens into scene files and pictures and hands them to the scene loader.
 * keepAhead() also includes the exit prompt's pictures, while addAhead() passes on just what it is
 * given.
 */
#include "shell/ahead.h"

#include "engine/scenefile.h"
#include "shell/exit.h"

namespace shell {
namespace {

bool isPicture(const std::string& file) { return file.ends_with(".png"); }

struct Files {
    std::vector<std::string> scenes;
    std::vector<std::string> pictures;
};

Files filesOf(const ScreensAhead& screens) {
    Files files;
    for (const ScreenNames* screen : screens) {
        if (!screen) continue;
        for (const SceneNames& scene : screen->scenes) files.scenes.push_back(scene.file);
        // Sounds are left out: of the room's seven files, five pictures pass and two mp3 files do
        // not.
        for (const std::string& file : screen->files)
            if (isPicture(file)) files.pictures.push_back(file);
    }
    return files;
}

}  // namespace

void keepAhead(const ScreensAhead& screens) {
    ScreensAhead withPrompt = screens;
    withPrompt.push_back(&Exit::screenNames());
    Files files = filesOf(withPrompt);
    engine::SceneLoader::keepAhead(files.scenes, files.pictures);
}

void addAhead(const ScreensAhead& screens) {
    Files files = filesOf(screens);
    engine::SceneLoader::addAhead(files.scenes, files.pictures);
}

}  // namespace shell
