// The screen kit: what every screen class of the game is built with. The
// factories, the screen base with its exit prompt, binding a button to a
// member callback, the button pattern, starting a scene file's timeline, the
// finger hint, the end of an activity, the home button, overlays and the
// cover that keeps touches off the screen beneath an overlay.
#pragma once

#include <functional>
#include <new>
#include <string>
#include <type_traits>

#include "engine/scene.h"
#include "engine/scenefile.h"
#include "engine/ui.h"
#include "kit/ahead.h"
#include "kit/routes.h"
#include "kit/scene_names.h"

namespace kit {

// A new, initialised, auto-released T; nullptr when allocation or init()
// fails. Every field of T starts as its class gives it (zero, false, null for
// the game's classes), so nothing is read before the constructor ran.
template <class T, class... Args>
T* create(Args&&... args) {
    T* object = new (std::nothrow) T(std::forward<Args>(args)...);
    if (!object) return nullptr;
    if (!object->init()) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// A new scene holding one new T; the empty scene when T cannot be created.
template <class T>
engine::Scene* createSceneWith() {
    engine::Scene* scene = engine::Scene::create();
    if (T* layer = T::create()) scene->addChild(layer);
    return scene;
}

// Binds `callback` of `owner` to `button`, with `bound` passed after the
// sender and the touch phase: bind(b, this, &Select::playEvent, 2) calls
// playEvent(sender, phase, 2). A null button binds nothing (its lookup has
// already said why). A new binding replaces the old one.
template <class Owner, class... Bound>
void bind(engine::ui::Button* button, Owner* owner,
          void (Owner::*callback)(engine::Ref*, engine::ui::TouchPhase, Bound...),
          std::type_identity_t<Bound>... bound) {
    if (!button) return;
    button->setTouchCallback([owner, callback, bound...](engine::Ref* sender, engine::ui::TouchPhase phase) {
        (owner->*callback)(sender, phase, bound...);
    });
}

// The exit prompt attached to a whole screen (the shell's, through the routes).
void attachExitPrompt(engine::Layer* screen);

// The home button of the selection screen ("home" of "SelectScene.csb"), in
// the same place, added to `screen` at z-order 10; nullptr when the file or
// the button is missing (logged). homeButtonNames() is what it looks up.
engine::ui::Button* addHomeButtonTo(engine::Node* screen);
const SceneNames& homeButtonNames();

// The background music, the one sound file that is not an effect.
inline constexpr const char* kMusicFile = "sound/bg.mp3";

// The sound effects that `screen` names: its sound files but the music.
std::vector<std::string> effectsOf(const ScreenNames& screen);
// Decodes every one of them.
void preloadEffects(const ScreenNames& screen);

// Base of a screen class T: `create()`, `createScene()` and its name, which
// is T::kName ("CleanFace"). T derives from Screen<T> (a whole screen: a
// layer with the back-key exit prompt), Overlay<T> (a layer laid over a
// screen that has the prompt already), Screen<T, engine::Scene> (the intro)
// or Screen<T, engine::Node> for the invisible pieces that are not screens
// (createScene() is then not used).
// T's init() starts with `if (!Screen::init()) return false;`: the base is
// initialised and, on a whole screen, the exit prompt attached.
// A whole screen that leads to others names them in `screensAhead()`; once it
// is on screen, they and its own later layers and overlays (what its
// `screenNames()` lists) are got ready in the background (kit/ahead.h).
// The sound effects its `screenNames()` lists are decoded as it comes on
// screen, so that a touch only starts them.
template <class T, class Base = engine::Layer, bool kWholeScreen = std::is_same_v<Base, engine::Layer>>
class Screen : public Base {
public:
    static T* create() { return kit::create<T>(); }
    static engine::Scene* createScene() { return createSceneWith<T>(); }
    std::string typeName() const override { return T::kName; }
    bool init() override {
        if (!Base::init()) return false;
        if constexpr (kWholeScreen) attachExitPrompt(this);
        return true;
    }
    void onEnter() override {
        Base::onEnter();
        if constexpr (requires { T::screenNames(); }) preloadEffects(T::screenNames());
        if constexpr (kWholeScreen) {
            ScreensAhead screens = static_cast<const T*>(this)->screensAhead();
            screens.push_back(&T::screenNames());
            keepAhead(screens);
        }
    }
    // Nothing beyond the screen's own files; a screen that leads elsewhere
    // gives its own.
    ScreensAhead screensAhead() const { return {}; }

protected:
    // The home button, bound to T::homeEvent.
    engine::ui::Button* addHomeButton() {
        engine::ui::Button* home = addHomeButtonTo(this);
        bind(home, static_cast<T*>(this), &T::homeEvent);
        return home;
    }
};

template <class T>
using Overlay = Screen<T, engine::Layer, false>;

// The button pattern: plays the button sound when the touch begins; true
// only for a release inside the button, when the button acts.
bool pressed(engine::ui::TouchPhase phase);
// The same for the buttons that make no sound.
inline bool released(engine::ui::TouchPhase phase) { return phase == engine::ui::TouchPhase::Ended; }
// "sound/btn.mp3", once.
void playButtonSound();

// The tree of a scene file; an empty node when the file cannot be read
// (logged by the loader), so that a screen still opens and its lookups find
// stand-ins (SceneChildren).
engine::Node* loadScene(const std::string& file);
// The same, added to `parent`.
engine::Node* loadSceneInto(engine::Node* parent, const std::string& file, int localZOrder = 0);

// Loads the timeline of `file`, runs it on `node` and plays frames `from` to
// `to`; nullptr when node is null or the file cannot be read (logged).
engine::Timeline* playTimeline(engine::Node* node, const std::string& file, int from, int to, bool loop);

// The pointing hand: "FingerNode.csb" frames 0 to 40, looping, on `shou`.
engine::Timeline* startFingerHint(engine::Node* shou);

// The end of activity `index`: true under its completion key now; 1.0 s
// later `beforeLeaving` (may be empty), every event listener removed and the
// selection screen in place of this one. The one-shot timer is bound to
// `screen` under `timerKey`.
void finishActivity(engine::Node* screen, int index, const std::function<void()>& beforeLeaving = nullptr,
                    const std::string& timerKey = "finishActivity");
// Every event listener removed and the selection screen in place of this one.
void leaveToSelection();

// An overlay laid over `screen` at `localZOrder`, and taken off again: the
// album over the main menu, the bag over the room, the hint, the show and
// the exit prompt over their screens.
void pushOverlay(engine::Node* screen, engine::Node* overlay, int localZOrder = 0);
void popOverlay(engine::Node* overlay);

// The home button's action: the advertisement, the screen's own clean-up if
// it has one, then the main menu.
void goHome(const std::function<void()>& cleanUp = nullptr);

// A full-screen button without a picture or an action under `overlay`'s
// tree: touches on the open overlay never reach the screen beneath. Added to
// `overlay` at `localZOrder` (below the overlay's own children by default).
engine::ui::Button* addTouchCover(engine::Node* overlay, int localZOrder = -1);

}  // namespace kit
