// The scene graph's own work per frame: many animated nodes stepped by the
// director without drawing, one touch asked of many listeners, and a frame
// of 200 animated sprites drawn by the software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench_pictures.h"
#include "engine/action.h"
#include "engine/event.h"
#include "engine/render.h"
#include "engine/scene.h"

#include <memory>

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;

// The director back as at process start, whatever the benchmark left.
struct CleanDirector {
    CleanDirector() { reset(); }
    ~CleanDirector() { reset(); }
    static void reset() {
        Director::instance().setFrameRenderer(nullptr);
        Director::instance().reset();
        EventDispatcher::instance().reset();
        AutoreleasePool::instance().drain();
    }
};

// Each node moves, scales, turns and jumps at once, the spawn starting over
// every two seconds so that every frame steps all four actions.
Action* busyAnimation(int i) {
    float x = static_cast<float>(i % 1136);
    return RepeatForever::create(Spawn::create(MoveTo::create(2.0f, {x, 600}), ScaleTo::create(2.0f, 1.5f),
                                               RotateBy::create(2.0f, 360), JumpTo::create(2.0f, {1136 - x, 40}, 80, 2)));
}

void BM_Frame_1000AnimatedNodes(benchmark::State& state) {
    CleanDirector clean;
    const int count = static_cast<int>(state.range(0));
    Director& director = Director::instance();
    Scene* scene = Scene::create();
    director.runFirstScene(scene);
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 1136), static_cast<float>(i % 640));
        scene->addChild(node);
        node->run(busyAnimation(i));
    }
    director.runFrame(kFrame);
    for (auto _ : state) director.runFrame(kFrame);
    state.counters["nodes"] = count;
}
BENCHMARK(BM_Frame_1000AnimatedNodes)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 200 nodes, each with a scene-graph listener that declines the touch, and a
// few fixed-priority listeners before and after them; one touch goes down
// and up, so every listener is asked.
void BM_Touch_200Listeners(benchmark::State& state) {
    CleanDirector clean;
    const int count = static_cast<int>(state.range(0));
    Director& director = Director::instance();
    Scene* scene = Scene::create();
    director.runFirstScene(scene);
    EventDispatcher& dispatcher = EventDispatcher::instance();
    long asked = 0;
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        node->setZOrder(i % 7);
        scene->addChild(node);
        auto* listener = TouchListener::create();
        listener->onTouchBegan = [&asked](Touch*, Event*) { return ++asked < 0; };
        dispatcher.addSceneGraphListener(listener, node);
    }
    for (int priority : {-2, -1, 1, 2}) {
        auto* listener = TouchListener::create();
        listener->onTouchBegan = [&asked](Touch*, Event*) { return ++asked < 0; };
        dispatcher.addFixedPriorityListener(listener, priority);
    }
    director.runFrame(kFrame);
    int id = 0;
    for (auto _ : state) {
        dispatcher.dispatchTouchBegan(id, {568, 320});
        dispatcher.dispatchTouchEnded(id, {568, 320});
        ++id;
    }
    state.counters["asked_per_touch"] =
        benchmark::Counter(static_cast<double>(asked) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Touch_200Listeners)->Arg(200)->Unit(benchmark::kMicrosecond);

// A full-screen background and 200 sprites of 96x96 pixels, upright and
// still (second argument 0) or every one of them moving, scaling, turning
// and jumping (1): update and drawing of a frame.
void BM_Frame_200SpritesDrawn(benchmark::State& state) {
    CleanDirector clean;
    const int count = static_cast<int>(state.range(0));
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::offscreen(1136, 640);
    if (!renderer) return state.SkipWithError("cannot create the offscreen renderer");
    Director& director = Director::instance();
    director.setFrameRenderer(renderer.get());
    Scene* scene = Scene::create();
    director.runFirstScene(scene);
    Texture* background = bench::rimmedPicture(1136, 640, 140, 210, 240, 3, 0);
    Sprite* back = Sprite::create();
    back->setTexture(background, Rect(0, 0, 1136, 640));
    back->setAnchorPoint({0, 0});
    scene->addChild(back);
    Texture* items[] = {bench::rimmedPicture(96, 96, 250, 90, 80, 3, 0), bench::rimmedPicture(96, 96, 90, 200, 100, 3, 0),
                        bench::rimmedPicture(96, 96, 250, 220, 70, 3, 0)};
    for (int i = 0; i < count; ++i) {
        Sprite* sprite = Sprite::create();
        sprite->setTexture(items[i % 3], Rect(0, 0, 96, 96));
        sprite->setPosition(static_cast<float>(50 + (i % 20) * 54), static_cast<float>(50 + (i / 20) * 56));
        scene->addChild(sprite);
        if (state.range(1)) sprite->run(busyAnimation(i));
    }
    director.runFrame(kFrame);
    for (auto _ : state) director.runFrame(kFrame);
    director.setFrameRenderer(nullptr);
}
BENCHMARK(BM_Frame_200SpritesDrawn)->ArgNames({"sprites", "animated"})->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMillisecond);

}  // namespace
