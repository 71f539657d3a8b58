#include "kit/ahead.h"

#include "engine/scenefile.h"
#include "kit/routes.h"

namespace kit {
namespace {

bool isPicture(const std::string& file) { return file.ends_with(".png"); }

struct AheadFiles {
    std::vector<std::string> scenes;
    std::vector<std::string> pictures;
};

AheadFiles filesOf(const ScreensAhead& screens) {
    AheadFiles files;
    for (const ScreenNames* screen : screens) {
        if (!screen) continue;
        for (const SceneNames& scene : screen->scenes) files.scenes.push_back(scene.file);
        for (const std::string& file : screen->files)
            if (isPicture(file)) files.pictures.push_back(file);
    }
    return files;
}

}  // namespace

void keepAhead(const ScreensAhead& screens) {
    ScreensAhead withPrompt = screens;
    if (routes().exitPromptNames) withPrompt.push_back(&routes().exitPromptNames());
    AheadFiles files = filesOf(withPrompt);
    engine::SceneLoader::keepAhead(files.scenes, files.pictures);
}

void addAhead(const ScreensAhead& screens) {
    AheadFiles files = filesOf(screens);
    engine::SceneLoader::addAhead(files.scenes, files.pictures);
}

}  // namespace kit
