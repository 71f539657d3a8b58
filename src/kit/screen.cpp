/*
 * Gathers what the screens share: loading trees and timelines, button sounds, the home button,
 * overlays and the ways out. A finished activity passes through finishActivity, a timer and
 * leaveToSelection, while goHome leaves for the menu; both reach the next scene through the
 * routes. loadScene turns a tree that fails to load into an empty node, but playTimeline gives
 * nullptr, which callers must expect.
 */
#include "kit/screen.h"

#include "engine/audio.h"
#include "engine/event.h"
#include "engine/store.h"
#include "kit/keys.h"
#include "kit/scene_names.h"

namespace kit {

namespace {

constexpr float kSecondsToSelection = 1.0f;
constexpr int kHomeButtonZ = 10;

}  // namespace

const SceneNames& homeButtonNames() {
    static const SceneNames names{"SelectScene.csb", {{"home", NodeKind::Button}}, std::nullopt};
    return names;
}

// Meant to be given every phase of a button's touch: Began only sounds, Ended alone returns true,
// and a cancelled touch therefore triggers nothing.
bool pressed(engine::ui::TouchPhase phase) {
    if (phase == engine::ui::TouchPhase::Began) playButtonSound();
    return phase == engine::ui::TouchPhase::Ended;
}

std::vector<std::string> effectsOf(const ScreenNames& screen) {
    std::vector<std::string> effects;
    for (const std::string& file : screen.files)
        if (file.ends_with(".mp3") && file != kMusicFile) effects.push_back(file);
    return effects;
}

void preloadEffects(const ScreenNames& screen) {
    auto& audio = engine::AudioEngine::instance();
    for (const std::string& file : effectsOf(screen)) audio.preloadEffect(file);
}

void playButtonSound() { engine::AudioEngine::instance().playEffect(std::string("sound/") + "btn.mp3"); }

engine::Node* loadScene(const std::string& file) {
    engine::Node* root = engine::SceneLoader::loadTree(file);
    return root ? root : engine::Node::create();
}

engine::Node* loadSceneInto(engine::Node* parent, const std::string& file, int localZOrder) {
    engine::Node* root = loadScene(file);
    parent->addChild(root, localZOrder);
    return root;
}

engine::Timeline* playTimeline(engine::Node* node, const std::string& file, int from, int to, bool loop) {
    if (!node) return nullptr;
    engine::Timeline* timeline = engine::SceneLoader::loadTimeline(file);
    if (!timeline) return nullptr;
    node->run(timeline);
    timeline->play(from, to, loop);
    return timeline;
}

engine::Timeline* startFingerHint(engine::Node* shou) { return playTimeline(shou, "FingerNode.csb", 0, 40, true); }

void finishActivity(engine::Node* screen, int index, const std::function<void()>& beforeLeaving,
                    const std::string& timerKey) {
    // Stored before the wait, so the activity counts as finished even if the screen is left within
    // that second.
    engine::Store::instance().setBool(keys::completion(index), true);
    screen->runOnceAfter(
        [beforeLeaving](float) {
            if (beforeLeaving) beforeLeaving();
            leaveToSelection();
        },
        kSecondsToSelection, timerKey);
}

void leaveToSelection() {
    // Must come before openSelection, which builds the new screen at once: listeners registered
    // during that build would otherwise be removed with the old ones.
    engine::EventDispatcher::instance().removeAllListeners();
    openSelection();
}

void goHome(const std::function<void()>& cleanUp) {
    showAdvert();
    // Runs while the old scene is still in place, before openMenu replaces it.
    if (cleanUp) cleanUp();
    openMenu();
}

void attachExitPrompt(engine::Layer* screen) {
    if (routes().attachExitPrompt) routes().attachExitPrompt(screen);
}

// Taken from a tree of its own, which is then dropped.
engine::ui::Button* addHomeButtonTo(engine::Node* screen) {
    engine::RefPtr<engine::Node> tree(engine::SceneLoader::loadTree(homeButtonNames().file));
    if (!tree) return nullptr;
    engine::RefPtr<engine::ui::Button> home(SceneChildren(tree.get(), homeButtonNames()).button("home"));
    if (!home) return nullptr;
    // The button must leave its old parent before it gets a new one; the RefPtr keeps it alive in
    // between, and the screen holds it once the function returns.
    home->removeFromParent(false);
    screen->addChild(home.get(), kHomeButtonZ);
    return home.get();
}

void pushOverlay(engine::Node* screen, engine::Node* overlay, int localZOrder) {
    screen->addChild(overlay, localZOrder);
}

void popOverlay(engine::Node* overlay) { overlay->removeFromParent(true); }

engine::ui::Button* addTouchCover(engine::Node* overlay, int localZOrder) {
    engine::Size visible = engine::Director::instance().visibleSize();
    // The button has no picture to take a size from, so it is given the visible size: for 960 by
    // 640 its centre is at (480, 320) in world coordinates.
    auto* cover = engine::ui::Button::create();
    cover->setName("cover");
    cover->setContentSize(visible);
    // Centred on the screen whatever the overlay's own origin.
    cover->setPosition(overlay->fromWorld(engine::Vec2(visible.width / 2, visible.height / 2)));
    overlay->addChild(cover, localZOrder);
    return cover;
}

}  // namespace kit
