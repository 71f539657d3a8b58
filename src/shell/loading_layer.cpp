/*
 * Plays the intro while the pictures of the following screens are decoded in the background, then
 * hands over to the main menu. The box timeline's event "123" sets off the emblem, the jingle and
 * the paper bursts. Two timers started in init drive the rest: one requests the pictures, the
 * other marks the end of the animation after 6 seconds. Whichever finishes last, loading or
 * animation, makes the switch, which the two flags allLoaded and animationEnded decide.
 */
#include "shell/loading_layer.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/textures.h"
#include "kit/screen.h"
#include "shell/hello_world.h"

using namespace engine;

namespace {

const char* const kLayerFile = "Loading/LoadingLayer.csb";
const char* const kBoxFile = "Loading/Box.csb";
const char* const kSheet = "Loading/Plist.plist";
const int kJinglePlayedTag = 10;

// The format must hold exactly one %s. Results longer than 511 characters are cut off to fit the
// buffer.
std::string formatted(const char* format, const std::string& value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value.c_str());
    return buffer;
}

}  // namespace

LoadingLayer::LoadingLayer() = default;

LoadingLayer::~LoadingLayer() { SpriteFrameCache::instance().removeSheet(kSheet); }

const kit::ScreenNames& LoadingLayer::screenNames() {
    using namespace kit;
    // The pictures numbered 1 to 4 are the ones emitPiece picks from at random, so the two ranges
    // must agree.
    static const ScreenNames names{
        "intro",
        {{kLayerFile, {{"Box"}, {"Box/OuterBoxNode"}, {"Box/Pellic"}}, std::nullopt},
         {kBoxFile, {}, TimelineUse{90, {"123"}}}},
        joined<std::string>({numbered("Loading/Zhi", 1, 4, ".png"),
                             {"Loading/sound/gb.mp3", "Loading/sound/pellicot.mp3", "Loading/sound/pellicotta.mp3",
                              kSheet}})};
    return names;
}

bool LoadingLayer::init() {
    if (!Screen::init()) return false;
    kit::SceneChildren children(kit::loadSceneInto(this, kLayerFile), screenNames().scenes[0]);
    boxNode = children.node("Box");
    outerBoxNode = children.node("Box/OuterBoxNode");
    emblem = children.node("Box/Pellic");
    // The timeline comes from the box's own file but plays on the "Box" node of the layer, once.
    // Without a timeline the event never arrives and its effects stay out, yet the 6 s timer still
    // leads on to the menu.
    if (Timeline* timeline = kit::playTimeline(boxNode, kBoxFile, 0, 90, false))
        timeline->onFrameEvent([this](FrameEvent* event) { onFrameEvent(event); });
    loadTotal = 0;
    loadedCount = 0;
    runOnceAfter([this](float dt) { loadstart(dt); }, 0, "loadstart");
    runOnceAfter([this](float dt) { isEndanimation(dt); }, 6.0f, "isEndanimation");
    auto& audio = AudioEngine::instance();
    audio.preloadEffect("Loading/sound/pellicotta.mp3");
    audio.preloadEffect("Loading/sound/pellicot.mp3");
    audio.playEffect("Loading/sound/gb.mp3", false, 1.0f, 0.0f, 1.0f);
    return true;
}

void LoadingLayer::onFrameEvent(FrameEvent* event) {
    if (!event || event->name() != "123") return;
    // Counted from the event, the emblem appears after 1.7 s and the jingle starts after 1.8 s,
    // while the paper bursts repeat every 0.096 s until createZhi unschedules itself.
    emblem->run(
        Sequence::create(Delay::create(1.7f), NodeCallback::create([this](Node* node) { startEmblem(node); })));
    // Run on the layer itself, so the node passed to playJingle is the one whose tag remembers
    // that the jingle was played.
    run(Sequence::create(Delay::create(1.8f), NodeCallback::create([this](Node* node) { playJingle(node); })));
    schedule([this](float dt) { createZhi(dt); }, 0.096f, "createZhi");
}

void LoadingLayer::startEmblem(Node* emblem) {
    emblem->setVisible(true);
    // The turns of +10, -10, -10 and +10 degrees add up to 0, so the emblem does not drift from
    // round to round. A round lasts 1.2 + 4 * 0.3 + 0.5 = 2.9 s; from the second on, the scaling
    // just holds 1.0 and acts as a pause.
    emblem->run(RepeatForever::create(Sequence::create(
        ScaleTo::create(1.2f, 1.0f), RotateBy::create(0.3f, 10), RotateBy::create(0.3f, -10),
        RotateBy::create(0.3f, -10), RotateBy::create(0.3f, 10), Delay::create(0.5f))));
}

void LoadingLayer::playJingle(Node* scene) {
    // The tag makes a repeated event harmless: the jingle plays the first time and is skipped
    // afterwards.
    if (scene->tag() != kJinglePlayedTag) {
        AudioEngine::instance().playEffect("Loading/sound/pellicot.mp3", false, 1.0f, 0.0f, 1.0f);
        scene->run(Sequence::create(Delay::create(1.2f), Callback::create([] {
            AudioEngine::instance().playEffect("Loading/sound/pellicotta.mp3", false, 1.0f, 0.0f, 1.0f);
        })));
    }
    scene->setTag(kJinglePlayedTag);
}

