#include "kit/ahead.h"

#include "engine/audio.h"
#include "engine/base.h"
#include "engine/scenefile.h"
#include "kit/routes.h"
#include "kit/screen.h"

namespace kit {
namespace {

bool isPicture(const std::string& file) { return file.ends_with(".png"); }

struct AheadFiles {
    std::vector<std::string> scenes;
    std::vector<std::string> pictures;
    std::vector<std::string> effects;
};

AheadFiles filesOf(const ScreensAhead& screens) {
    AheadFiles files;
    for (const ScreenNames* screen : screens) {
        if (!screen) continue;
        for (const SceneNames& scene : screen->scenes) files.scenes.push_back(scene.file);
        for (const std::string& file : screen->files)
            if (isPicture(file)) files.pictures.push_back(file);
        for (std::string& effect : effectsOf(*screen)) files.effects.push_back(std::move(effect));
    }
    return files;
}

using EffectList = std::shared_ptr<std::vector<std::string>>;

// The list the screen on show asked for; an older one stops where it is.
EffectList& effectsWanted() {
    static EffectList wanted;
    return wanted;
}

// The mixer decodes a sound on the thread that asks for it, a millisecond
// or more of an mp3: one a frame, at the start of each, until all are in.
void decodeNextEffect(const EffectList& effects) {
    auto& audio = engine::AudioEngine::instance();
    while (effects == effectsWanted() && !effects->empty()) {
        std::string effect = std::move(effects->back());
        effects->pop_back();
        if (audio.isEffectLoaded(effect)) continue;
        audio.preloadEffect(effect);
        engine::TaskQueue::instance().post([effects] { decodeNextEffect(effects); });
        return;
    }
}

void decodeEffectsAhead(std::vector<std::string> effects) {
    effectsWanted() = std::make_shared<std::vector<std::string>>(effects.rbegin(), effects.rend());
    engine::TaskQueue::instance().post([effects = effectsWanted()] { decodeNextEffect(effects); });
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
    decodeEffectsAhead(std::move(files.effects));
}

}  // namespace kit
