/*
 * Builds the main menu from its scene file, starts the music and binds the buttons to touch
 * handlers. Releasing "play" replaces the scene with the selection screen, while "look" pushes the
 * photo album over the menu. The album's first page is held from the press of "look" until the
 * album exists, so the decoded pictures are in use throughout.
 */
#include "shell/hello_world.h"

#include "album/photo_layer.h"
#include "engine/audio.h"
#include "engine/store.h"
#include "kit/keys.h"
#include "shell/select.h"

using engine::ui::Button;
using engine::ui::TouchPhase;

namespace {
const char* const kMainSceneFile = "MainScene.csb";
constexpr float kAlbumPhotosAfter = 0.25f;
}

const kit::ScreenNames& HelloWorld::screenNames() {
    using namespace kit;
    // Built once, on the first call. init relies on the menu being scenes[0], and the 40 matches
    // the last frame of the timeline it plays.
    static const ScreenNames names{
        "main menu",
        {{kMainSceneFile,
          joined<NodeName>({ofKind({"play", "more", "mail", "zan", "look"}, NodeKind::Button), {{"look/new"}}}),
          TimelineUse{40, {}}}},
        {"sound/btn.mp3", kMusicFile}};
    return names;
}

kit::ScreensAhead HelloWorld::screensAhead() const { return {&Select::screenNames(), &PhotoLayer::screenNames()}; }

bool HelloWorld::init() {
    if (!Screen::init()) return false;
    // Without a root the timeline and the buttons are skipped, but the sound is still set up and
    // init succeeds.
    if (engine::Node* root = kit::loadSceneInto(this, kMainSceneFile)) {
        kit::playTimeline(root, kMainSceneFile, 0, 40, true);
        bindButtons(kit::SceneChildren(root, screenNames().scenes[0]));
    }
    auto& audio = engine::AudioEngine::instance();
    audio.preloadEffect("sound/btn.mp3");
    audio.preloadMusic(kit::kMusicFile);
    // Music still playing from an earlier screen goes on instead of starting over.
    if (!audio.isMusicPlaying()) audio.playMusic(kit::kMusicFile, true);
    // By then the album's own pictures are ready (kept ahead from the first frame).
    runOnceAfter([](float) { PhotoLayer::keepFirstPageAhead(); }, kAlbumPhotosAfter, "albumPhotosAhead");
    return true;
}

void HelloWorld::bindButtons(const kit::SceneChildren& children) {
    if (Button* play = children.button("play")) {
        kit::bind(play, this, &HelloWorld::playEvent);
        // Relative to the position in the scene file, so this may run just once per loaded scene.
        play->setPositionX(play->positionX() - 60);
    }
    if (Button* more = children.button("more")) {
        more->setVisible(false);
        kit::bind(more, this, &HelloWorld::moreEvent);
    }
    if (Button* mail = children.button("mail")) {
        kit::bind(mail, this, &HelloWorld::mailEvent);
        mail->setVisible(false);
    }
    // Kept outside the condition because "look" takes over its position below.
    Button* zan = children.button("zan");
    if (zan) {
        kit::bind(zan, this, &HelloWorld::zanEvent);
        zan->setVisible(false);
    }
    if (Button* look = children.button("look")) {
        // "zan" is hidden, so "look" can stand in its place; without "zan" it stays where the
        // scene file put it.
        if (zan) look->setPosition(zan->position());
        engine::Node* badge = children.node("look/new");
        kit::bind(look, this, &HelloWorld::lookEvent, badge);
        if (badge) badge->setVisible(engine::Store::instance().getBool(kit::keys::isHaveNew, false));
    }
}

void HelloWorld::playEvent(engine::Ref*, TouchPhase type) {
    if (kit::pressed(type)) engine::Director::instance().replaceRunningScene(Select::createScene());
}

void HelloWorld::moreEvent(engine::Ref*, TouchPhase type) { kit::pressed(type); }

void HelloWorld::mailEvent(engine::Ref*, TouchPhase type) { kit::pressed(type); }

void HelloWorld::zanEvent(engine::Ref*, TouchPhase type) { kit::pressed(type); }

void HelloWorld::lookEvent(engine::Ref*, TouchPhase type, engine::Node* badge) {
    // Evaluated before the early return, because the press and the cancel need handling too.
    const bool released = kit::pressed(type);
    // Read from the press on, so that the release finds the first page decoded.
    if (type == TouchPhase::Began) {
        // The press fetches the page itself, so the delayed read-ahead is no longer needed.
        unschedule("albumPhotosAhead");
        firstPage_ = PhotoLayer::holdFirstPage();
    }
    if (type == TouchPhase::Cancelled) firstPage_.reset();
    if (!released) return;
    auto& store = engine::Store::instance();
    if (store.getBool(kit::keys::isHaveNew, false)) {
        // Clearing the stored flag keeps the badge hidden the next time the menu is built.
        store.setBool(kit::keys::isHaveNew, false);
        if (badge) badge->setVisible(false);
    }
    if (PhotoLayer* album = PhotoLayer::create()) kit::pushOverlay(this, album);
    firstPage_.reset();  // the album's slots show them now
}
