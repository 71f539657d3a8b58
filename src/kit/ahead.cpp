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

// The screens a tap or two away from every screen: the exit prompt opens
// over each, each has a home button to the menu, whose album a child may
// open at once, and every activity ends on the selection (which the menu's
// "play" opens too).
ScreensAhead alwaysAhead() {
    ScreensAhead screens;
    for (auto names : {routes().exitPromptNames, routes().menuNames, routes().albumNames, routes().selectionNames})
        if (names) screens.push_back(&names());
    return screens;
}

}  // namespace

void keepAhead(const ScreensAhead& screens) {
    ScreensAhead withHubs = screens;
    for (const ScreenNames* screen : alwaysAhead()) withHubs.push_back(screen);
    AheadFiles files = filesOf(withHubs);
    engine::SceneLoader::keepAhead(files.scenes, files.pictures);
}

}  // namespace kit