void LoadingLayer::createZhi(float) {
    // The count runs 1, 2, 3, and the fourth call resets it and stops the timer but still emits
    // its pieces: 4 bursts of 20, 80 pieces in total. The reset lets a later event start a full
    // set again.
    if (++burstCount > 3) {
        burstCount = 0;
        unschedule("createZhi");
    }
    Size visible = Director::instance().visibleSize();
    for (int i = 0; i < 20; ++i) emitPiece(visible);
}

void LoadingLayer::emitPiece(Size visible) {
    char file[64];
    std::snprintf(file, sizeof file, "Loading/Zhi%d.png", std::rand() % 4 + 1);
    Sprite* piece = Sprite::create(file);
    piece->setPosition(visible.width / 2, visible.height / 2 + 20);
    // Where RAND_MAX is 2147483647 the quotient lies between 0 and 1, so about nine pieces in ten
    // are tinted and the rest keep the picture's own colours.
    if (float(std::rand()) / 2147483648.0f < 0.9f) {
        // Red and green fall in 120 to 249 and blue in 120 to 219, so the casts to 8 bits lose
        // nothing.
        auto red = uint8_t(120 + std::rand() % 130);
        auto green = uint8_t(120 + std::rand() % 130);
        auto blue = uint8_t(120 + std::rand() % 100);
        piece->setColor({red, green, blue});
    }
    // One of five scales: 0.4, 0.5, 0.6, 0.7 or 0.8.
    piece->setScale(float(std::rand() % 5 + 4) / 10);
    outerBoxNode->addChild(piece);
    // The arc is 200 to 299 high and lands at x 200 to 899, y 70 to 269.
    float height = float(std::rand() % 100 + 200);
    float x = float(std::rand() % 700 + 200);
    float y = float(std::rand() % 200 + 70);
    // Turning, flipping and flying run together. The removal follows the jump inside the eased
    // sequence, so a piece leaves its parent once it has landed, after 1.5 s.
    piece->run(Spawn::create(
        RotateTo::create(1.5f, 1500), OrbitFlip::create(0.5f, 10, 0, 45, 180, 90, 0),
        SineInOut::create(Sequence::create(JumpTo::create(1.5f, Vec2(x, y), height, 1),
                                               NodeCallback::create([](Node* node) { node->removeFromParent(); })))));
    // A separate action beside the flight: 0.7 s in, almost half way, the piece gets a high global
    // order and is drawn over nodes with a lower one.
    piece->run(Sequence::create(Delay::create(0.7f),
                                      NodeCallback::create([](Node* node) { node->setGlobalZOrder(10000); })));
}

void LoadingLayer::loadstart(float) {
    // A load may finish after the intro was replaced by other means than its
    // own switch (a test starting elsewhere): the callback keeps it alive.
    RefPtr<LoadingLayer> self(this);
    // Each request receives its own copy of the callback, and with it a reference to the layer.
    auto done = [self](Texture* texture) { self->loadingCallback(texture); };
    std::vector<std::string> paths;
    loadingImgle(paths);
    for (const std::string& path : paths) {
        // Raised before the request is made, so loadedCount cannot overtake it even if the
        // callback came at once.
        ++loadTotal;
        TextureCache::instance().request({.pictures = {path}, .when = PictureRequest::When::Background, .done = done});
    }
    std::vector<std::string> sheets;
    loadingGraphImgle(sheets);
    for (const std::string& name : sheets) {
        // An empty name ends the list rather than being skipped.
        if (name.empty()) break;
        ++loadTotal;
        TextureCache::instance().request(
            {.pictures = {formatted("%s.png", name)}, .when = PictureRequest::When::Background, .done = done});
        SpriteFrameCache::instance().addSheet(formatted("%s.plist", name));
    }
}

void LoadingLayer::loadingCallback(Ref*) {
    // The texture is not looked at, so a callback for a picture that failed counts like any other.
    if (++loadedCount != loadTotal) return;
    allLoaded = true;
    // An intro no longer running has nothing to hand over.
    if (animationEnded && isRunning()) switchingScenarios();
}

void LoadingLayer::isEndanimation(float) {
    // With nothing requested no callback would ever set allLoaded, hence the test for 0. If
    // pictures are still outstanding, the flag set below leaves the switch to the last
    // loadingCallback.
    if (allLoaded || loadTotal == 0) switchingScenarios();
    animationEnded = true;
}

void LoadingLayer::switchingScenarios() { Director::instance().replaceRunningScene(HelloWorld::createScene()); }

// The intro's idle seconds decode the pictures of the screens that follow it:
// the main menu, the selection screen it leads to and the exit prompt both
// can open. They are ready (and uploaded) long before the 6 s are over.
void LoadingLayer::loadingImgle(std::vector<std::string>& paths) {
    std::vector<std::string> wanted;
    for (const char* file : {"MainScene.csb", "SelectScene.csb"})
        for (std::string& picture : SceneLoader::pictureNames(file)) wanted.push_back(std::move(picture));
    wanted.insert(wanted.end(), {"Exit/bg.png", "Exit/0.png", "Exit/yes.png", "Exit/no.png"});
    std::set<std::string> seen;
    // Keeps the first occurrence of each name in its original order, so a picture used by both
    // scenes is requested and counted once. The set stores a copy, which is why the string can be
    // moved afterwards.
    for (std::string& picture : wanted)
        if (seen.insert(picture).second) paths.push_back(std::move(picture));
}

void LoadingLayer::loadingGraphImgle(std::vector<std::string>&) {}
