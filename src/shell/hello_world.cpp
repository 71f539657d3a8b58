#include "shell/hello_world.h"

#include "album/photo_layer.h"
#include "engine/audio.h"
#include "engine/store.h"
#include "shell/exit.h"
#include "shell/keys.h"
#include "shell/select.h"

using engine::ui::Button;
using engine::ui::TouchPhase;

namespace {
const char* const kSceneFile = "MainScene.csb";
constexpr float kAlbumPhotosAfter = 0.25f;
}

const shell::ScreenNames& HelloWorld::screenNames() {
    using namespace shell;
    static const ScreenNames names{
        "main menu",
        {{kSceneFile,
          joined<NodeName>({ofKind({"play", "more", "mail", "zan", "look"}, NodeKind::Button), {{"look/new"}}}),
          TimelineUse{40, {}}}},
        {"sound/btn.mp3", kMusicFile}};
    return names;
}

shell::ScreensAhead HelloWorld::screensAhead() const { return {&Select::screenNames(), &PhotoLayer::screenNames()}; }

bool HelloWorld::init() {
    if (!Layer::init()) return false;
    Exit::setExit(this);
    if (engine::Node* root = shell::loadSceneInto(this, kSceneFile)) {
        shell::playTimeline(root, kSceneFile, 0, 40, true);
        bindButtons(shell::SceneChildren(root, screenNames().scenes[0]));
    }
    auto& audio = engine::AudioEngine::instance();
    audio.preloadEffect("sound/btn.mp3");
    audio.preloadMusic(shell::kMusicFile);
    if (!audio.isMusicPlaying()) audio.playMusic(shell::kMusicFile, true);
    // By then the album's own pictures are ready (kept ahead from the first frame).
    runOnceAfter([](float) { PhotoLayer::keepFirstPageAhead(); }, kAlbumPhotosAfter, "albumPhotosAhead");
    return true;
}

void HelloWorld::bindButtons(const shell::SceneChildren& children) {
    if (Button* play = children.button("play")) {
        shell::bind(play, this, &HelloWorld::playEvent);
        play->setPositionX(play->positionX() - 60);
    }
    if (Button* more = children.button("more")) {
        more->setVisible(false);
        shell::bind(more, this, &HelloWorld::moreEvent);
    }
    if (Button* mail = children.button("mail")) {
        shell::bind(mail, this, &HelloWorld::mailEvent);
        mail->setVisible(false);
    }
    Button* zan = children.button("zan");
    if (zan) {
        shell::bind(zan, this, &HelloWorld::zanEvent);
        zan->setVisible(false);
    }
    if (Button* look = children.button("look")) {
        if (zan) look->setPosition(zan->position());
        engine::Node* badge = children.node("look/new");
        shell::bind(look, this, &HelloWorld::lookEvent, badge);
        if (badge) badge->setVisible(engine::Store::instance().getBool(shell::keys::isHaveNew, false));
    }
}

void HelloWorld::playEvent(engine::Ref*, TouchPhase type) {
    if (shell::pressed(type)) engine::Director::instance().replaceRunningScene(Select::createScene());
}

void HelloWorld::moreEvent(engine::Ref*, TouchPhase type) { shell::pressed(type); }

void HelloWorld::mailEvent(engine::Ref*, TouchPhase type) { shell::pressed(type); }

void HelloWorld::zanEvent(engine::Ref*, TouchPhase type) { shell::pressed(type); }

void HelloWorld::lookEvent(engine::Ref*, TouchPhase type, engine::Node* badge) {
    if (!shell::pressed(type)) return;
    unschedule("albumPhotosAhead");
    auto& store = engine::Store::instance();
    if (store.getBool(shell::keys::isHaveNew, false)) {
        store.setBool(shell::keys::isHaveNew, false);
        if (badge) badge->setVisible(false);
    }
    if (PhotoLayer* album = PhotoLayer::create()) addChild(album);
}
